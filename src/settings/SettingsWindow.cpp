/*
 * Builds the settings view on the first show, keeps it from then on, and saves its frame under one
 * name whenever it hides or is still visible at destruction.
 */
#include "SettingsWindow.h"

#include "SettingsModel.h"
#include "SettingsView.h"
#include "ui/WindowFrame.h"
#include "paste/Foreground.h"

SettingsWindow::SettingsWindow(SettingsModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
}

SettingsWindow::~SettingsWindow()
{
    // Quitting does not close the windows: keep the place of one still open.
    if (m_view && m_view->isVisible())
        WindowFrame::save(*m_view, frameName);
}

void SettingsWindow::show()
{
    if (!m_view) {
        m_view = std::make_unique<SettingsView>(m_model);
        m_view->setWindowTitle(tr("Snipwell Settings"));
        if (!WindowFrame::restore(*m_view, frameName))
            WindowFrame::centre(*m_view);
        m_view->setOnHide([this] { WindowFrame::save(*m_view, frameName); });
    }
    // The model is told before the window comes to the front, on the first show and on each later
    // one.
    m_model.windowShown();
    Foreground::show(m_view.get());
}
