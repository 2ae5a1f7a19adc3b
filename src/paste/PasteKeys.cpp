/*
 * Maps an app id to the key chord that pastes there. forApp() goes through the user's choices
 * first, kept in one preference as a map from app id to storage name, and falls back to builtIn(),
 * which knows two lists of terminals. One table ties each chord to its stored name and its label
 * and sets the order of all().
 */
#include "PasteKeys.h"

#include "core/Defaults.h"
#include "core/Prefs.h"

#include <QVariantMap>

using platform::PasteChord;

namespace {

// Terminals that take Ctrl+V as "insert the next key literally" and paste with Ctrl+Shift+V.
const QStringList ctrlShiftVApps{
    u"gnome-terminal"_qs, u"terminal"_qs,  u"konsole"_qs,        u"kitty"_qs,  u"alacritty"_qs,
    u"foot"_qs,           u"footclient"_qs, u"wezterm"_qs,       u"xfce4-terminal"_qs, u"tilix"_qs,
    u"terminator"_qs,     u"ptyxis"_qs,    u"ghostty"_qs,        u"velvix"_qs,
};

// Terminals where Ctrl+Shift+V is a literal ^V too, but Shift+Insert pastes, from PRIMARY.
// Debian names their desktop entries "debian-xterm" and "debian-uxterm".
const QStringList shiftInsertApps{
    u"xterm"_qs, u"uxterm"_qs, u"debian-xterm"_qs, u"debian-uxterm"_qs,
    u"rxvt"_qs,  u"urxvt"_qs,  u"urxvtc"_qs,       u"rxvt-unicode"_qs,
};

struct Key {
    PasteChord chord;
    const char *storage;
    const char *label;
};

// Storage names are compared exactly when read back, so changing one drops the choices kept under
// the old name. The first row also serves keyOf() for a chord that has no row.
constexpr Key keys[] = {
    {PasteChord::ctrlV, "ctrl+v", "Ctrl+V"},
    {PasteChord::ctrlShiftV, "ctrl+shift+v", "Ctrl+Shift+V"},
    {PasteChord::shiftInsert, "shift+insert", "Shift+Insert"},
};

const Key &keyOf(PasteChord chord)
{
    for (const Key &key : keys) {
        if (key.chord == chord)
            return key;
    }
    return keys[0];
}

// Only the id is lower-cased, so the lists themselves must be in lower case. "org.gnome.Terminal"
// is not listed whole but matches by its last part, "terminal"; an id without a dot is its own
// last part.
bool listed(const QStringList &apps, const QString &appId)
{
    const QString id = appId.toLower();
    return apps.contains(id) || apps.contains(id.section(u'.', -1));
}

} // namespace

namespace PasteKeys {

QList<PasteChord> all()
{
    QList<PasteChord> chords;
    for (const Key &key : keys)
        chords.append(key.chord);
    return chords;
}

QString storageName(PasteChord chord)
{
    return QString::fromLatin1(keyOf(chord).storage);
}

std::optional<PasteChord> fromStorageName(const QString &name)
{
    for (const Key &key : keys) {
        if (name == QLatin1StringView(key.storage))
            return key.chord;
    }
    return std::nullopt;
}

QString label(PasteChord chord)
{
    return QString::fromLatin1(keyOf(chord).label);
}

PasteChord builtIn(const QString &appId)
{
    if (listed(shiftInsertApps, appId))
        return PasteChord::shiftInsert;
    if (listed(ctrlShiftVApps, appId))
        return PasteChord::ctrlShiftV;
    return PasteChord::ctrlV;
}

QMap<QString, PasteChord> chosen()
{
    QMap<QString, PasteChord> choices;
    const QVariantMap stored = Defaults::shared().value(PrefKey::pasteKeys).toMap();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // Checked before toString(), which would also turn a number into text.
        if (it.value().typeId() != QMetaType::QString)
            continue;
        if (const std::optional<PasteChord> chord = fromStorageName(it.value().toString()))
            choices.insert(it.key(), *chord);
    }
    return choices;
}

void choose(const QString &appId, std::optional<PasteChord> chord)
{
    // Edits the stored map itself and not the result of chosen(), so entries that chosen() leaves
    // out are not lost when another app's key changes.
    Defaults::shared().update(PrefKey::pasteKeys, [&](const QVariant &stored) {
        QVariantMap choices = stored.toMap();
        if (chord)
            choices.insert(appId, storageName(*chord));
        else
            choices.remove(appId);
        return QVariant(choices);
    });
}

PasteChord forApp(const QString &appId)
{
    const QMap<QString, PasteChord> choices = chosen();
    // A lookup by key would be exact, so the entries are walked instead: a choice kept for "XTerm"
    // also serves "xterm".
    for (auto it = choices.cbegin(); it != choices.cend(); ++it) {
        if (it.key().compare(appId, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return builtIn(appId);
}

bool pastesPrimary(PasteChord chord)
{
    // When this is true, PasteLine also writes the clip's text to PRIMARY before it sends the
    // chord.
    return chord == PasteChord::shiftInsert;
}

} // namespace PasteKeys
