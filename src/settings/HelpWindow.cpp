/*
 * Makes the help view a window on demand and looks after its frame, which is saved when the window
 * hides, or on destruction if it is still visible.
 */
#include "HelpWindow.h"

#include "HelpView.h"
#include "ui/WindowFrame.h"
#include "paste/Foreground.h"

namespace {

constexpr QSize initialSize{880, 600};

} // namespace

HelpWindow::HelpWindow(QObject *parent)
    : QObject(parent)
{
}

HelpWindow::~HelpWindow()
{
    // Quitting does not close the windows: keep the frame of one still open.
    if (m_view && m_view->isVisible())
        WindowFrame::save(*m_view, frameName);
}

void HelpWindow::show()
{
    create();
    Foreground::show(m_view.get());
}

void HelpWindow::showTopic(const QString &id)
{
    create();
    m_view->showTopic(id);
    Foreground::show(m_view.get());
}

void HelpWindow::create()
{
    if (m_view)
        return;
    m_view = std::make_unique<HelpView>(HelpContent::topics());
    m_view->setWindowTitle(tr("Snipwell Help"));
    m_view->resize(initialSize);
    // Comes after resize(), so that a window without a frame to restore is centred at its 880 by
    // 600 size.
    if (!WindowFrame::restore(*m_view, frameName))
        WindowFrame::centre(*m_view);
    m_view->setOnHide([this] { WindowFrame::save(*m_view, frameName); });
}

