#include "Island.h"

#include "IslandKeys.h"
#include "IslandPanel.h"
#include "IslandPlacement.h"
#include "IslandView.h"
#include "ui/ClipPreview.h"
#include "capture/Monitor.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "paste/Foreground.h"
#include "paste/GlobalShortcut.h"
#include "paste/PasteForm.h"
#include "paste/Paster.h"
#include "platform/KeyboardLayout.h"
#include "platform/PanelHost.h"
#include "platform/Services.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <QWindow>

namespace {

// How long a pick waits for the keyboard to go back to the app the user was in, and how often
// it looks.
constexpr int keyboardBackTimeoutMs = 1000;
constexpr int keyboardBackPollMs = 10;

// Twice, since a field may not take the focus at once after the keyboard was grabbed.
constexpr int focusDelaysMs[] = {50, 250};

// Wayland lets no client grab the keyboard: the compositor hands it to the window it shows
// (a layer surface that asks for it, an ordinary window as any new window is activated).
bool keyboardFollowsTheWindow()
{
    return QGuiApplication::platformName().startsWith(u"wayland");
}

bool hasCompositor()
{
    const platform::PanelHost *host = platform::services().panelHost;
    return host && host->hasCompositor();
}

} // namespace

Island::Island(Store &store, Monitor &monitor, QObject *parent, const DelayedTaskFactory &tasks)
    : QObject(parent), m_store(store), m_monitor(monitor), m_model(store),
      m_hover(
          IslandHover::Island{
              .hoverEnabled = [this] { return hoverEnabled(); },
              .hoverTakesKeyboard = [] { return Prefs::hoverTakesKeyboard(); },
              .expanded = [this] { return m_model.expanded(); },
              .hasKeyboard = [this] { return m_model.keyboard(); },
              .isSearching = [this] { return m_model.isSearching(); },
              .openWithoutKeyboard = [this] { open(false); },
              .close = [this] { close(); },
              .takeKeyboard = [this] { takeKeyboard(); },
          },
          tasks)
{
    IslandActions actions{
        .paste = [this](const Clip &clip) { paste(clip); },
        .copy = [this](const Clip &clip) { copy(clip); },
        .togglePin = [this](const Clip &clip) { togglePin(clip); },
        .remove = [this](const Clip &clip) { remove(clip); },
        .enqueue = [this](const Clip &clip) { if (m_callbacks.enqueue) m_callbacks.enqueue(clip); },
        .clearQueue = [this] { if (m_callbacks.clearQueue) m_callbacks.clearQueue(); },
        .openLibrary =
            [this] {
                close();
                if (m_callbacks.openLibrary)
                    m_callbacks.openLibrary();
            },
        .sendToAgent =
            [this](const Clip &shown, const VelvixLink::Agent &agent) {
                close();
                const std::optional<Clip> clip = m_model.whole(shown);
                if (clip && m_callbacks.sendToAgent)
                    m_callbacks.sendToAgent(*clip, agent);
            },
        .undoRemove = [this] { undoRemove(); },
        .pasteOtherForm = [this](const Clip &clip) { paste(clip, true); },
    };
    m_view = new IslandView(m_model, std::move(actions));
    m_panel = std::make_unique<IslandPanel>(m_view, hasCompositor());
    connect(m_view, &IslandView::contentHeightChanged, m_panel.get(),
            [this](int height) { m_panel->setOpenHeight(height + IslandPanel::bottomInset); });
    m_panel->setOpenHeight(m_view->contentHeight() + IslandPanel::bottomInset);
    m_panel->winId(); // the native window now, so its events can be watched
    m_panel->windowHandle()->installEventFilter(this);
    connect(m_panel.get(), &IslandPanel::pointerEntered, this, [this] { m_hover.pointerEntered(); });
    connect(m_panel.get(), &IslandPanel::pointerLeft, this, [this] { m_hover.pointerLeft(); });
    connect(m_panel.get(), &IslandPanel::settled, this, [this] {
        if (!m_model.expanded())
            showClosedPanelIfUseful();
    });
    // A menu takes the keyboard while it is open and gives it back to nobody.
    connect(m_view, &IslandView::menuClosed, this, [this] {
        if (m_model.expanded() && m_model.keyboard()) {
            m_grabbed = false;
            m_model.setKeyboard(false);
            takeKeyboard();
        }
    });
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(copiedNoticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, &Island::pick);
    m_undoTimer.setSingleShot(true);
    m_undoTimer.setInterval(undoMs);
    connect(&m_undoTimer, &QTimer::timeout, this, &Island::finishRemoval);
    m_keyboardRetry.setInterval(keyboardRetryMs);
    connect(&m_keyboardRetry, &QTimer::timeout, this, &Island::tryKeyboardGrab);

    placeOnScreen();
    auto watchScreen = [this](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, &Island::placeOnScreen);
        connect(screen, &QScreen::availableGeometryChanged, this, &Island::placeOnScreen);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen *screen) {
        watchScreen(screen);
        placeOnScreen();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &Island::placeOnScreen);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &Island::placeOnScreen);
}

Island::~Island()
{
    releaseKeyboard();
    finishRemoval();
}

bool Island::hoverEnabled() const
{
    return Prefs::islandOpensOnHover() && (m_model.hasNotch() || Prefs::hoverWithoutNotch());
}

void Island::toggle()
{
    if (m_model.expanded())
        close();
    else
        open(true);
}

void Island::open(bool takeKeys)
{
    m_hover.cancelPending();
    m_noticeTimer.stop();
    m_model.setNotice(QString());
    m_model.setCanPaste(Paster::hasPermission());
    readAgents();
    if (!m_model.expanded()) {
        m_model.setQuery(QString());
        m_model.setSelection(0);
        m_model.setExpanded(true);
        m_panel->show();
        m_panel->raise();
        if (platform::PanelHost *host = platform::services().panelHost)
            m_docked = host->dockAtTop(m_panel->windowHandle());
        m_panel->setExpanded(true);
    }
    if (takeKeys) {
        m_hover.takenByUser();
        takeKeyboard();
    }
    if (platform::PanelHost *host = platform::services().panelHost) {
        QPointer<Island> self(this);
        host->watchPresses([self](quint64 window) {
            if (self && !self->isOwnWindow(window))
                self->close();
        });
    }
}

void Island::close()
{
    if (!m_model.expanded())
        return;
    m_hover.closed();
    m_noticeTimer.stop();
    m_model.setNotice(QString());
    m_model.setExpanded(false);
    releaseKeyboard();
    if (platform::PanelHost *host = platform::services().panelHost)
        host->stopWatchingPresses();
    m_panel->setExpanded(false);
}

void Island::placeOnScreen()
{
    QList<IslandPlacement::Screen> screens;
    for (QScreen *screen : QGuiApplication::screens()) {
        screens.append({screen->name(), screen->geometry(), screen->availableGeometry(),
                        screen == QGuiApplication::primaryScreen()});
    }
    const std::optional<qsizetype> chosen = IslandPlacement::chooseScreen(screens);
    if (!chosen)
        return;
    const IslandPlacement::Screen &screen = screens.at(*chosen);
    // Linux screens have no notch: the island sits under the top edge, as wide as a small one.
    m_model.setHasNotch(false);
    Log::write(u"island: on screen " + screen.name);
    m_panel->setClosedSize(IslandPlacement::closedSize(screen));
    m_closedFrame = IslandPlacement::frame(screen, IslandPlacement::closedSize(screen));
    m_panel->setOpaqueWhenClosed(m_model.hasNotch());
    m_panel->setGeometry(IslandPlacement::frame(screen, IslandPlacement::openSize));
    showClosedPanelIfUseful();
}

void Island::showClosedPanelIfUseful()
{
    if (m_model.expanded())
        return;
    platform::PanelHost *host = platform::services().panelHost;
    if (!hoverEnabled()) {
        m_panel->hide();
        if (host)
            host->hideHoverArea();
        return;
    }
    if (m_panel->testAttribute(Qt::WA_TranslucentBackground) || !host) {
        // Drawn nearly transparent, the closed island itself catches the pointer.
        m_panel->show();
        m_panel->raise();
        return;
    }
    // Without a compositor anything drawn would show: an area that only notices the
    // pointer stands in for the closed island.
    m_panel->hide();
    const qreal scale = m_panel->devicePixelRatioF();
    const QRect area(QPoint(qRound(m_closedFrame.x() * scale), qRound(m_closedFrame.y() * scale)),
                     m_closedFrame.size() * scale);
    QPointer<Island> self(this);
    host->showHoverArea(area, [self](bool entered) {
        if (!self)
            return;
        if (entered)
            self->m_hover.pointerEntered();
        else if (!self->m_model.expanded()) // the open panel covering the area is no leaving
            self->m_hover.pointerLeft();
    });
}

void Island::paste(const Clip &shown, bool otherForm)
{
    const std::optional<Clip> whole = m_model.whole(shown);
    if (!whole)
        return pick();
    const Clip clip = PasteForm::forPaste(*whole, PasteForm::plainText(otherForm));
    if (!Paster::hasPermission()) {
        // Written while the island still has the keyboard: some desktops let only the client
        // in front set the clipboard.
        m_monitor.write(clip);
        Log::write(u"picked " + clip.summary() + u": copied only (no paste permission)");
        tellCopiedOnly();
        return;
    }
    pick();
    pasteWhenKeyboardIsBack(clip, QDeadlineTimer(keyboardBackTimeoutMs));
}

void Island::tellCopiedOnly()
{
    if (!m_model.expanded()) {
        // Shown again, the island would take the keyboard from the app the clip is for.
        if (keyboardFollowsTheWindow())
            return;
        open(false);
    }
    m_model.setNotice(tr("Copied: press Ctrl+V"));
    m_noticeTimer.start();
}

void Island::pasteWhenKeyboardIsBack(const Clip &clip, QDeadlineTimer deadline)
{
    const platform::Workspace *workspace = platform::services().workspace;
    const std::optional<platform::RunningApp> front = workspace ? workspace->frontmostApp() : std::nullopt;
    // A docked panel holds the keyboard until it is gone from the screen.
    const bool keyboardHeld = (m_docked && m_panel->isVisible()) || (front && Foreground::isOwn(*front));
    if (keyboardHeld && !deadline.hasExpired()) {
        QTimer::singleShot(keyboardBackPollMs, this, [this, clip, deadline] { pasteWhenKeyboardIsBack(clip, deadline); });
        return;
    }
    // The clipboard is written once the pastes before this one are done.
    Paster::paste(
        clip,
        [monitor = QPointer<Monitor>(&m_monitor), clip] {
            if (monitor)
                monitor->write(clip);
        },
        [self = QPointer<Island>(this)](bool pasted) {
            if (self && !pasted)
                self->tellCopiedOnly();
        });
}

void Island::copy(const Clip &shown)
{
    const std::optional<Clip> clip = m_model.whole(shown);
    if (clip)
        m_monitor.write(*clip);
    pick();
    if (clip)
        Log::write(u"copied " + clip->summary());
}

void Island::pick()
{
    m_hover.picked();
    // The keyboard goes back before the paste key press is sent.
    close();
}

void Island::togglePin(const Clip &clip)
{
    const Result<QList<Clip>> trimmed = m_store.setPinned(clip.id, !clip.pinned);
    if (!trimmed) {
        Log::write(u"pin failed: " + trimmed.error().text);
        return;
    }
    m_store.removeFiles(trimmed.value());
}

void Island::remove(const Clip &shown)
{
    finishRemoval(); // one removal can be undone at a time
    const std::optional<Clip> clip = m_model.whole(shown);
    if (!clip)
        return;
    const Result<QList<Clip>> removed = m_store.remove(clip->id);
    if (!removed) {
        Log::write(u"remove failed: " + removed.error().text);
        return;
    }
    m_removal = Removal{*clip, removed.value()};
    QString what = clip->kind == Clip::Kind::image ? ClipPreview::imageCaption(*clip) : ClipPreview::line(*clip);
    constexpr qsizetype shownLength = 40;
    if (what.size() > shownLength)
        what = what.left(shownLength - 1) + u'\u2026';
    m_model.setRemoved(tr("Removed “%1”").arg(what));
    m_undoTimer.start();
}

bool Island::undoRemove()
{
    if (!m_removal)
        return false;
    const Removal removal = *std::exchange(m_removal, std::nullopt);
    m_undoTimer.stop();
    m_model.setRemoved(QString());
    // The clip goes back as it was stored: its id, pin, shortcut, title and image file.
    const Result<Store::Added> added = m_store.add(removal.clip, std::nullopt);
    if (!added) {
        Log::write(u"undo failed: " + added.error().text);
        m_store.removeFiles(removal.removed);
        return true;
    }
    // The same content copied again meanwhile holds its own file: the one kept goes.
    if (added.value().clip.id != removal.clip.id)
        m_store.removeFiles(removal.removed);
    m_store.removeFiles(added.value().removed);
    Log::write(u"restored " + removal.clip.summary());
    return true;
}

void Island::finishRemoval()
{
    m_undoTimer.stop();
    if (!m_removal)
        return;
    m_store.removeFiles(std::exchange(m_removal, std::nullopt)->removed);
    m_model.setRemoved(QString());
}

bool Island::handleKey(const QKeyEvent &event)
{
    // The island's own shortcut reaches the island while it holds the keyboard.
    if (const platform::KeyboardLayout *layout = platform::services().keyboardLayout) {
        if (const std::optional<int> keyCode = layout->keyCodeForScanCode(event.nativeScanCode())) {
            if (KeyCombo::fromEvent(*keyCode, event.modifiers()) == GlobalShortcuts::current(GlobalShortcut::island)) {
                close();
                return true;
            }
        }
    }
    const QLineEdit *field = m_view->searchField();
    return IslandKeys::handle(m_model, event.key(), event.modifiers(),
                              {
                                  .paste = [this](const Clip &clip) { paste(clip); },
                                  .close = [this] { close(); },
                                  .copy = [this](const Clip &clip) { copy(clip); },
                                  .togglePin = [this](const Clip &clip) { togglePin(clip); },
                                  .enqueue = [this](const Clip &clip) {
                                      if (m_callbacks.enqueue)
                                          m_callbacks.enqueue(clip);
                                  },
                                  .remove = [this](const Clip &clip) { remove(clip); },
                                  .undo = [this] { return undoRemove(); },
                                  .menu = [this](int row) { m_view->openRowMenu(row); },
                                  .pasteOtherForm = [this](const Clip &clip) { paste(clip, true); },
                              },
                              {.textAfterCursor = field->cursorPosition() < field->text().size(),
                               .hasSelection = field->hasSelectedText()});
}

bool Island::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_panel->windowHandle() || !m_model.expanded())
        return false;
    if (event->type() == QEvent::KeyPress)
        return handleKey(*static_cast<QKeyEvent *>(event));
    // An ordinary window on Wayland: the user went to another window, which is what a click
    // elsewhere means there (presses outside cannot be watched).
    if (event->type() == QEvent::FocusOut && keyboardFollowsTheWindow() && !m_docked) {
        QTimer::singleShot(0, this, [this] {
            if (!QGuiApplication::focusWindow())
                close();
        });
    }
    // A click on the island gives it the keyboard, as a click on any window would.
    if (event->type() == QEvent::MouseButtonPress && !m_model.keyboard()) {
        m_hover.takenByUser();
        takeKeyboard();
    }
    return false;
}

void Island::takeKeyboard()
{
    if (m_grabbed)
        return;
    if (keyboardFollowsTheWindow()) {
        m_panel->activateWindow();
        becameKey();
        return;
    }
    m_attemptsLeft = keyboardAttempts;
    tryKeyboardGrab();
}

void Island::tryKeyboardGrab()
{
    if (!m_model.expanded()) {
        m_keyboardRetry.stop();
        return;
    }
    if (m_panel->windowHandle()->setKeyboardGrabEnabled(true)) {
        m_keyboardRetry.stop();
        becameKey();
        return;
    }
    if (--m_attemptsLeft > 0) {
        if (!m_keyboardRetry.isActive())
            m_keyboardRetry.start();
        return;
    }
    m_keyboardRetry.stop();
    Log::write(u"island: the keyboard is held by another program"_qs);
}

void Island::becameKey()
{
    m_grabbed = true;
    // Qt's own idea of the active window, so the search field shows its cursor; the
    // window manager's active window stays the user's app.
    QApplication::setActiveWindow(m_panel.get());
    m_model.setKeyboard(true);
    focusSearchField();
}

void Island::releaseKeyboard()
{
    m_keyboardRetry.stop();
    if (m_grabbed && m_panel->windowHandle() && !keyboardFollowsTheWindow())
        m_panel->windowHandle()->setKeyboardGrabEnabled(false);
    m_grabbed = false;
    if (QApplication::activeWindow() == m_panel.get())
        QApplication::setActiveWindow(nullptr);
    m_model.setKeyboard(false);
}

void Island::focusSearchField()
{
    for (const int delay : focusDelaysMs) {
        QTimer::singleShot(delay, this, [this] {
            if (m_model.expanded() && m_model.keyboard())
                m_view->searchField()->setFocus(Qt::OtherFocusReason);
        });
    }
}

void Island::readAgents()
{
    QPointer<Island> self(this);
    QThreadPool::globalInstance()->start([self] {
        const QList<VelvixLink::Agent> agents = VelvixLink::isOpen() ? VelvixLink::agents() : QList<VelvixLink::Agent>();
        QMetaObject::invokeMethod(qApp, [self, agents] {
            if (self)
                self->m_model.setAgents(agents);
        });
    });
}

bool Island::isOwnWindow(quint64 window) const
{
    if (window == 0)
        return false;
    // The island and its menus.
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->internalWinId() == window)
            return true;
    }
    return false;
}
