/*
 * Shows the shortcuts as configuration lines to copy and, on GNOME, offers to write them into the
 * desktop's own settings. refresh() decides whether the view is visible and fills in the text from
 * the chosen syntax and the current preferences. It runs at construction and when the user picks a
 * syntax; nothing here watches the preferences, so the owner has to call it after a change.
 */
#include "CompositorBindingsView.h"

#include "CompositorBindings.h"
#include "GnomeKeybindings.h"
#include "SettingsForm.h"
#include "core/Log.h"
#include "platform/DesktopRoutes.h"
#include "platform/Services.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Where the session's shortcuts cannot be the program's own: a Wayland session without the
// shortcuts portal (XWayland's grabs fire only while an X11 app has the keyboard).
bool shortcutsNeedTheDesktop()
{
    // Without a routes object the answer is no, and the view stays hidden.
    const platform::DesktopRoutes *routes = platform::services().routes;
    return routes && !routes->isNative(platform::DesktopRoutes::Duty::shortcuts);
}

bool onGnome()
{
    // The variable is a list separated by colons and whole items are compared, so "ubuntu:GNOME"
    // matches while an item that only contains the word does not.
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':').contains(u"GNOME"_qs, Qt::CaseInsensitive);
}

} // namespace

CompositorBindingsView::CompositorBindingsView(QWidget *parent)
    : QWidget(parent)
    , m_syntax(new QComboBox)
    , m_lines(new QPlainTextEdit)
    , m_copy(new QPushButton(tr("Copy")))
    , m_gnome(new QPushButton(tr("Add to GNOME Keyboard Shortcuts")))
    , m_gnomeNote(SettingsForm::note(QString()))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsForm::note(
        tr("This desktop does not let Snipwell register its shortcuts. Add these lines to your compositor's "
           "configuration, or bind the same commands in your desktop's keyboard settings.")));
    // The enum value travels as item data, so refresh() does not depend on the order of the
    // choices.
    m_syntax->addItem(tr("sway and i3"), static_cast<int>(CompositorBindings::Syntax::sway));
    m_syntax->addItem(tr("Hyprland"), static_cast<int>(CompositorBindings::Syntax::hyprland));
    m_syntax->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_lines->setReadOnly(true);
    m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_lines->setAccessibleName(tr("Compositor configuration lines"));
    // Measured after the font is set, because the line height comes from it. Longer text scrolls.
    m_lines->setMaximumHeight(m_lines->fontMetrics().lineSpacing() * 9);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_syntax);
    buttons->addWidget(m_copy);
    buttons->addStretch(1);
    buttons->addWidget(m_gnome);
    layout->addLayout(buttons);
    layout->addWidget(m_lines);
    layout->addWidget(m_gnomeNote);

    // activated fires only for a choice by the user; code that sets the index must call refresh()
    // itself.
    connect(m_syntax, &QComboBox::activated, this, &CompositorBindingsView::refresh);
    connect(m_copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_lines->toPlainText()); });
    connect(m_gnome, &QPushButton::clicked, this, &CompositorBindingsView::addToGnome);
    // Hidden until an attempt has a result to tell. refresh() leaves the note alone, so the last
    // result stays on view.
    m_gnomeNote->hide();
    refresh();
}

void CompositorBindingsView::refresh()
{
    const bool wanted = shortcutsNeedTheDesktop();
    setVisible(wanted);
    if (!wanted)
        return;
    const auto syntax = static_cast<CompositorBindings::Syntax>(m_syntax->currentData().toInt());
    m_lines->setPlainText(CompositorBindings::lines(syntax, CompositorBindings::current()));
    m_gnome->setVisible(onGnome());
}

void CompositorBindingsView::addToGnome()
{
    // Reads the bindings afresh instead of using the text shown, so the chosen syntax has no
    // effect here. Success also covers the case where a binding was skipped because its key has no
    // name.
    const Result<void> added = GnomeKeybindings::add(CompositorBindings::current());
    if (added) {
        m_gnomeNote->setText(tr("Added. GNOME Settings lists them under Keyboard > Custom Shortcuts."));
    } else {
        Log::write(u"adding the GNOME shortcuts failed: " + added.error().text);
        m_gnomeNote->setText(tr("GNOME's shortcuts could not be changed: %1").arg(added.error().text));
    }
    m_gnomeNote->show();
}
