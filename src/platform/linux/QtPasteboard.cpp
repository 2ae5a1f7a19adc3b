#include "QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace {

// X selection bookkeeping and Qt's own synthesized type: never content.
bool isPseudoType(const QString &type)
{
    return type == u"TARGETS" || type == u"MULTIPLE" || type == u"TIMESTAMP" || type == u"SAVE_TARGETS" ||
           type == u"application/x-qt-image";
}

} // namespace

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
    auto *mime = new QMimeData;
    mime->setText(text);
    if (rtf)
        mime->setData(QStringLiteral("text/rtf"), *rtf);
    m_clipboard->setMimeData(mime, QClipboard::Clipboard);
}

void QtPasteboard::writeImage(const QByteArray &png)
{
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("image/png"), png);
    mime->setImageData(QImage::fromData(png));
    m_clipboard->setMimeData(mime, QClipboard::Clipboard);
}

void QtPasteboard::writeFiles(const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime->setUrls(urls);
    m_clipboard->setMimeData(mime, QClipboard::Clipboard);
}
