/*
 * Writes shortcuts into GNOME's settings by running gsettings once for each value. add() reads the
 * list of custom shortcut paths, sets the name, command and key of each entry, and writes the
 * extended list back at the end. gsettings prints and takes values as GVariant text, so the
 * helpers convert between that and plain strings. A failed call ends add() at once, and what was
 * set before it stays set.
 */
#include "GnomeKeybindings.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// Runs gsettings; its output, or why it failed.
Result<QString> gsettings(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("gsettings"), arguments);
    // Waits up to 10 seconds. The result is also false when gsettings could not be started, and
    // errorString() tells the two apart.
    if (!process.waitForFinished(10000)) {
        process.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished();
        return Error{u"gsettings " + arguments.value(0) + u" did not finish: " + process.errorString()};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return Error{u"gsettings " + arguments.join(u' ') + u" failed: "
                     + QString::fromUtf8(process.readAllStandardError()).trimmed()};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A GVariant string literal: single quotes, with backslash and quote escaped.
QString quoted(QString text)
{
    // Backslashes go first; in the other order, the backslash put before a quote would itself be
    // doubled.
    text.replace(u'\\', u"\\\\"_qs).replace(u'\'', u"\\'"_qs);
    return u'\'' + text + u'\'';
}

// The strings of a printed GVariant string array ("@as []" or "['/a/', '/b/']").
QStringList stringArray(const QString &printed)
{
    // A backslash and the character after it are matched as a pair, so an escaped quote does not
    // end the string.
    static const QRegularExpression literal(QStringLiteral(R"('((?:[^'\\]|\\.)*)')"));
    static const QRegularExpression escape(QStringLiteral(R"(\\(.))"));
    QStringList strings;
    for (const QRegularExpressionMatch &match : literal.globalMatch(printed)) {
        QString text = match.captured(1);
        strings.append(text.replace(escape, QStringLiteral("\\1")));
    }
    return strings;
}

QString arrayLiteral(const QStringList &strings)
{
    QStringList items;
    for (const QString &text : strings)
        items.append(quoted(text));
    return u'[' + items.join(u", "_qs) + u']';
}

} // namespace

namespace GnomeKeybindings {

QString entryPath(const CompositorBindings::Binding &binding)
{
    // The path identifies the entry, so a verb that changes gets a new entry and the one under its
    // old path stays.
    QString name = binding.verb;
    name.replace(u' ', u'-');
    return u"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/snipwell-" + name + u'/';
}

Result<void> add(const QList<CompositorBindings::Binding> &bindings)
{
    const QString listKey = QStringLiteral("custom-keybindings");
    const Result<QString> listed = gsettings({u"get"_qs, listSchema, listKey});
    if (!listed)
        return listed.error();
    QStringList paths = stringArray(listed.value());
    for (const CompositorBindings::Binding &binding : bindings) {
        const QString accelerator = CompositorBindings::gnomeAccelerator(binding.combo);
        if (accelerator.isEmpty())
            continue;
        const QString path = entryPath(binding);
        // gsettings addresses one instance of a relocatable schema as the schema, a colon and the
        // path.
        const QString entry = entrySchema + u':' + path;
        const QList<QPair<QString, QString>> values = {
            {u"name"_qs, u"Snipwell " + binding.verb},
            {u"command"_qs, CompositorBindings::command(binding)},
            {u"binding"_qs, accelerator},
        };
        for (const auto &[key, value] : values) {
            if (const Result<QString> set = gsettings({u"set"_qs, entry, key, quoted(value)}); !set)
                return set.error();
        }
        if (!paths.contains(path))
            paths.append(path);
    }
    // Written last, so that a new path enters the list only after its three values have been set.
    if (const Result<QString> set = gsettings({u"set"_qs, listSchema, listKey, arrayLiteral(paths)}); !set)
        return set.error();
    return {};
}

} // namespace GnomeKeybindings
