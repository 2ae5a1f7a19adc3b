/*
 * Turns a window's geometry into one preference string and back through the shared Defaults, and
 * can place a window by its screen instead. restore() answers false so that a caller knows to
 * place the window another way.
 */
#include "WindowFrame.h"

#include "core/Defaults.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowFrame {

QString preferenceKey(const QString &name)
{
    return u"frame." + name;
}

bool restore(QWidget &window, const QString &name)
{
    const QVariant saved = Defaults::shared().value(preferenceKey(name));
    // A name that was never saved gives an invalid QVariant, which stops here too.
    if (saved.typeId() != QMetaType::QString)
        return false;
    const QByteArray geometry = QByteArray::fromBase64(saved.toString().toLatin1());
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

void save(const QWidget &window, const QString &name)
{
    Defaults::shared().setValue(preferenceKey(name), QString::fromLatin1(window.saveGeometry().toBase64()));
}

void centre(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), window.size());
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace WindowFrame
