#include "QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace {

// X selection bookkeeping and Qt's own synthesized type: never content.
bool isPseudoType(const QString &type)
{
    return type == u"TARGETS" || type == u"MULTIPLE" || type == u"TIMESTAMP" || type == u"SAVE_TARGETS" ||
           type == u"application/x-qt-image";
}

} // namespace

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
}

void QtPasteboard::onDataChanged()
{
    // When the owner of the clipboard exits, Qt reports a change with nothing in it: that
    // is not a copy. An empty clipboard of our own making still counts.
    if (!m_clearing && types().isEmpty())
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

QStringList QtPasteboard::types() const
{
    const QMimeData *mime = m_clipboard->mimeData(QClipboard::Clipboard);
    if (!mime)
        return {};
    QStringList types = mime->formats();
    types.removeIf(isPseudoType);
    return types;
}

QByteArray QtPasteboard::data(const QString &mimeType) const
{
    const QMimeData *mime = m_clipboard->mimeData(QClipboard::Clipboard);
    return mime ? mime->data(mimeType) : QByteArray();
}

QStringList QtPasteboard::filePaths() const
{
    const QMimeData *mime = m_clipboard->mimeData(QClipboard::Clipboard);
    if (!mime || !mime->hasUrls())
        return {};
    QStringList paths;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

std::optional<QString> QtPasteboard::text() const
{
    const QMimeData *mime = m_clipboard->mimeData(QClipboard::Clipboard);
    if (!mime || !mime->hasText())
        return std::nullopt;
    return mime->text();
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

void QtPasteboard::writeText(const QString &text, const std::optional<QByteArray> &rtf)
{
    auto *mime = new ServedContent(this);
    mime->setText(text);
    if (rtf)
        mime->setData(QStringLiteral("text/rtf"), *rtf);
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
