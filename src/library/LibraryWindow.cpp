#include "LibraryWindow.h"

#include "ClipDetail.h"
#include "LibraryView.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "paste/Foreground.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QThreadPool>
#include <QToolBar>

namespace {

// The top-level window: closing (Esc, Ctrl+W) hides it, Return confirms the selection or
// presses the focused button, its frame is saved whenever it is hidden.
class LibraryMainWindow : public QMainWindow {
public:
    explicit LibraryMainWindow(LibraryView *view) : m_view(view) {}

    void saveFrame() { Defaults::shared().setValue(LibraryWindow::frameKey, QString::fromLatin1(saveGeometry().toBase64())); }

    void restoreFrame()
    {
        const QByteArray saved = QByteArray::fromBase64(Defaults::shared().value(LibraryWindow::frameKey).toString().toLatin1());
        if (!saved.isEmpty() && restoreGeometry(saved))
            return;
        resize(LibraryWindow::firstSize);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        hide();
    }

    void hideEvent(QHideEvent *event) override
    {
        saveFrame();
        QMainWindow::hideEvent(event);
    }

    // Return and Esc reach the window when no control took them (the search field and the
    // list pass them on; a focused button takes Return, a recording shortcut field Esc).
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Only a dialog's buttons take Return themselves: a focused one is pressed here.
            if (auto *button = qobject_cast<QAbstractButton *>(focusWidget())) {
                button->click();
                return;
            }
            m_view->confirm((event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier);
            return;
        }
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            // Esc leaves an open editor first, wherever the focus is.
            if (m_view->detail()->cancelEdit())
                return;
            close();
            return;
        }
        QMainWindow::keyPressEvent(event);
    }

private:
    LibraryView *m_view;
};

} // namespace

LibraryWindow::LibraryWindow(Store &store, LibraryActions actions, QObject *parent)
    : QObject(parent), m_model(store), m_actions(std::move(actions))
{
}

LibraryWindow::~LibraryWindow()
{
    delete m_window;
}

bool LibraryWindow::isVisible() const
{
    return m_window && m_window->isVisible();
}

void LibraryWindow::create()
{
    m_view = new LibraryView(m_model, m_actions);
    auto *window = new LibraryMainWindow(m_view);
    window->setWindowTitle(tr("Snipwell Library"));
    window->setCentralWidget(m_view);
    auto *toolbar = window->addToolBar(tr("Search"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->toggleViewAction()->setVisible(false);
    toolbar->addWidget(m_view->searchField());
    QAction *newClip = toolbar->addAction(tr("New Clip"), m_view, &LibraryView::newClip);
    newClip->setShortcut(QKeySequence::New);
    newClip->setToolTip(tr("Type a new clip (Ctrl+N)"));
    // Toolbar buttons take no focus of their own; this one is reached by Tab right after the
    // search field it stands beside.
    QWidget *newClipButton = toolbar->widgetForAction(newClip);
    newClipButton->setFocusPolicy(Qt::TabFocus);
    newClipButton->setAccessibleName(tr("New Clip"));
    QWidget::setTabOrder(m_view->searchField(), newClipButton);
    window->setContextMenuPolicy(Qt::NoContextMenu);
    auto *find = new QShortcut(QKeySequence::Find, window);
    connect(find, &QShortcut::activated, m_view, [this] {
        m_view->searchField()->setFocus(Qt::ShortcutFocusReason);
        m_view->searchField()->selectAll();
    });
    auto *closeKey = new QShortcut(QKeySequence::Close, window);
    connect(closeKey, &QShortcut::activated, window, &QWidget::close);
    window->restoreFrame();
    connect(qApp, &QCoreApplication::aboutToQuit, window, [window] {
        if (window->isVisible())
            window->saveFrame();
    });
    m_window = window;
}

void LibraryWindow::show()
{
    if (!m_window)
        create();
    m_view->showTop();
    Foreground::show(m_window);
    m_view->searchField()->setFocus(Qt::ActiveWindowFocusReason);
    readTerminal();
}

void LibraryWindow::hide()
{
    if (m_window)
        m_window->hide();
}

void LibraryWindow::readTerminal()
{
    QPointer<LibraryWindow> self(this);
    QThreadPool::globalInstance()->start([self] {
        const bool open = Prefs::velvixEnabled() && VelvixLink::isOpen();
        const QList<VelvixLink::Agent> agents = open ? VelvixLink::agents() : QList<VelvixLink::Agent>();
        QMetaObject::invokeMethod(qApp, [self, open, agents] {
            if (self)
                self->m_model.setTerminal(open, agents);
        });
    });
}
