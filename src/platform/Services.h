#pragma once

namespace platform {

class Alerts;
struct DesktopRoutes;
class AlertSound;
class ChangeNotifier;
class ClipboardManager;
class ClipboardReader;
class HotKeyService;
class KeyboardLayout;
class KeyPoster;
class LanguageModel;
class LoginItem;
class PanelHost;
class Pasteboard;
class Permissions;
class TextRecognizer;
class Updater;
class WindowActivation;
class Workspace;

// The desktop services of this process. main() installs the real ones once; tests install
// fakes. A member is null where the process has no such service (the MCP server has no
// pasteboard of its own, for instance). Not owned: whoever installs keeps them alive.
struct Services {
    Pasteboard *pasteboard = nullptr;
    ClipboardReader *clipboardReader = nullptr;
    // The reader of the text selected with the mouse (X11's PRIMARY selection).
    ClipboardReader *selectionReader = nullptr;
    ClipboardManager *clipboardManager = nullptr;
    Workspace *workspace = nullptr;
    KeyPoster *keyPoster = nullptr;
    Permissions *permissions = nullptr;
    HotKeyService *hotKeys = nullptr;
    KeyboardLayout *keyboardLayout = nullptr;
    TextRecognizer *textRecognizer = nullptr;
    LanguageModel *languageModel = nullptr;
    ChangeNotifier *changeNotifier = nullptr;
    LoginItem *loginItem = nullptr;
    Updater *updater = nullptr;
    AlertSound *alertSound = nullptr;
    PanelHost *panelHost = nullptr;
    Alerts *alerts = nullptr;
    WindowActivation *windowActivation = nullptr;
    const DesktopRoutes *routes = nullptr; // how each desktop duty is done in this session
};

// Installs the services the static namespaces reach the desktop through.
void install(const Services &services);

// The installed services (all null before install()).
const Services &services();

} // namespace platform
