/*
 * Watches, reads and sets the two Wayland selections. Compositor events reach Connection's static
 * handlers, which update the offers and sources under the mutex and then queue a note to the main
 * thread, where the change count and the handlers are used. A write creates a source whose bytes
 * stay in m_sources, for onSend() to serve, until the compositor cancels it. A read asks the held
 * offer for one type through a pipe and collects the bytes on the calling thread. A marker type
 * and a count of own clears keep this app's changes from being reported as another program's.
 */
#include "DataControlClipboard.h"

#include "WaylandConnection.h"
#include "core/Log.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

#include <QDeadlineTimer>
#include <QUrl>

#include <wayland-client.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Offered beside everything this app puts on the clipboard, so that the selection event
// that follows its own write is known as its own and not taken for a copy.
constexpr char ownMarker[] = "application/x-snipwell-own";

// The names plain text goes by; what this app reads and writes as "text/plain" is UTF-8.
const QStringList utf8TextTypes = {u"text/plain;charset=utf-8"_qs, u"UTF8_STRING"_qs, u"text/plain"_qs};
// Older names whose bytes are taken as Latin-1; read() converts them, so callers get UTF-8
// whichever name was used.
const QStringList latin1TextTypes = {u"STRING"_qs, u"TEXT"_qs};

bool isTextType(const QString &type)
{
    return utf8TextTypes.contains(type) || latin1TextTypes.contains(type);
}

// Takes milliseconds and tells seconds: 1000 reads as "1 s", 5000 as "5 s". The noAnswer code sets
// a silent owner apart from a type that is not offered.
Error noAnswerIn(int milliseconds)
{
    return Error{u"the clipboard owner did not answer within "_qs + QString::number(milliseconds / 1000.0) + u" s",
                 platform::ClipboardReader::noAnswer};
}

// Writes the bytes to a reader of the clipboard and closes the pipe. A reader that went away
// must not end the app with SIGPIPE: the signal is blocked on this thread, the write fails.
void serve(int fd, QByteArray bytes)
{
    // The thread is detached and touches nothing but its own descriptor and bytes, so it may
    // outlive the source, the connection and the clipboard object. Empty content skips the loop
    // and only closes the pipe, which the reader sees as an empty answer.
    std::thread([fd, bytes = std::move(bytes)] {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        qsizetype written = 0;
        while (written < bytes.size()) {
            // A write may take only part: if 65536 of 100000 bytes go out, the next round starts
            // at 65536 and asks for 34464.
            const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (n < 0 && errno == EINTR)
                continue;
            // A reader that closed its end makes the write fail with EPIPE; the rest is dropped.
            if (n <= 0)
                break;
            written += n;
        }
        ::close(fd);
    }).detach();
}

} // namespace

// The protocol objects and the thread that dispatches their events. Offers and sources are
// touched from three threads (dispatching, main, capture worker): always under the mutex.
class DataControlClipboard::Connection {
public:
    explicit Connection(DataControlClipboard *owner) : m_owner(owner)
    {
        // Each early return below leaves m_device null and the thread unstarted, which is how
        // isAvailable() and the destructor recognise a connection that never came about.
        m_wayland = WaylandConnection::open();
        if (!m_wayland)
            return;
        m_seat = static_cast<wl_seat *>(m_wayland->bind(&wl_seat_interface, 1));
        m_version = m_wayland->versionOf(&zwlr_data_control_manager_v1_interface, 2);
        m_manager = static_cast<zwlr_data_control_manager_v1 *>(
            m_wayland->bind(&zwlr_data_control_manager_v1_interface, 2));
        if (!m_seat || !m_manager)
            return;
        m_device = zwlr_data_control_manager_v1_get_data_device(m_manager, m_seat);
        // The listener must be in place before the roundtrip, whose events are dispatched on this
        // thread and fill m_held with the selections that exist already.
        zwlr_data_control_device_v1_add_listener(m_device, &deviceListener, this);
        // The selection already there when the app starts is no copy made while it watched.
        wl_display_roundtrip(m_wayland->display());
        // Set before the thread starts, so the thread sees it as true without taking the mutex.
        // From here on a foreign selection is reported.
        m_watching = true;
        // Writing to this eventfd makes it readable and so ends the poll in dispatch(), which
        // otherwise waits without a time limit.
        m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        m_thread = std::thread([this] { dispatch(); });
    }

    ~Connection()
    {
        // The thread has to end first: its handlers use the very offers, sources and device that
        // are destroyed below. It is not joinable when the constructor returned early.
        if (m_thread.joinable()) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
            m_thread.join();
        }
        if (m_wake >= 0)
            ::close(m_wake);
        // An offer sits either in m_offers or in m_held, since take() moves it from one to the
        // other, so each is destroyed once.
        for (const auto &offer : m_offers)
            zwlr_data_control_offer_v1_destroy(offer.first);
        for (const Held &held : m_held) {
            if (held.offer)
                zwlr_data_control_offer_v1_destroy(held.offer);
        }
        for (const auto &source : m_sources)
            zwlr_data_control_source_v1_destroy(source.first);
        // The protocol objects go before the connection they belong to: m_wayland is a member and
        // is released only after this body has run.
        if (m_device)
            zwlr_data_control_device_v1_destroy(m_device);
        if (m_manager)
            zwlr_data_control_manager_v1_destroy(m_manager);
        if (m_seat)
            wl_seat_destroy(m_seat);
    }

    bool isAvailable() const { return m_device != nullptr; }

    // Makes the formats this app's selection (or primary selection).
    void set(const QMap<QString, QByteArray> &formats, bool primary)
    {
        if (!m_device)
            return;
        {
            // Held until the source is in m_sources and set as the selection: a request for its
            // content that arrives meanwhile waits in onSend() and then finds the entry.
            const std::lock_guard lock(m_mutex);
            zwlr_data_control_source_v1 *source = zwlr_data_control_manager_v1_create_data_source(m_manager);
            zwlr_data_control_source_v1_add_listener(source, &sourceListener, this);
            QMap<QByteArray, QByteArray> offered;
            for (auto format = formats.cbegin(); format != formats.cend(); ++format)
                offered.insert(format.key().toUtf8(), format.value());
            // Programs ask for text under different names, so the same UTF-8 bytes are offered
            // under all three. A plain text write thus offers four types, the marker included.
            if (formats.contains(u"text/plain"_qs)) {
                for (const QString &type : utf8TextTypes)
                    offered.insert(type.toUtf8(), formats.value(u"text/plain"_qs));
            }
            // The marker has no content; its name among the types is what take() looks for when
            // this selection comes back as an offer.
            offered.insert(ownMarker, {});
            for (auto type = offered.keyBegin(); type != offered.keyEnd(); ++type)
                zwlr_data_control_source_v1_offer(source, type->constData());
            // The bytes must stay available for as long as the source may be asked for them;
            // onCancelled() removes them.
            m_sources.emplace(source, offered);
            if (primary)
                zwlr_data_control_device_v1_set_primary_selection(m_device, source);
            else
                zwlr_data_control_device_v1_set_selection(m_device, source);
        }
        // Requests are only buffered until a flush, and the dispatching thread may be asleep in
        // poll, so the write is sent from here.
        wl_display_flush(m_wayland->display());
    }

    // Version 1 knows only the clipboard.
    bool hasPrimary() const { return m_device && m_version >= 2; }

    void clear()
    {
        if (!m_device)
            return;
        {
            const std::lock_guard lock(m_mutex);
            // An empty selection carries no types and so no marker. The count stands in for it:
            // one clear raises it to 1, the empty selection that follows takes it back to 0
            // unreported, and the next empty one is told as the owner gone.
            ++m_ownClears;
            zwlr_data_control_device_v1_set_selection(m_device, nullptr);
        }
        wl_display_flush(m_wayland->display());
    }

    Result<QStringList> types(Selection selection)
    {
        // Answers from the types noted when the offer came, without asking the owner. The lock
        // keeps the dispatching thread from replacing the offer during the loop.
        const std::lock_guard lock(m_mutex);
        const Held &held = heldBy(selection);
        if (!held.offer)
            return nobodyOwns(selection);
        QStringList types;
        for (const QString &type : held.types) {
            // The text names are folded into one: UTF8_STRING, STRING and image/png come out as
            // text/plain and image/png. The marker stays internal.
            const QString shown = isTextType(type) ? u"text/plain"_qs : type;
            if (type != QLatin1StringView(ownMarker) && !types.contains(shown))
                types.append(shown);
        }
        return types;
    }

    // Asks the owner to send one type into a pipe; the read end, or why not.
    Result<int> receive(Selection selection, const QString &mimeType, bool *latin1)
    {
        int fds[2];
        {
            // The offer must not be destroyed between looking it up and asking it for data, so the
            // lock spans both.
            const std::lock_guard lock(m_mutex);
            const Held &held = heldBy(selection);
            if (!held.offer)
                return nobodyOwns(selection);
            QString wanted;
            if (mimeType == u"text/plain") {
                // The UTF-8 names are tried first, in their order, and the first match stays. An
                // owner with STRING and UTF8_STRING is asked for UTF8_STRING; one with STRING
                // alone is asked for that, and latin1 becomes true.
                for (const QStringList *names : {&utf8TextTypes, &latin1TextTypes}) {
                    for (const QString &name : *names) {
                        if (wanted.isEmpty() && held.types.contains(name)) {
                            wanted = name;
                            *latin1 = names == &latin1TextTypes;
                        }
                    }
                }
            } else if (held.types.contains(mimeType)) {
                wanted = mimeType;
            }
            if (wanted.isEmpty())
                return Error{u"the clipboard owner does not offer the type"_qs, platform::ClipboardReader::notOffered};
            if (::pipe2(fds, O_CLOEXEC) != 0)
                return Error{u"no pipe: "_qs + qt_error_string(errno), platform::ClipboardReader::notOffered};
            zwlr_data_control_offer_v1_receive(held.offer, wanted.toUtf8().constData(), fds[1]);
        }
        // The request must be out before the caller waits on the pipe. This side's copy of the
        // write end is then closed, because the read sees the end of the data only once no write
        // end is open.
        wl_display_flush(m_wayland->display());
        ::close(fds[1]);
        // The caller owns the read end and has to close it.
        return fds[0];
    }

private:
    // The offer that is one selection now, with the types it came with.
    struct Held {
        zwlr_data_control_offer_v1 *offer = nullptr;
        QStringList types;
    };

    // Call it under the mutex and keep the reference no longer than the lock: take() changes the
    // entry in place.
    Held &heldBy(Selection selection) { return m_held[selection == Selection::primary ? 1 : 0]; }

    static Error nobodyOwns(Selection selection)
    {
        return Error{selection == Selection::primary ? u"nobody owns the primary selection"_qs
                                                     : u"nobody owns the clipboard"_qs,
                     platform::ClipboardReader::notOffered};
    }

    // Makes the offer the selection's, letting the one before go. Whether it is this app's
    // own content. Under the mutex.
    bool take(Selection selection, zwlr_data_control_offer_v1 *offer)
    {
        Held &held = heldBy(selection);
        if (held.offer && held.offer != offer)
            zwlr_data_control_offer_v1_destroy(held.offer);
        held.offer = offer;
        const auto types = m_offers.find(offer);
        // A null offer, meaning an emptied selection, is not in the map: the entry ends up with no
        // offer and no types, and the result is false.
        held.types = types != m_offers.end() ? types->second : QStringList();
        if (types != m_offers.end())
            m_offers.erase(types);
        return held.types.contains(QLatin1StringView(ownMarker));
    }

    void dispatch()
    {
        wl_display *display = m_wayland->display();
        while (true) {
            // Reading may be prepared only when no event is waiting in the queue, so those already
            // read are dispatched first. A successful prepare must be followed by one read or one
            // cancel, which is why every path below has either.
            while (wl_display_prepare_read(display) != 0)
                wl_display_dispatch_pending(display);
            wl_display_flush(display);
            pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {m_wake, POLLIN, 0}};
            // An interrupted poll is no error: no descriptor is marked ready, so the code below
            // cancels the read and goes round again.
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
                wl_display_cancel_read(display);
                break;
            }
            // The destructor asked for the end. Returning rather than breaking skips the log line,
            // which is for a lost connection.
            if (fds[1].revents) {
                wl_display_cancel_read(display);
                return;
            }
            if (fds[0].revents & POLLIN) {
                if (wl_display_read_events(display) != 0)
                    break;
            } else {
                wl_display_cancel_read(display);
                if (fds[0].revents & (POLLERR | POLLHUP))
                    break;
            }
            if (wl_display_dispatch_pending(display) < 0)
                break;
        }
        Log::write(u"wayland: the compositor closed the clipboard connection: "_qs +
                   qt_error_string(wl_display_get_error(display)));
    }

    static void onOffer(void *data, zwlr_data_control_offer_v1 *offer, const char *mimeType)
    {
        auto *self = static_cast<Connection *>(data);
        const std::lock_guard lock(self->m_mutex);
        // The types arrive one event at a time, after the offer is announced and before it becomes
        // a selection, so they are gathered here until take() collects them.
        self->m_offers[offer].append(QString::fromUtf8(mimeType));
    }

    static void onDataOffer(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
    {
        auto *self = static_cast<Connection *>(data);
        {
            const std::lock_guard lock(self->m_mutex);
            // Creates the entry even if no type follows, so that the destructor also finds an
            // offer that never became a selection.
            self->m_offers[offer];
        }
        zwlr_data_control_offer_v1_add_listener(offer, &offerListener, self);
    }

    static void onSelection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
    {
        auto *self = static_cast<Connection *>(data);
        bool own = false;
        bool ownClear = false;
        {
            const std::lock_guard lock(self->m_mutex);
            own = self->take(Selection::clipboard, offer);
            // Only an empty selection uses up a pending own clear; a new offer leaves the count
            // alone.
            if (!offer && self->m_ownClears > 0) {
                --self->m_ownClears;
                ownClear = true;
            }
        }
        // The selection is recorded in any case, so reads see it; only the report is left out, for
        // the first roundtrip and for this app's own changes.
        if (!self->m_watching || own || ownClear)
            return;
        if (offer)
            self->m_owner->noteChanged();
        else
            self->m_owner->noteOwnerGone();
    }

    static void onFinished(void *data, zwlr_data_control_device_v1 *)
    {
        auto *self = static_cast<Connection *>(data);
        Log::write(u"wayland: the compositor ended clipboard watching"_qs);
        const std::lock_guard lock(self->m_mutex);
        // With m_device null, isAvailable() turns false and set() and clear() do nothing; the
        // thread keeps running until the destructor wakes it or the connection ends.
        zwlr_data_control_device_v1_destroy(self->m_device);
        self->m_device = nullptr;
    }

    static void onPrimarySelection(void *data, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer)
    {
        auto *self = static_cast<Connection *>(data);
        bool own = false;
        {
            const std::lock_guard lock(self->m_mutex);
            own = self->take(Selection::primary, offer);
        }
        // Selecting nothing (a click, the owner quitting) leaves nothing to keep; our own
        // writes for Shift+Insert are no selection of the user's.
        if (self->m_watching && offer && !own)
            self->m_owner->noteSelectionChanged();
    }

    static void onSend(void *data, zwlr_data_control_source_v1 *source, const char *mimeType, int32_t fd)
    {
        auto *self = static_cast<Connection *>(data);
        QByteArray bytes;
        {
            const std::lock_guard lock(self->m_mutex);
            const auto served = self->m_sources.find(source);
            // Closing the descriptor tells the requester that nothing comes; left open, it would
            // keep waiting for the end of the data.
            if (served == self->m_sources.end()) {
                ::close(fd);
                return;
            }
            // Copied under the lock and written outside it, so a slow reader does not hold the
            // mutex and a cancelled source does not cut off a transfer under way.
            bytes = served->second.value(QByteArray(mimeType));
        }
        serve(fd, bytes);
        // Asking for the marker fetches no content and is not reported. The report goes out when
        // the request arrives, not when the bytes have been written.
        if (qstrcmp(mimeType, ownMarker) != 0)
            self->m_owner->noteFetched();
    }

    static void onCancelled(void *data, zwlr_data_control_source_v1 *source)
    {
        auto *self = static_cast<Connection *>(data);
        const std::lock_guard lock(self->m_mutex);
        // The compositor no longer uses this source, usually because another selection replaced
        // it. Writers already running have their own copy of the bytes.
        self->m_sources.erase(source);
        zwlr_data_control_source_v1_destroy(source);
    }

    static constexpr zwlr_data_control_offer_v1_listener offerListener = {onOffer};
    // The handlers stand in the order of the protocol's events. The tables are static because
    // libwayland keeps only a pointer to them for as long as the object lives.
    static constexpr zwlr_data_control_device_v1_listener deviceListener = {onDataOffer, onSelection, onFinished,
                                                                             onPrimarySelection};
    static constexpr zwlr_data_control_source_v1_listener sourceListener = {onSend, onCancelled};

    // Not owned: the clipboard object owns this connection and outlives its thread, which the
    // destructor joins.
    DataControlClipboard *m_owner;
    std::unique_ptr<WaylandConnection> m_wayland;
    wl_seat *m_seat = nullptr;
    zwlr_data_control_manager_v1 *m_manager = nullptr;
    zwlr_data_control_device_v1 *m_device = nullptr;
    std::uint32_t m_version = 0;
    bool m_watching = false; // false during the first roundtrip
    int m_wake = -1;
    std::thread m_thread;

    // Guards the four members below.
    std::mutex m_mutex;
    std::map<zwlr_data_control_offer_v1 *, QStringList> m_offers; // announced, not yet a selection
    Held m_held[2];                                               // the clipboard, the primary selection
    std::map<zwlr_data_control_source_v1 *, QMap<QByteArray, QByteArray>> m_sources;
    int m_ownClears = 0;
};

// The primary selection as another program offers it, read like the clipboard.
class DataControlClipboard::PrimaryReader : public platform::ClipboardReader {
public:
    explicit PrimaryReader(DataControlClipboard &clipboard) : m_clipboard(clipboard) {}

    Result<QStringList> types() override { return m_clipboard.m_connection->types(Selection::primary); }
    Result<QByteArray> data(const QString &mimeType, qsizetype maxBytes) override
    {
        return m_clipboard.read(Selection::primary, mimeType, maxBytes);
    }
    std::optional<platform::RunningApp> ownerApp() override { return std::nullopt; }
    // Always false: Wayland shows no client the pointer over other programs' windows. A drag
    // sets the selection again with each move, and the selection is read only once it stopped
    // changing for the settle time, so a moving drag is not read half done; one held still
    // for longer than that is, and what it ends as is kept beside it.
    bool buttonHeld() override { return false; }

private:
    DataControlClipboard &m_clipboard;
};

// The thread may report before the constructor is done. That works because the QObject base
// already exists and the note functions only queue a call, which runs later on the main thread.
DataControlClipboard::DataControlClipboard(QObject *parent)
    : QObject(parent), m_connection(std::make_unique<Connection>(this)),
      m_primaryReader(std::make_unique<PrimaryReader>(*this))
{
}

// Defined here, where Connection and PrimaryReader are complete types, as their unique_ptr members
// need for deletion.
DataControlClipboard::~DataControlClipboard() = default;

bool DataControlClipboard::isAvailable() const
{
    return m_connection->isAvailable();
}

bool DataControlClipboard::watchesPrimarySelection() const
{
    return m_connection->hasPrimary();
}

platform::ClipboardReader &DataControlClipboard::primarySelection()
{
    return *m_primaryReader;
}

void DataControlClipboard::noteChanged()
{
    // Counted on the main thread, where the count is read: a copy made while the app is
    // still starting counts once the event loop runs, after the capture took note of the count.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Raised before the handler runs, so a handler that reads changeCount() gets the new
            // value.
            ++m_changeCount;
            if (m_changedHandler)
                m_changedHandler();
        },
        Qt::QueuedConnection);
}

// Leaves the change count as it is: an owner that went away has put nothing new on the clipboard.
void DataControlClipboard::noteOwnerGone()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_ownerGoneHandler)
                m_ownerGoneHandler();
        },
        Qt::QueuedConnection);
}

void DataControlClipboard::noteSelectionChanged()
{
    // The primary selection has a handler of its own and does not touch the change count, which
    // stands for the clipboard alone.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_selectionChangedHandler)
                m_selectionChangedHandler();
        },
        Qt::QueuedConnection);
}

void DataControlClipboard::noteFetched()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_fetchedHandler)
                m_fetchedHandler();
        },
        Qt::QueuedConnection);
}

void DataControlClipboard::clear()
{
    m_connection->clear();
    // Counted here at once, on the calling thread, because onSelection() leaves out the event that
    // an own clear causes.
    ++m_changeCount;
    if (m_changedHandler)
        m_changedHandler();
}

void DataControlClipboard::writeText(const QString &text, const std::optional<QByteArray> &rtf,
                                     const std::optional<QString> &html)
{
    // Plain text is always offered; RTF and HTML are added only when given, so a reader is never
    // offered an absent format.
    QMap<QString, QByteArray> formats = {{u"text/plain"_qs, text.toUtf8()}};
    if (rtf)
        formats.insert(u"text/rtf"_qs, *rtf);
    if (html)
        formats.insert(u"text/html"_qs, html->toUtf8());
    writeFormats(formats);
}

void DataControlClipboard::writeImage(const QByteArray &png)
{
    writeFormats({{u"image/png"_qs, png}});
}

void DataControlClipboard::writeFiles(const QStringList &paths)
{
    QByteArray uris;
    for (const QString &path : paths)
        uris += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    writeFormats({{u"text/uri-list"_qs, uris}});
}

void DataControlClipboard::writeFormats(const QMap<QString, QByteArray> &formats)
{
    m_connection->set(formats, false);
    // The own event is recognised by its marker and not reported, so this is the one place where a
    // write is counted.
    ++m_changeCount;
    if (m_changedHandler)
        m_changedHandler();
}

void DataControlClipboard::writePrimary(const QString &text)
{
    // Neither count nor handler is touched, since the clipboard stays as it was.
    if (m_connection->hasPrimary())
        m_connection->set({{u"text/plain"_qs, text.toUtf8()}}, true);
}

Result<QStringList> DataControlClipboard::types()
{
    return m_connection->types(Selection::clipboard);
}

Result<QByteArray> DataControlClipboard::data(const QString &mimeType, qsizetype maxBytes)
{
    return read(Selection::clipboard, mimeType, maxBytes);
}

Result<QByteArray> DataControlClipboard::read(Selection selection, const QString &mimeType, qsizetype maxBytes)
{
    bool latin1 = false;
    const Result<int> pipe = m_connection->receive(selection, mimeType, &latin1);
    if (!pipe)
        return pipe.error();
    const int fd = pipe.value();
    QByteArray bytes;
    // Two limits apply: answerTimeoutMs for each silence and transferTimeoutMs for the whole
    // transfer, so an owner that sends a little now and then cannot stretch the wait indefinitely.
    const QDeadlineTimer transfer(transferTimeoutMs);
    char chunk[65536];
    while (true) {
        // The shorter limit wins: 4600 ms into the transfer 400 ms are left, so the poll waits 400
        // and not 1000.
        const int wait = int(std::min<qint64>(answerTimeoutMs, transfer.remainingTime()));
        pollfd readable = {fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            ::close(fd);
            // Names the limit that ran out: 5 s if the whole transfer has expired, otherwise 1 s
            // of silence.
            return noAnswerIn(transfer.hasExpired() ? transferTimeoutMs : answerTimeoutMs);
        }
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the data: the last write end was closed.
        if (n <= 0)
            break;
        bytes.append(chunk, n);
        // Checked after each chunk, so at most one chunk beyond the limit is held in memory.
        // Content of exactly maxBytes passes.
        if (bytes.size() > maxBytes) {
            ::close(fd);
            return Error{u"larger than "_qs + QString::number(maxBytes) + u" bytes", tooLarge};
        }
    }
    ::close(fd);
    // The Latin-1 byte E9 becomes the two UTF-8 bytes C3 A9; other content is returned as
    // received.
    return latin1 ? QString::fromLatin1(bytes).toUtf8() : bytes;
}

void DataControlClipboard::setHandOverHandler(std::function<bool(const QMap<QString, QByteArray> &)>)
{
    // Nothing is ever handed over on Wayland; the owner-gone report covers a quitting owner.
}

Result<void> DataControlClipboard::start()
{
    // Watching began in the constructor, so this only tells whether it succeeded.
    if (!isAvailable())
        return Error{u"the compositor offers no wlr data-control"_qs};
    return {};
}
