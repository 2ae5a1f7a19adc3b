/*
 * Asks for the paste permission when shown and then at each timer tick, and writes the answer into
 * the SetupState from which the view redraws itself. show() starts the timer and the view's
 * hidden() stops it. The view's buttons come back here as actions: help marks the state as asked,
 * restart leaves a detached shell behind and quits.
 */
#include "SetupWindow.h"

#include "SetupView.h"
#include "ui/WindowFrame.h"
#include "core/Log.h"
#include "paste/Paster.h"

#include "paste/Foreground.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

QLatin1StringView word(bool value)
{
    return QLatin1StringView(value ? "true" : "false");
}

} // namespace

// An empty restart is replaced by the static restart(), so m_restart can be called unchecked;
// openHelp may stay empty and is tested before use.
SetupWindow::SetupWindow(Action openHelp, Action restart, QObject *parent)
    : QObject(parent)
    , m_openHelp(std::move(openHelp))
    , m_restart(restart ? std::move(restart) : Action(&SetupWindow::restart))
{
    m_timer.setInterval(pollIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SetupWindow::poll);
}

SetupWindow::~SetupWindow() = default;

void SetupWindow::show()
{
    // Set before the view is made, so that its first refresh() already shows the right layout.
    m_state.setGranted(Paster::hasPermission());
    create();
    Foreground::show(m_view.get());
    m_timer.start(); // a running poll starts over
}

SetupWindow::Command SetupWindow::restartCommand(const QString &executable)
{
    // The quotes keep a path such as /opt/My App/snipwell one word, and exec puts the program in
    // the shell's place.
    return {u"/bin/sh"_qs, {u"-c"_qs, u"sleep 1; exec \"$0\""_qs, executable}};
}

void SetupWindow::restart()
{
    const Command command = restartCommand(QCoreApplication::applicationFilePath());
    QProcess::startDetached(command.program, command.arguments);
    Log::write(u"restarting"_qs);
    QCoreApplication::quit();
}

void SetupWindow::create()
{
    if (m_view)
        return;
    // The view holds a reference to m_state. m_view is declared after it and is therefore
    // destroyed first.
    m_view = std::make_unique<SetupView>(m_state, SetupView::Actions{
                                                      .help = [this] { askForHelp(); },
                                                      .restart = [this] { m_restart(); },
                                                  });
    m_view->setWindowTitle(u"Snipwell"_qs);
    WindowFrame::centre(*m_view);
    connect(m_view.get(), &SetupView::hidden, &m_timer, &QTimer::stop);
}


void SetupWindow::poll()
{
    const bool granted = Paster::hasPermission();
    if (granted == m_state.granted())
        return;
    m_state.setGranted(granted);
    Log::write(u"paste permission now " + word(granted));
}

void SetupWindow::askForHelp()
{
    // Marked first: changed() brings up the restart button and its note before the request is
    // made.
    m_state.setAskedOnce(true);
    // Nothing on Linux can grant it: what helps is knowing why pasting fails here.
    if (!Paster::request() && m_openHelp)
        m_openHelp();
}
