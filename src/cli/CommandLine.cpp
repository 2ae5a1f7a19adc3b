/*
 * Turns the words of a command line into one action on the clip history and an exit status. run()
 * splits the words into options and arguments, checks them against the command's entry, and calls
 * one handler. A handler either works on the store itself or, for commands that need the running
 * app, hands the request over through askInstance(). The store is opened on first use and kept in
 * m_store, so handlers that use m_store directly must have called resolve() or store() first.
 * Handlers that change the history delete the files the store hands back, then call changed().
 * Results go to the output stream, while error messages go to the error stream.
 */
#include "CommandLine.h"

#include "Commands.h"
#include "capture/Monitor.h"
#include "core/Graphemes.h"
#include "ui/ClipPreview.h"
#include "platform/ChangeNotifier.h"
#include "store/Transfer.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Counted in graphemes, so a cut does not split a letter from its accents or an emoji in half.
constexpr int previewGraphemes = 80;
// Raw image bytes read from standard input before decoding; the PNG kept is bounded apart.
constexpr qint64 maxRawImageBytes = 4 * Monitor::maxImageBytes;
// The type add() assumes without --type, and the one type it takes besides images.
const QString plainText = QStringLiteral("text/plain");

// Converted to UTC first, so the local zone does not show: 14:00 at +02:00 becomes 12:00:00.000Z.
QString isoDate(const QDateTime &date)
{
    return date.toUTC().toString(Qt::ISODateWithMs);
}

// An empty name counts as no name and falls back to the bundle id, which may itself be missing.
std::optional<QString> appOf(const Clip &clip)
{
    if (clip.sourceName && !clip.sourceName->isEmpty())
        return clip.sourceName;
    return clip.sourceBundleID;
}

// What a listing shows of the clip: the text, else what the Library shows for it.
QString textOf(const Clip &clip)
{
    // No default case, so a compiler can warn here when a kind is added; such a kind would get the
    // empty string below.
    switch (clip.kind) {
    case Clip::Kind::text:
    case Clip::Kind::files:
        return clip.text.value_or(QString());
    case Clip::Kind::image:
        return clip.ocrText && !clip.ocrText->isEmpty() ? *clip.ocrText : ClipPreview::imageCaption(clip);
    }
    return {};
}

// One line of a plain listing: the first line of the clip, cut short; tabs would break the columns.
QString preview(const Clip &clip)
{
    QString line;
    switch (clip.kind) {
    case Clip::Kind::text: {
        // Trimmed before the first line is taken, so a clip that starts with blank lines still
        // shows text: "\n\n  one\ntwo" gives "one", not an empty row.
        const QString text = clip.text.value_or(QString()).trimmed();
        line = text.section(QRegularExpression(QStringLiteral("[\r\n\u2028\u2029]")), 0, 0);
        break;
    }
    case Clip::Kind::files:
        line = ClipPreview::line(clip);
        break;
    case Clip::Kind::image:
        line = ClipPreview::imageCaption(clip);
        break;
    }
    line.replace(u'\t', u' ');
    // The ellipsis comes on top of the limit, and only when something was cut: 80 graphemes stay
    // as they are, 81 become 80 and "…".
    const QString cut = graphemePrefix(line, previewGraphemes);
    return cut.size() < line.size() ? cut + u"…" : cut;
}

// Up to limit bytes of the device, and whether there was more.
std::pair<QByteArray, bool> readBounded(QIODevice &in, qint64 limit)
{
    QByteArray data;
    for (;;) {
        // Asks for one byte beyond the limit, which is what tells a full input from one that is
        // too long. With a limit of 10, ten bytes leave a request for 1: an empty answer means the
        // input fitted, an eleventh byte means it did not and is cut off again. The request is
        // therefore at least 1 on each pass, so an empty chunk does not come from asking for
        // nothing.
        const QByteArray chunk = in.read(std::min<qint64>(1024 * 1024, limit + 1 - data.size()));
        if (chunk.isEmpty())
            return {data, false};
        data += chunk;
        if (data.size() > limit)
            return {data.left(limit), true};
    }
}

// Checks the form only (hex digits grouped 8-4-4-4-12, in either case), not whether such a clip
// exists. The hyphens keep an id from being read as a position in resolve().
bool isClipIdForm(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return form.match(text).hasMatch();
}

} // namespace

// What run() hands to a handler. The command is set before parsing starts, so handlers use it
// without a null check. An option given twice keeps its last value, since insert() replaces the
// earlier one.
struct CommandLine::Parsed {
    const Commands::Command *command = nullptr;
    QStringList arguments;
    QHash<QString, QString> options; // "--json" -> "" for switches

    // Asks for the key, not the value: a switch is stored with an empty value, so its value cannot
    // tell whether it was given.
    bool has(const QString &option) const { return options.contains(option); }
};

// Opens nothing: the store waits for the first handler that needs it, so help and usage errors
// work even when the history cannot be opened.
CommandLine::CommandLine(Streams streams, Services services)
    : m_streams(streams), m_services(std::move(services))
{
}

CommandLine::~CommandLine() = default;

bool CommandLine::isCommand(const QString &firstArgument)
{
    return Commands::find(firstArgument) != nullptr;
}

// Options and arguments may be mixed: "search --limit 5 foo bar" gives the option --limit with "5"
// and the arguments foo and bar. The argument counts are checked after the loop and before the
// handler runs, so a handler may call arguments.first() when its command's minimum is at least 1.
int CommandLine::run(const QStringList &arguments)
{
    const Commands::Command *command = arguments.isEmpty() ? nullptr : Commands::find(arguments.first());
    if (!command)
        return usageError(u"snipwell COMMAND [ARGUMENTS]"_qs,
                          arguments.isEmpty() ? tr("no command given") : tr("unknown command %1").arg(arguments.first()));

    Parsed parsed;
    parsed.command = command;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Only words that start with two dashes and go on are options. A single "-" is thus an
        // argument, which export and import need for the standard streams. The first bare "--"
        // ends the options and is dropped; everything after it is an argument, even "--json" or a
        // second "--".
        if (optionsEnded || !argument.startsWith(u"--") || argument.size() == 2) {
            if (!optionsEnded && argument == u"--") {
                optionsEnded = true;
                continue;
            }
            parsed.arguments.append(argument);
            continue;
        }
        // Acted on as soon as it is reached, so it works with arguments missing; an unknown option
        // standing before it is reported instead.
        if (argument == u"--help") {
            writeText(Commands::help(*command));
            return Commands::done;
        }
        const QString name = argument.section(u'=', 0, 0);
        const auto option = std::find_if(command->options.cbegin(), command->options.cend(),
                                         [&name](const Commands::Option &known) { return known.name == name; });
        if (option == command->options.cend())
            return usageError(command->usage(), tr("unknown option %1").arg(name));
        if (option->argument.isEmpty()) {
            if (argument.contains(u'='))
                return usageError(command->usage(), tr("%1 takes no value").arg(name));
            parsed.options.insert(name, {});
        } else if (argument.contains(u'=')) {
            // Everything after the first "=" belongs to the value: "--output=a=b" gives "a=b", and
            // "--output=" gives an empty value.
            parsed.options.insert(name, argument.section(u'=', 1));
        } else if (i + 1 < arguments.size()) {
            // Takes the next word whatever it looks like, even one starting with "--", and steps
            // over it so it is not parsed again.
            parsed.options.insert(name, arguments.at(++i));
        } else {
            return usageError(command->usage(), tr("%1 needs %2").arg(name, option->argument));
        }
    }
    if (parsed.arguments.size() < command->minimumArguments)
        return usageError(command->usage(), tr("missing %1").arg(command->arguments.section(u' ', 0, 0)));
    // A negative maximum means no upper bound. Otherwise the maximum is also the index of the
    // first word too many: with a maximum of 1 and two arguments, at(1) is named.
    if (command->maximumArguments >= 0 && parsed.arguments.size() > command->maximumArguments)
        return usageError(command->usage(), tr("unexpected %1").arg(parsed.arguments.at(command->maximumArguments)));

    using Handler = int (CommandLine::*)(const Parsed &);
    // Holds only commands that run in this process. A new command that does not need the instance
    // must be entered here under the name it has in the command table: value() gives a null
    // pointer for an unknown name, and the assertion below is compiled out of release builds.
    static const QHash<QString, Handler> handlers{
        {u"list"_qs, &CommandLine::list},       {u"search"_qs, &CommandLine::search},
        {u"get"_qs, &CommandLine::get},         {u"add"_qs, &CommandLine::add},
        {u"pin"_qs, &CommandLine::pin},         {u"unpin"_qs, &CommandLine::unpin},
        {u"remove"_qs, &CommandLine::remove},   {u"export"_qs, &CommandLine::exportHistory},
        {u"import"_qs, &CommandLine::importHistory}, {u"help"_qs, &CommandLine::help},
    };
    const Handler handler = command->needsInstance ? &CommandLine::askInstance : handlers.value(command->name);
    Q_ASSERT(handler);
    return (this->*handler)(parsed);
}

// Written to the error stream, so redirected output holds nothing but results. Returns the status
// so that callers can report and leave in one statement.
int CommandLine::usageError(const QString &usage, const QString &why)
{
    m_streams.err.write((u"snipwell: " + why + u'\n' + tr("Usage: %1").arg(usage) + u'\n').toUtf8());
    return Commands::usageError;
}

int CommandLine::fail(int status, const QString &why)
{
    m_streams.err.write((u"snipwell: " + why + u'\n').toUtf8());
    return status;
}

void CommandLine::write(const QByteArray &bytes)
{
    m_streams.out.write(bytes);
}

// The pointer stays owned by m_store and is valid as long as it is. A failed opening leaves
// m_store empty, so a later call tries again; its error carries the exit status beside the text.
Result<Store *> CommandLine::store()
{
    if (!m_store) {
        Result<std::unique_ptr<Store>> opened = m_services.openStore();
        if (!opened)
            return Error{tr("could not open the history: %1").arg(opened.error().text), Commands::refused};
        m_store = std::move(opened).value();
    }
    return m_store.get();
}

// To be called once a change is in the store. Without a notifier the change stands and nobody is
// told.
void CommandLine::changed()
{
    if (m_services.notifier)
        m_services.notifier->postChanged();
}

// Reads a REF as a position first, then as an id. Position 3 asks recent() for three clips and
// takes index 2; if only two come back, the error names both numbers. On success the store is
// open, which setPinned() and remove() rely on.
Result<Clip> CommandLine::resolve(const Parsed &parsed, const QString &ref)
{
    const Result<Store *> opened = store();
    if (!opened)
        return opened.error();
    // toInt() also clears this for numbers too large for an int. Those, like 0 and negative
    // numbers, go on to the id check and end as a usage error.
    bool isNumber = false;
    const int position = ref.toInt(&isNumber);
    if (isNumber && position >= 1) {
        const Result<QList<Clip>> listed = opened.value()->recent(position);
        if (!listed)
            return Error{listed.error().text, Commands::refused};
        if (listed.value().size() < position)
            return Error{tr("there is no clip at position %1 (the history lists %2)").arg(ref).arg(listed.value().size()),
                         Commands::refused};
        return listed.value().at(position - 1);
    }
    if (!isClipIdForm(ref))
        return Error{tr("%1 is neither a position (1, 2, ...) nor a clip id").arg(ref) + u'\n' +
                         tr("Usage: %1").arg(parsed.command->usage()),
                     Commands::usageError};
    // Upper-cased, so an id typed in small letters asks for the same clip.
    const Result<std::optional<Clip>> found = opened.value()->clip(ref.toUpper());
    if (!found)
        return Error{found.error().text, Commands::refused};
    // Two different failures: above, the lookup itself went wrong; here it worked and found
    // nothing.
    if (!found.value())
        return Error{tr("there is no clip with the id %1").arg(ref.toUpper()), Commands::refused};
    return *found.value();
}

int CommandLine::printClips(const QList<Clip> &clips, bool json)
{
    // Scripts get the whole text and both dates; the plain listing below gets one shortened line
    // per clip. Missing values are written as null, so every object has the same keys, and no
    // clips give an empty array rather than no output.
    if (json) {
        QJsonArray array;
        int position = 0;
        for (const Clip &clip : clips) {
            const std::optional<QString> app = appOf(clip);
            array.append(QJsonObject{
                {u"id"_qs, clip.id},
                {u"position"_qs, ++position},
                {u"kind"_qs, Clip::kindText(clip.kind)},
                {u"text"_qs, textOf(clip)},
                {u"app"_qs, app ? QJsonValue(*app) : QJsonValue::Null},
                {u"appId"_qs, clip.sourceBundleID ? QJsonValue(*clip.sourceBundleID) : QJsonValue::Null},
                {u"createdAt"_qs, isoDate(clip.createdAt)},
                {u"lastUsedAt"_qs, isoDate(clip.lastUsedAt)},
                {u"pinned"_qs, clip.pinned},
                {u"title"_qs, clip.title ? QJsonValue(*clip.title) : QJsonValue::Null},
            });
        }
        write(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return Commands::done;
    }
    int position = 0;
    for (const Clip &clip : clips) {
        QString app = appOf(clip).value_or(QString());
        // A tab in the app name would shift the columns after it, just as in the preview.
        app.replace(u'\t', u' ');
        writeText(QString::number(++position) + u'\t' + Clip::kindText(clip.kind) + u'\t' + app + u'\t' + preview(clip) +
                  u'\n');
    }
    return Commands::done;
}

// search() tells the two commands apart by the command's name and shares the option handling and
// printing.
int CommandLine::list(const Parsed &parsed)
{
    return search(parsed);
}

int CommandLine::search(const Parsed &parsed)
{
    // Starts as true because toInt() touches it only when --limit was given; without the option
    // the limit is 20.
    bool valid = true;
    const int limit = parsed.has(u"--limit"_qs) ? parsed.options.value(u"--limit"_qs).toInt(&valid) : 20;
    if (!valid || limit < 1)
        return usageError(parsed.command->usage(), tr("--limit needs a whole number from 1 up"));
    const Result<Store *> opened = store();
    if (!opened)
        return fail(opened.error());
    // Search words are joined with single spaces, so "search foo bar" and "search 'foo bar'" ask
    // for the same thing.
    const Result<QList<Clip>> clips = parsed.command->name == u"list"
                                          ? opened.value()->recent(limit)
                                          : opened.value()->search(parsed.arguments.join(u' '), limit);
    if (!clips)
        return fail(Commands::refused, clips.error().text);
    return printClips(clips.value(), parsed.has(u"--json"_qs));
}

// Writes the content without decoration: text gets no newline added, so a redirected clip keeps
// its exact length in UTF-8.
int CommandLine::get(const Parsed &parsed)
{
    const Result<Clip> clip = resolve(parsed, parsed.arguments.first());
    if (!clip)
        return fail(clip.error());
    QByteArray bytes;
    switch (clip.value().kind) {
    case Clip::Kind::text:
        bytes = clip.value().text.value_or(QString()).toUtf8();
        break;
    case Clip::Kind::files:
        // Each path ends in a newline, the last one too, so line-based tools read them all.
        for (const QString &path : clip.value().filePaths())
            bytes += path.toUtf8() + '\n';
        break;
    case Clip::Kind::image: {
        // The store can be taken without a check: resolve() has succeeded, so it is already open.
        const std::optional<QString> path = store().value()->imagePath(clip.value());
        QFile image(path.value_or(QString()));
        if (!path || !image.open(QIODevice::ReadOnly))
            return fail(Commands::refused, tr("the image file of this clip cannot be read"));
        // Only images are held back from a terminal, where raw bytes would garble the display;
        // text and paths are printed anywhere.
        if (!parsed.has(u"--output"_qs) && m_streams.outIsTerminal)
            return fail(Commands::refused,
                        tr("an image is not printed to a terminal: give --output FILE or redirect the output"));
        bytes = image.readAll();
        break;
    }
    }
    if (!parsed.has(u"--output"_qs)) {
        write(bytes);
        return Commands::done;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write leaves an existing file as it was.
    QSaveFile file(parsed.options.value(u"--output"_qs));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(Commands::refused, tr("could not write %1: %2").arg(file.fileName(), file.errorString()));
    return Commands::done;
}

// The type and arguments are checked before standard input is read, and the store is opened only
// once the clip is complete, so refused input does not touch the history.
int CommandLine::add(const Parsed &parsed)
{
    const QString type = parsed.options.value(u"--type"_qs, plainText);
    const bool isImage = type.startsWith(u"image/");
    if (isImage && !QImageReader::supportedMimeTypes().contains(type.toLatin1()))
        return fail(Commands::refused, tr("Snipwell does not read images of the type %1").arg(type));
    if (!isImage && type != plainText)
        return usageError(parsed.command->usage(), tr("--type takes text/plain or an image type, not %1").arg(type));
    if (isImage && !parsed.arguments.isEmpty())
        return usageError(parsed.command->usage(), tr("an image is read from standard input, not given as TEXT"));

    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::optional<Clip> clip;
    std::optional<QByteArray> png;
    if (isImage) {
        // The raw bound is wider than the bound on the PNG because an uncompressed image can
        // shrink a lot: a 60 MiB bitmap may well fit in 25 MiB as PNG.
        const auto [raw, tooLong] = readBounded(m_streams.in, maxRawImageBytes);
        QImage image;
        if (tooLong || !image.loadFromData(raw))
            return fail(Commands::refused, tr("standard input does not hold an image Snipwell can read"));
        // Input given as image/png is kept byte for byte; decoding it above still serves to refuse
        // unreadable data and to get the size in pixels. Other types are encoded anew.
        png = raw;
        if (type != u"image/png") {
            png->clear();
            QBuffer buffer(&*png);
            if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
                return fail(Commands::refused, tr("the image cannot be stored as PNG"));
        }
        // Measured after encoding, since a small compressed photo can grow beyond the bound as
        // PNG.
        if (png->size() > Monitor::maxImageBytes)
            return fail(Commands::refused, tr("the image is larger than 25 MiB as PNG, which Snipwell does not keep"));
        clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, png, image.size(), std::nullopt,
                          std::nullopt, false, now);
    } else {
        QByteArray utf8;
        bool tooLong = false;
        if (parsed.arguments.isEmpty())
            std::tie(utf8, tooLong) = readBounded(m_streams.in, Monitor::maxTextBytes);
        else
            utf8 = parsed.arguments.first().toUtf8();
        // The flag covers standard input, the size covers TEXT given as an argument, which does
        // not pass through readBounded(). Both count UTF-8 bytes, not characters.
        if (tooLong || utf8.size() > Monitor::maxTextBytes)
            return fail(Commands::refused, tr("the text is larger than 10 MiB, which Snipwell does not keep"));
        if (utf8.isEmpty())
            return fail(Commands::refused, tr("there is no text to add"));
        // Bytes that are not valid UTF-8 become replacement characters here rather than an error.
        clip = Clip::make(Clip::Kind::text, QString::fromUtf8(utf8), std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, std::nullopt, false, now);
    }

    const Result<Store *> opened = store();
    if (!opened)
        return fail(opened.error());
    const Result<Store::Added> added = opened.value()->add(*clip, png);
    if (!added)
        return fail(Commands::refused, tr("could not add the clip: %1").arg(added.error().text));
    // Files go only after the store has accepted the clip. The id printed below is taken from the
    // store's answer, not from the clip built above.
    opened.value()->removeFiles(added.value().removed);
    changed();
    writeText(added.value().clip.id + u'\n');
    return Commands::done;
}

// Uses m_store directly, which is set because resolve() has succeeded. The store may hand back
// clips it trimmed along with the change, and their files are deleted here.
int CommandLine::setPinned(const Parsed &parsed, bool pinned)
{
    const Result<Clip> clip = resolve(parsed, parsed.arguments.first());
    if (!clip)
        return fail(clip.error());
    const Result<QList<Clip>> trimmed = m_store->setPinned(clip.value().id, pinned);
    if (!trimmed)
        return fail(Commands::refused, trimmed.error().text);
    m_store->removeFiles(trimmed.value());
    changed();
    return Commands::done;
}

int CommandLine::pin(const Parsed &parsed)
{
    return setPinned(parsed, true);
}

int CommandLine::unpin(const Parsed &parsed)
{
    return setPinned(parsed, false);
}

int CommandLine::remove(const Parsed &parsed)
{
    // Every REF is looked up first, so positions mean the listing the user saw.
    QList<Clip> doomed;
    // With "remove 1 2", deleting the first clip before looking up the second would move the third
    // into position 2 and delete that one. A REF that cannot be resolved also ends the command
    // before anything is removed.
    for (const QString &ref : parsed.arguments) {
        const Result<Clip> clip = resolve(parsed, ref);
        if (!clip)
            return fail(clip.error());
        doomed.append(clip.value());
    }
    for (const Clip &clip : doomed) {
        const Result<QList<Clip>> removed = m_store->remove(clip.id);
        if (!removed) {
            // Clips earlier in the list may already be gone, so the change is announced even
            // though the command fails.
            changed();
            return fail(Commands::refused, removed.error().text);
        }
        m_store->removeFiles(removed.value());
    }
    changed();
    return Commands::done;
}

int CommandLine::exportHistory(const Parsed &parsed)
{
    const Result<Store *> opened = store();
    if (!opened)
        return fail(opened.error());
    const QString target = parsed.arguments.first();
    if (target == u"-") {
        const Result<int> exported = Transfer::exportTo(*opened.value(), m_streams.out);
        if (!exported)
            return fail(Commands::refused, exported.error().text);
        // The count goes to the error stream because the output stream carries the export itself;
        // mixed in, it would spoil the data.
        m_streams.err.write((tr("exported %n clip(s)", nullptr, exported.value()) + u'\n').toUtf8());
        return Commands::done;
    }
    // Written aside and put in place at the end: a failed export leaves no half file.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return fail(Commands::refused, tr("could not write %1: %2").arg(target, file.errorString()));
    const Result<int> exported = Transfer::exportTo(*opened.value(), file);
    if (!exported)
        return fail(Commands::refused, exported.error().text);
    // Success is reported only after this: buffered data is flushed and the file put in place
    // here, so a full disk may show up no earlier.
    if (!file.commit())
        return fail(Commands::refused, tr("could not write %1: %2").arg(target, file.errorString()));
    writeText(tr("exported %n clip(s)", nullptr, exported.value()) + u'\n');
    return Commands::done;
}

int CommandLine::importHistory(const Parsed &parsed)
{
    const Result<Store *> opened = store();
    if (!opened)
        return fail(opened.error());
    const QString source = parsed.arguments.first();
    // With "-" as the source this file is never opened, and the import reads standard input
    // instead.
    QFile file(source);
    if (source != u"-" && !file.open(QIODevice::ReadOnly))
        return fail(Commands::refused, tr("could not read %1: %2").arg(source, file.errorString()));
    const Result<Transfer::Imported> imported =
        Transfer::importFrom(*opened.value(), source == u"-" ? m_streams.in : static_cast<QIODevice &>(file));
    if (!imported)
        return fail(Commands::refused, imported.error().text);
    // Clips the store trimmed during the import lose their files, then one notification covers the
    // whole import.
    opened.value()->removeFiles(imported.value().trimmed);
    changed();
    writeText(imported.value().summary() + u'\n');
    return Commands::done;
}

// Works without the store. "help NAME" prints the same text as "NAME --help".
int CommandLine::help(const Parsed &parsed)
{
    if (parsed.arguments.isEmpty()) {
        writeText(Commands::overview());
        return Commands::done;
    }
    const Commands::Command *command = Commands::find(parsed.arguments.first());
    if (!command)
        return usageError(parsed.command->usage(), tr("unknown command %1").arg(parsed.arguments.first()));
    writeText(Commands::help(*command));
    return Commands::done;
}

// Checks what it can in this process before turning to the running app, so a wrong number or an
// unknown clip is reported even when the app is not running.
int CommandLine::askInstance(const Parsed &parsed)
{
    const QString &verb = parsed.command->name;
    QStringList arguments = parsed.arguments;
    if (verb == u"quick-paste") {
        bool valid = false;
        const int n = arguments.first().toInt(&valid);
        if (!valid || n < 1 || n > 5)
            return usageError(parsed.command->usage(), tr("N is a number from 1 to 5"));
    }
    // The position is turned into an id here, so a clip that arrives before the app handles the
    // request cannot shift which one is meant.
    if (verb == u"copy" || verb == u"paste") {
        const Result<Clip> clip = resolve(parsed, arguments.first());
        if (!clip)
            return fail(clip.error());
        arguments = {clip.value().id};
    }
    if (!m_services.instance)
        return fail(Commands::noInstance, tr("Snipwell is not running; start it first"));
    const RunningInstance::Reply reply = m_services.instance->deliver(verb, arguments);
    switch (reply.status) {
    case RunningInstance::Reply::Status::done:
        return Commands::done;
    case RunningInstance::Reply::Status::refused:
        return fail(Commands::refused, reply.message);
    // Ends with the same status as having no instance at all, so scripts need to test only one
    // value.
    case RunningInstance::Reply::Status::absent:
        return fail(Commands::noInstance, reply.message);
    }
    // Reached only by a status without a case above, which then counts as a failure, not as done.
    return Commands::refused;
}
