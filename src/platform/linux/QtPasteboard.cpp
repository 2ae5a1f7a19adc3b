#include "QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// Qt serves another program's request by reading the data of the clipboard's QMimeData, so
// a read here is a fetch. The report waits for the event loop: the clipboard may be
// replaced in answer, which must not happen while Qt is still serving.
class QtPasteboard::ServedContent : public QMimeData {
public:
    explicit ServedContent(QtPasteboard *pasteboard) : m_pasteboard(pasteboard) {}

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (m_pasteboard)
            QMetaObject::invokeMethod(m_pasteboard, &QtPasteboard::onFetched, Qt::QueuedConnection);
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    QPointer<QtPasteboard> m_pasteboard;
};

QtPasteboard::QtPasteboard(QObject *parent) : QObject(parent), m_clipboard(QGuiApplication::clipboard())
{
    connect(m_clipboard, &QClipboard::dataChanged, this, &QtPasteboard::onDataChanged);
    // Qt hears of every new owner of PRIMARY too; its report of our own write comes inside
    // that write.
    connect(m_clipboard, &QClipboard::selectionChanged, this, [this] {
        if (!m_writingPrimary && m_selectionHandler)
            m_selectionHandler();
    });
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    m_connection = x11 ? x11->connection() : nullptr;
    if (!m_connection)
        return;
    const char name[] = "CLIPBOARD";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr),
        &std::free);
    m_clipboardAtom = atom ? atom->atom : 0;
    // Qt hears of every new clipboard owner through XFixes when the server has it.
    const char xfixes[] = "XFIXES";
    std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> extension(
        xcb_query_extension_reply(m_connection, xcb_query_extension(m_connection, sizeof xfixes - 1, xfixes), nullptr),
        &std::free);
    m_reportsChanges = extension && extension->present;
}

bool QtPasteboard::hasOwner() const
{
    if (!m_connection || !m_clipboardAtom)
        return true;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboardAtom), nullptr),
        &std::free);
    return !owner || owner->owner != XCB_NONE;
}

void QtPasteboard::onDataChanged()
{
    // When the owner of the clipboard exits, Qt reports a change and nobody owns the
    // clipboard: that is not a copy. An empty clipboard of our own making still counts. The
    // X server answers who the owner is; the owner itself is not asked.
    if (!m_clearing && !hasOwner())
        return;
    ++m_changeCount;
    if (m_handler)
        m_handler();
}

void QtPasteboard::onFetched()
{
    if (m_fetchedHandler)
        m_fetchedHandler();
}

void QtPasteboard::setChangedHandler(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

void QtPasteboard::clear()
{
    m_clearing = true;
    m_clipboard->clear(QClipboard::Clipboard);
    m_clearing = false;
}

void QtPasteboard::writeText(const QString &text, const std::optional<QByteArray> &rtf,
                             const std::optional<QString> &html)
{
    auto *mime = new ServedContent(this);
    mime->setText(text);
    if (rtf)
        mime->setData(QStringLiteral("text/rtf"), *rtf);
    if (html)
        mime->setHtml(*html);
    m_clipboard->setMimeData(mime, QClipboard::Clipboard);
}

void QtPasteboard::writeImage(const QByteArray &png)
{
    auto *mime = new ServedContent(this);
    mime->setData(QStringLiteral("image/png"), png);
    mime->setImageData(QImage::fromData(png));
    m_clipboard->setMimeData(mime, QClipboard::Clipboard);
}

void QtPasteboard::writeFiles(const QStringList &paths)
{
    auto *mime = new ServedContent(this);
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime->setUrls(urls);
    m_clipboard->setMimeData(mime, QClipboard::Clipboard);
}

void QtPasteboard::writeFormats(const QMap<QString, QByteArray> &formats)
{
    auto *mime = new ServedContent(this);
    for (auto format = formats.cbegin(); format != formats.cend(); ++format)
        mime->setData(format.key(), format.value());
    m_clipboard->setMimeData(mime, QClipboard::Clipboard);
}

void QtPasteboard::writePrimary(const QString &text)
{
    auto *mime = new ServedContent(this);
    mime->setText(text);
    m_writingPrimary = true;
    m_clipboard->setMimeData(mime, QClipboard::Selection);
    m_writingPrimary = false;
}
