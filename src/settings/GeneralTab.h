/*
 * Declares the settings page and gives other code access to its controls through plain getters.
 * The page keeps no copy of the preferences: the controls are filled by refresh(), and changes
 * leave through the model it refers to. Of its members only the Sections object is owned through a
 * smart pointer; the widgets are plain pointers that this class does not delete itself.
 */
#pragma once

#include <QWidget>

#include <memory>
#include <vector>

class CompositorBindingsView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace SettingsForm {
class Sections;
}
class SettingsModel;
class ShortcutRow;

// The shortcuts, pasting, the island, starting at login and screenshots. Every control
// shows the preference read in refresh() and writes through the model.
class GeneralTab : public QWidget {
    Q_OBJECT
public:
    explicit GeneralTab(SettingsModel &model, QWidget *parent = nullptr);
    ~GeneralTab() override;

    // Replaces what the controls show with the current state, except in a language model field
    // that has the focus. To be called whenever something shown here may have changed elsewhere.
    void refresh();

    // Its sections in one column or two (see SettingsForm::Sections).
    SettingsForm::Sections &sections() const { return *m_sections; }

    // In the order of GlobalShortcuts::all().
    const std::vector<ShortcutRow *> &shortcutRows() const { return m_rows; }
    QComboBox *quickPastePicker() const { return m_quick; }
    QLabel *quickNote() const { return m_quickNote; }
    CompositorBindingsView *compositorBindings() const { return m_compositorBindings; }
    QCheckBox *hoverToggle() const { return m_hover; }
    QCheckBox *withoutNotchToggle() const { return m_withoutNotch; }
    QCheckBox *takesKeyboardToggle() const { return m_takesKeyboard; }
    QCheckBox *launchAtLoginToggle() const { return m_launch; }
    QLabel *loginError() const { return m_loginError; }
    QCheckBox *screenshotsToggle() const { return m_screenshots; }
    QCheckBox *titlesToggle() const { return m_titles; }
    QLineEdit *modelAddressField() const { return m_modelAddress; }
    QLineEdit *modelNameField() const { return m_modelName; }
    QLabel *modelNote() const { return m_modelNote; }
    QPushButton *allowPastingButton() const { return m_allowPasting; }
    QCheckBox *plainTextToggle() const { return m_plainText; }

private:
    // Held by reference and used by the signal handlers, so the model must outlive the page.
    SettingsModel &m_model;
    // Null until the end of the constructor; sections() dereferences it without a check.
    std::unique_ptr<SettingsForm::Sections> m_sections;
    std::vector<ShortcutRow *> m_rows;
    QComboBox *m_quick;
    // Holds either the usual hint or the model's reason for refusing a choice.
    QLabel *m_quickNote;
    CompositorBindingsView *m_compositorBindings;
    QLabel *m_pasteAllowed;
    QPushButton *m_allowPasting;
    QLabel *m_pasteNote;
    QCheckBox *m_hover;
    QCheckBox *m_withoutNotch;
    QCheckBox *m_takesKeyboard;
    QCheckBox *m_launch;
    QLabel *m_loginNote;
    QLabel *m_loginError;
    QCheckBox *m_screenshots;
    QCheckBox *m_plainText;
    QCheckBox *m_titles;
    QLabel *m_titlesNote;
    QLineEdit *m_modelAddress;
    QLineEdit *m_modelName;
    // Shown only while no language model answers; m_modelNote below carries the message the model
    // object supplies.
    QLabel *m_modelState;
    QLabel *m_modelNote;
};
