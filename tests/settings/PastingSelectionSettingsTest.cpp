// The switches for plain-text paste (General) and for keeping mouse selections (Privacy), on
// Qt's offscreen platform, clicked as a user would and checked in the preferences.
#include "settings/GeneralTab.h"
#include "settings/PrivacyTab.h"
#include "settings/SettingsModel.h"
#include "core/Defaults.h"
#include "core/Prefs.h"

#include <QCheckBox>

#include <gtest/gtest.h>

// Guards against: a switch that writes another key than the one the app reads, shows what
// is not stored, or starts on.
TEST(PastingSelectionSettings, plainTextPasteAndSelectionSwitchesWriteTheirPreferences)
{
    Defaults::shared().remove(PrefKey::pasteAsPlainText);
    Defaults::shared().remove(PrefKey::keepSelections);
    SettingsModel model(SettingsActions(), nullptr, nullptr);
    GeneralTab general(model);
    PrivacyTab privacy(model);
    const struct {
        const char *name;
        QCheckBox *toggle;
        bool (*stored)();
        QString text;
    } cases[] = {
        {"plain text", general.plainTextToggle(), &Prefs::pasteAsPlainText, u"Always paste as plain text"_qs},
        {"selections", privacy.keepSelectionsToggle(), &Prefs::keepSelections,
         u"Also keep text you select with the mouse"_qs},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.toggle->text(), c.text) << c.name;
        EXPECT_FALSE(c.toggle->isChecked()) << c.name << ": off by default";
        c.toggle->click();
        EXPECT_TRUE(c.stored()) << c.name;
        c.toggle->click();
        EXPECT_FALSE(c.stored()) << c.name;
    }
    Prefs::setValue(PrefKey::pasteAsPlainText, true);
    Prefs::setValue(PrefKey::keepSelections, true);
    general.refresh();
    privacy.refresh();
    EXPECT_TRUE(general.plainTextToggle()->isChecked());
    EXPECT_TRUE(privacy.keepSelectionsToggle()->isChecked());
    Defaults::shared().remove(PrefKey::pasteAsPlainText);
    Defaults::shared().remove(PrefKey::keepSelections);
}
