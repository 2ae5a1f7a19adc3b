/*
 * Collects the shortcuts the preferences hold and prints them as text for sway, Hyprland or GNOME.
 * current() pairs each key combination with a verb, and lines() turns such pairs into
 * configuration lines that run command(). All the formats take their modifiers from
 * modifierNames(), which gets the spelling of each name from its caller. A key without a keysym
 * name has no text form: lines() leaves its binding out and gnomeAccelerator() returns an empty
 * string.
 */
#include "CompositorBindings.h"

#include "paste/GlobalShortcut.h"
#include "paste/KeySymNames.h"

namespace CompositorBindings {

QList<Binding> current()
{
    QList<Binding> bindings{{GlobalShortcuts::current(GlobalShortcut::island), u"island"_qs}};
    const QList<KeyCombo> quick = KeyCombo::quickPasteCombos(Prefs::quickPasteModifiers());
    // Digits count from 1 and the list from 0, so quick[0] gets the verb "quick-paste 1".
    for (int digit = 1; digit <= quick.size(); ++digit)
        bindings.append({quick[digit - 1], u"quick-paste " + QString::number(digit)});
    bindings.append({GlobalShortcuts::current(GlobalShortcut::queue), u"paste-next"_qs});
    bindings.append({GlobalShortcuts::current(GlobalShortcut::library), u"library"_qs});
    return bindings;
}

QString command(const Binding &binding)
{
    return u"snipwell " + binding.verb;
}

namespace {

// The modifier names of a syntax, in the order Ctrl, Alt, Shift, Super.
QStringList modifierNames(const KeyCombo &combo, const char *ctrl, const char *alt, const char *shift, const char *super)
{
    QStringList names;
    // The command flag is written as Ctrl and the control flag as Super. A combo with both gives
    // "Ctrl+Mod4" for sway and "CTRL SUPER" for Hyprland.
    if (combo.modifiers & KeyCombo::command)
        names.append(QString::fromLatin1(ctrl));
    if (combo.modifiers & KeyCombo::option)
        names.append(QString::fromLatin1(alt));
    if (combo.modifiers & KeyCombo::shift)
        names.append(QString::fromLatin1(shift));
    if (combo.modifiers & KeyCombo::control)
        names.append(QString::fromLatin1(super));
    return names;
}

QString line(Syntax syntax, const Binding &binding, const QString &key)
{
    switch (syntax) {
    case Syntax::sway: {
        QStringList keys = modifierNames(binding.combo, "Ctrl", "Mod1", "Shift", "Mod4");
        keys.append(key);
        return u"bindsym " + keys.join(u'+') + u" exec " + command(binding);
    }
    case Syntax::hyprland: {
        // Hyprland's own examples write letter keys in capitals.
        const QString hyprKey = key.size() == 1 ? key.toUpper() : key;
        // The comma after the modifiers is written even when there are none, so the key stays in
        // the second field.
        return u"bind = " + modifierNames(binding.combo, "CTRL", "ALT", "SHIFT", "SUPER").join(u' ') + u", " + hyprKey
               + u", exec, " + command(binding);
    }
    }
    // Both cases return, so only a value outside the enum gets here.
    return {};
}

} // namespace

QString lines(Syntax syntax, const QList<Binding> &bindings)
{
    QString text;
    for (const Binding &binding : bindings) {
        if (const std::optional<QString> key = KeySymNames::name(binding.combo.keyCode))
            text += line(syntax, binding, *key) + u'\n';
    }
    return text;
}

QString gnomeAccelerator(const KeyCombo &combo)
{
    const std::optional<QString> key = KeySymNames::name(combo.keyCode);
    if (!key)
        return {};
    QString accelerator;
    for (const QString &name : modifierNames(combo, "Control", "Alt", "Shift", "Super"))
        accelerator += u'<' + name + u'>';
    return accelerator + *key;
}

} // namespace CompositorBindings
