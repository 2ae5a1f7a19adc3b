#include "Prefs.h"

#include "Defaults.h"

#include <algorithm>
#include <functional>

namespace {

constexpr qsizetype maxRememberedClients = 30;

QVariant stored(const QString &key)
{
    return Defaults::shared().value(key);
}

bool boolDefaultTrue(const QString &key)
{
    const QVariant value = stored(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : true;
}

bool plainBool(const QString &key)
{
    const QVariant value = stored(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toBool();
    default:
        return false;
    }
}

std::optional<QStringList> textListOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList list;
    for (const QVariant &item : value.toList()) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

std::optional<QStringList> textList(const QString &key)
{
    return textListOf(stored(key));
}

QString text(const QString &key)
{
    const QVariant value = stored(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end());
    return list;
}

void storeList(const QString &key, const QStringList &list)
{
    Defaults::shared().setValue(key, list);
}

// A read-modify-write of a list of text, starting from what the file holds now (the other
// process may have added to it). `change` may leave the list as it is.
void updateList(const QString &key, const std::function<void(QStringList &)> &change)
{
    Defaults::shared().update(key, [&](const QVariant &stored) {
        QStringList list = textListOf(stored).value_or(QStringList());
        change(list);
        return QVariant(list);
    });
}

// Appends each new name to "mcpClients", keeping the last 30; one write for all of them.
void noteClients(const QStringList &names)
{
    const QStringList current = Prefs::mcpClients();
    if (std::all_of(names.cbegin(), names.cend(), [&](const QString &name) { return current.contains(name); }))
        return;
    updateList(PrefKey::mcpClients, [&](QStringList &clients) {
        for (const QString &name : names) {
            if (clients.contains(name))
                continue;
            clients.append(name);
            if (clients.size() > maxRememberedClients)
                clients = clients.mid(clients.size() - maxRememberedClients);
        }
    });
}

// Adds or removes names in the allowed set, starting from the file; stored sorted.
void updateAllowedClients(const std::function<void(QSet<QString> &)> &change)
{
    updateList(PrefKey::mcpAllowedClients, [&](QStringList &list) {
        QSet<QString> allowed(list.cbegin(), list.cend());
        change(allowed);
        list = sorted(allowed);
    });
}

} // namespace

namespace Prefs {

int retentionLimit()
{
    const QVariant value = stored(PrefKey::retentionLimit);
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    const int limit = isNumber && number == static_cast<int>(number) ? static_cast<int>(number) : 0;
    switch (limit) {
    case 1000:
    case 10000:
    case 25000:
    case 100000:
    case -1: // no limit
        return limit;
    default:
        return 5000;
    }
}

bool saveScreenshots() { return boolDefaultTrue(PrefKey::saveScreenshots); }
bool appleIntelligence() { return boolDefaultTrue(PrefKey::appleIntelligence); }
bool hoverTakesKeyboard() { return boolDefaultTrue(PrefKey::hoverTakesKeyboard); }
bool velvixEnabled() { return boolDefaultTrue(PrefKey::velvixEnabled); }

// Off unless turned on: no Linux screen has a notch to hover over.
bool islandOpensOnHover() { return plainBool(PrefKey::islandOpensOnHover); }
bool hoverWithoutNotch() { return plainBool(PrefKey::hoverWithoutNotch); }
bool clearOnQuit() { return plainBool(PrefKey::clearOnQuit); }
bool mcpEnabled() { return plainBool(PrefKey::mcpEnabled); }
bool mcpClipboardWrite() { return plainBool(PrefKey::mcpClipboardWrite); }
bool pasteAsPlainText() { return plainBool(PrefKey::pasteAsPlainText); }
bool keepSelections() { return plainBool(PrefKey::keepSelections); }

QuickPasteModifiers quickPasteModifiers()
{
    return QuickPasteModifiersText::fromRaw(text(PrefKey::quickPasteModifiers));
}

QStringList defaultIgnoredApps()
{
    // Password managers, keyrings and authenticators as Linux names them: the id a window
    // resolves to (its GTK application id, its desktop entry's id, else its window class,
    // compared ignoring case), so each app is listed by every name it may show up under.
    return {
        QStringLiteral("org.keepassxc.KeePassXC"),             // KeePassXC: desktop entry
        QStringLiteral("keepassxc"),                           // KeePassXC: window class
        QStringLiteral("keepassx"),                            // KeePassX
        QStringLiteral("keepass2"),                            // KeePass 2: desktop entry
        QStringLiteral("keepass"),                             // KeePass 2: window class
        QStringLiteral("bitwarden"),                           // Bitwarden: desktop entry and class
        QStringLiteral("com.bitwarden.desktop"),               // Bitwarden from Flathub
        QStringLiteral("1password"),                           // 1Password: desktop entry and class
        QStringLiteral("org.gnome.World.Secrets"),             // GNOME Secrets
        QStringLiteral("org.gnome.PasswordSafe"),              // GNOME Secrets' former id
        QStringLiteral("org.gnome.seahorse.Application"),      // Passwords and Keys (the keyring)
        QStringLiteral("seahorse"),                            // Passwords and Keys: window class
        QStringLiteral("org.kde.kwalletmanager5"),             // KDE Wallet Manager
        QStringLiteral("org.kde.kwalletmanager"),
        QStringLiteral("kwalletmanager5"),                     // KDE Wallet Manager: window class
        QStringLiteral("qtpass"),                              // QtPass
        QStringLiteral("enpass"),                              // Enpass
        QStringLiteral("nordpass"),                            // NordPass
        QStringLiteral("proton-pass"),                         // Proton Pass: desktop entry
        QStringLiteral("proton pass"),                         // Proton Pass: window class
        QStringLiteral("com.github.paolostivanin.OTPClient"), // OTPClient
        QStringLiteral("otpclient"),                           // OTPClient: window class
        QStringLiteral("com.belmoussaoui.Authenticator"),      // GNOME Authenticator
        QStringLiteral("org.kde.keysmith"),                    // Keysmith
        QStringLiteral("com.yubico.yubioath"),                 // Yubico Authenticator
    };
}

bool isIgnoredApp(const QStringList &ignoredApps, const QString &appId)
{
    return ignoredApps.contains(appId, Qt::CaseInsensitive);
}

QStringList ignoredApps()
{
    return textList(PrefKey::ignoredApps).value_or(defaultIgnoredApps());
}

void setIgnoredApps(const QSet<QString> &appIds)
{
    storeList(PrefKey::ignoredApps, sorted(appIds));
}

void resetIgnoredApps()
{
    Defaults::shared().remove(PrefKey::ignoredApps);
}

std::optional<QString> shortcut(const QString &key)
{
    const QVariant value = stored(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void setShortcut(const QString &key, const std::optional<QString> &storedCombo)
{
    if (storedCombo)
        Defaults::shared().setValue(key, *storedCombo);
    else
        Defaults::shared().remove(key);
}

QStringList pasteQueue()
{
    return textList(PrefKey::pasteQueue).value_or(QStringList());
}

void setPasteQueue(const QStringList &clipIds)
{
    storeList(PrefKey::pasteQueue, clipIds);
}

QStringList mcpAllowedClients()
{
    return textList(PrefKey::mcpAllowedClients).value_or(QStringList());
}

void setMcpAllowedClients(const QSet<QString> &names)
{
    storeList(PrefKey::mcpAllowedClients, sorted(names));
}

void toggleMCPClient(const QString &name)
{
    updateAllowedClients([&](QSet<QString> &allowed) {
        if (!allowed.remove(name))
            allowed.insert(name);
    });
}

QStringList mcpClients()
{
    return textList(PrefKey::mcpClients).value_or(QStringList());
}

void noteMCPClient(const QString &name)
{
    noteClients({name});
}

void allowMCPClients(const QStringList &names)
{
    updateAllowedClients([&](QSet<QString> &allowed) {
        for (const QString &name : names)
            allowed.insert(name);
    });
    noteClients(names);
}

QString languageModelURL()
{
    const QString url = text(PrefKey::languageModelURL);
    return url.isEmpty() ? QStringLiteral("http://127.0.0.1:11434/v1") : url;
}

QString languageModelName()
{
    return text(PrefKey::languageModelName);
}

QString screenshotFolder()
{
    return text(PrefKey::screenshotFolder);
}

bool setValue(const QString &key, const QVariant &value)
{
    return Defaults::shared().setValue(key, value);
}

void sync()
{
    Defaults::shared().sync();
}

} // namespace Prefs
