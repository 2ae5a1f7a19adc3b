/*
 * Builds the general settings page and fills its controls from the preferences and the state of
 * the system. Data runs in two separate directions: a user's action goes to the model through
 * signals that setting a control from code does not fire, and refresh() sets the controls from
 * what is stored, so showing a value never writes it back. refresh() also decides which notes and
 * buttons are visible. The page does not subscribe to changes itself, so a change made elsewhere
 * shows only after refresh() is called.
 */
#include "GeneralTab.h"

#include "CompositorBindingsView.h"
#include "SettingsForm.h"
#include "SettingsModel.h"
#include "ShortcutRow.h"
#include "core/Prefs.h"
#include "paste/Paster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// A label at the start of a line and the control it names (a screen reader says the label
// for the control) at the end; more may follow.
QHBoxLayout *labelledLine(QVBoxLayout &section, const QString &label, QWidget *control = nullptr)
{
    auto *line = new QHBoxLayout;
    auto *name = new QLabel(label);
    line->addWidget(name);
    line->addStretch(1);
    if (control) {
        name->setBuddy(control);
        line->addWidget(control);
    }
    // Returned so that a caller can append more widgets after the stretch, as the paste permission
    // line does with its label and button.
    section.addLayout(line);
    return line;
}

} // namespace

// The controls missing from this initialiser list, from m_compositorBindings to the language model
// fields and notes, are created in the body. Their pointers hold no usable value before that,
// which is why refresh() runs only as the last step.
GeneralTab::GeneralTab(SettingsModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_quick(new QComboBox)
    , m_quickNote(SettingsForm::note(QString()))
    , m_pasteAllowed(new QLabel(tr("Allowed")))
    , m_allowPasting(new QPushButton(tr("Allow Pasting...")))
    , m_pasteNote(SettingsForm::note(tr("Snipwell needs an X display with the XTEST extension to paste into the app "
                                        "you were in.")))
    , m_hover(new QCheckBox(tr("Open the island on hover")))
    , m_withoutNotch(new QCheckBox(tr("Also on screens without a notch")))
    , m_takesKeyboard(new QCheckBox(tr("Type in the island after hovering 1 second")))
    , m_launch(new QCheckBox(tr("Launch at login")))
    , m_loginNote(SettingsForm::note(tr("The autostart entry starts a Snipwell that is no longer there. Turn this "
                                        "on to start this one.")))
    , m_loginError(SettingsForm::errorNote())
    , m_screenshots(new QCheckBox(tr("Save screenshots to Snipwell")))
    , m_plainText(new QCheckBox(tr("Always paste as plain text")))
{
    // Built one section under the other, in reading order; laid out by m_sections.
    auto *tab = new QVBoxLayout;
    tab->setContentsMargins(8, 4, 8, 4);
    tab->setSpacing(6);

    QVBoxLayout *shortcuts = SettingsForm::section(*tab, tr("Shortcuts"));
    // The rows are also kept in m_rows, because each has a refresh() of its own that the page's
    // refresh() must call.
    for (GlobalShortcut shortcut : GlobalShortcuts::all()) {
        auto *row = new ShortcutRow(shortcut, m_model);
        m_rows.push_back(row);
        shortcuts->addWidget(row);
    }
    // The choice is stored as item data and read back from there, so the order of the entries can
    // change without changing what a pick means.
    for (QuickPasteModifiers choice : QuickPaste::choices())
        m_quick->addItem(QuickPaste::label(choice), QVariant::fromValue(static_cast<int>(choice)));
    m_quick->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    labelledLine(*shortcuts, tr("Quick paste 1 to 5"), m_quick);
    shortcuts->addWidget(m_quickNote);
    m_compositorBindings = new CompositorBindingsView;
    shortcuts->addWidget(m_compositorBindings);
    connect(m_quick, &QComboBox::activated, this, [this](int index) {
        m_model.chooseQuickPaste(static_cast<QuickPasteModifiers>(m_quick->itemData(index).toInt()));
    });

    QVBoxLayout *pasting = SettingsForm::section(*tab, tr("Pasting"));
    QHBoxLayout *permission = labelledLine(*pasting, tr("Paste permission"));
    permission->addWidget(m_pasteAllowed);
    permission->addWidget(m_allowPasting);
    pasting->addWidget(m_pasteNote);
    pasting->addWidget(m_plainText);
    pasting->addWidget(SettingsForm::note(tr("Shift+Return or Shift+click pastes the other way: as plain text, or "
                                             "with its formatting when this is on.")));
    m_plainText->setAccessibleName(tr("Always paste as plain text"));
    // clicked reports the user's clicks only. With toggled, the setChecked() calls in refresh()
    // would come back here as changes.
    connect(m_plainText, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setFlag(PrefKey::pasteAsPlainText, on); });
    connect(m_allowPasting, &QPushButton::clicked, this, [this] {
        // The action is optional; when none is set the button does nothing.
        if (m_model.actions().requestPaste)
            m_model.actions().requestPaste();
    });

    QVBoxLayout *island = SettingsForm::section(*tab, tr("Island"));
    island->addWidget(m_hover);
    island->addWidget(m_withoutNotch);
    island->addWidget(m_takesKeyboard);
    island->addWidget(SettingsForm::note(tr("On a screen with a notch the island opens when you hover over it. Turn "
                                            "this off to open it only with its shortcut.")));
    // The action is looked up at the time of the click, so one that is set after the page was
    // built is still used. The same holds for the other switches that pass an action.
    connect(m_hover, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setFlag(PrefKey::islandOpensOnHover, on, m_model.actions().hoverChanged); });
    connect(m_withoutNotch, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setFlag(PrefKey::hoverWithoutNotch, on, m_model.actions().hoverChanged); });
    connect(m_takesKeyboard, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setFlag(PrefKey::hoverTakesKeyboard, on); });

    QVBoxLayout *startup = SettingsForm::section(*tab, tr("Startup"));
    startup->addWidget(m_launch);
    startup->addWidget(m_loginNote);
    startup->addWidget(m_loginError);
    // The click has already flipped the box. What it shows after the next refresh() is the login
    // status the model reports, which can differ from what was asked.
    connect(m_launch, &QCheckBox::clicked, this, [this](bool on) { m_model.setLaunchAtLogin(on); });

    QVBoxLayout *clips = SettingsForm::section(*tab, tr("Clips"));
    clips->addWidget(m_screenshots);
    // Titles: the switch while a model answers; the endpoint always, so it can be put right.
    m_titles = new QCheckBox(tr("Titles and search terms with a local language model"));
    m_titlesNote = SettingsForm::note(tr("Done on this computer only. Nothing is sent anywhere."));
    clips->addWidget(m_titles);
    clips->addWidget(m_titlesNote);
    auto *endpoint = new QFormLayout;
    m_modelAddress = new QLineEdit;
    m_modelAddress->setObjectName(u"languageModelURL"_qs);
    m_modelName = new QLineEdit;
    m_modelName->setObjectName(u"languageModelName"_qs);
    m_modelName->setPlaceholderText(tr("the first one it lists"));
    endpoint->addRow(tr("Language model address"), m_modelAddress);
    endpoint->addRow(tr("Model"), m_modelName);
    clips->addLayout(endpoint);
    m_modelState = SettingsForm::note(tr("No language model answers at this address now."));
    m_modelNote = SettingsForm::errorNote();
    clips->addWidget(m_modelState);
    clips->addWidget(m_modelNote);
    connect(m_titles, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setFlag(PrefKey::appleIntelligence, on, m_model.actions().appleIntelligenceChanged); });
    // A saved field counts as not being edited, so that Esc closes the window again.
    connect(m_modelAddress, &QLineEdit::editingFinished, this, [this] {
        m_modelAddress->setModified(false);
        // editingFinished also comes when the field merely loses focus, so a value that has not
        // changed is not written again. The text is trimmed only for this comparison; the model
        // receives it as typed.
        if (m_modelAddress->text().trimmed() != Prefs::languageModelURL())
            m_model.setLanguageModelAddress(m_modelAddress->text());
    });
    connect(m_modelName, &QLineEdit::editingFinished, this, [this] {
        m_modelName->setModified(false);
        // Clearing the field counts as a change when a name was saved, and the empty text is
        // passed on like any other.
        if (m_modelName->text().trimmed() != Prefs::languageModelName())
            m_model.setLanguageModelName(m_modelName->text());
    });
    connect(m_screenshots, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setFlag(PrefKey::saveScreenshots, on, m_model.actions().screenshotsChanged); });

    // Shortcuts and pasting; the island, startup and clips.
    m_sections = std::make_unique<SettingsForm::Sections>(*this, tab, 2);
    refresh();
}

// Defined here because unique_ptr needs the complete Sections class to delete it, and the header
// only declares that class.
GeneralTab::~GeneralTab() = default;

void GeneralTab::refresh()
{
    for (ShortcutRow *row : m_rows)
        row->refresh();

    {
        // Blocked so that moving the index sends no change signal. findData() gives -1 for a value
        // the list does not offer, which leaves the picker without a selection.
        const QSignalBlocker blocker(m_quick);
        m_quick->setCurrentIndex(m_quick->findData(static_cast<int>(Prefs::quickPasteModifiers())));
    }
    // One label serves for both texts: an empty note from the model means nothing was refused, and
    // the usual hint is shown without the warning look.
    const QString refusal = m_model.quickNote();
    SettingsForm::setWarning(m_quickNote, !refusal.isEmpty());
    m_quickNote->setText(refusal.isEmpty() ? tr("Hold these with 1 to 5 to paste one of your last five clips.")
                                           : refusal);
    m_compositorBindings->refresh();

    // Asked again on each refresh, since the permission is not a stored preference. Either the
    // "Allowed" label shows, or the button together with its note.
    const bool canPaste = Paster::hasPermission();
    m_pasteAllowed->setVisible(canPaste);
    m_allowPasting->setVisible(!canPaste);
    m_pasteNote->setVisible(!canPaste);
    m_plainText->setChecked(Prefs::pasteAsPlainText());

    const bool hover = Prefs::islandOpensOnHover();
    m_hover->setChecked(hover);
    m_withoutNotch->setChecked(Prefs::hoverWithoutNotch());
    // With hover off, the two options that depend on it are greyed out but still show their saved
    // values, so turning hover on again brings them back unchanged.
    m_withoutNotch->setEnabled(hover);
    m_takesKeyboard->setChecked(Prefs::hoverTakesKeyboard());
    m_takesKeyboard->setEnabled(hover);

    using Status = platform::LoginItem::Status;
    const Status status = m_model.loginStatus();
    // An item that still waits for approval shows as on. notFound shows as off, together with the
    // note that asks the user to turn it on again.
    m_launch->setChecked(status == Status::enabled || status == Status::requiresApproval);
    m_loginNote->setVisible(status == Status::notFound);
    const auto error = m_model.loginError();
    // The text is emptied along with hiding the label, so no old message is left in it.
    m_loginError->setText(error.value_or(QString()));
    m_loginError->setVisible(error.has_value());

    m_screenshots->setChecked(Prefs::saveScreenshots());

    // The switch and its note change places with the "no model answers" note. The switch is set
    // even while hidden, so it is right as soon as a model answers.
    const bool available = m_model.languageModelAvailable();
    m_titles->setVisible(available);
    m_titlesNote->setVisible(available);
    m_titles->setChecked(Prefs::appleIntelligence());
    m_modelState->setVisible(!available);
    // A field being typed in keeps what the user typed.
    if (!m_modelAddress->hasFocus())
        m_modelAddress->setText(Prefs::languageModelURL());
    // A field with the focus is skipped here and catches up at the first refresh after it loses
    // the focus.
    if (!m_modelName->hasFocus())
        m_modelName->setText(Prefs::languageModelName());
    // An empty note means there is nothing to report and hides the label.
    m_modelNote->setText(m_model.languageModelNote());
    m_modelNote->setVisible(!m_model.languageModelNote().isEmpty());
}
