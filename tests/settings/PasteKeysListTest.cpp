// The "App paste keys" list on Qt's offscreen platform: rows from the preferences, and each
// change a user makes there read back through the lookup the paste uses.
#include "settings/PasteKeysList.h"
#include "settings/SettingsModel.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "paste/PasteKeys.h"

#include "TestEnvironment.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::PasteChord;

class PasteKeysListTest : public ::testing::Test {
protected:
    void SetUp() override { Defaults::shared().remove(PrefKey::pasteKeys); }
    void TearDown() override { Defaults::shared().remove(PrefKey::pasteKeys); }

    SettingsModel m_model{SettingsActions{}, nullptr, nullptr};
};

} // namespace

// Guards against: a stored choice not shown (or shown with another key), and a value that
// names no key shown as a row the user cannot make sense of.
TEST_F(PasteKeysListTest, showsTheStoredChoices)
{
    Defaults::shared().setValue(PrefKey::pasteKeys,
                                QVariantMap{{u"XTerm"_qs, u"ctrl+shift+v"_qs}, {u"kitty"_qs, u"meta+v"_qs}});
    PasteKeysList list(m_model);
    ASSERT_NE(list.keyPicker(u"XTerm"_qs), nullptr);
    EXPECT_EQ(list.keyPicker(u"XTerm"_qs)->currentText(), u"Ctrl+Shift+V"_qs);
    EXPECT_EQ(list.keyPicker(u"kitty"_qs), nullptr);
}

// Guards against: a key picked in the list that the paste never uses, an added app whose row
// starts on a key other than the one it pastes with today, and a Remove that leaves the
// choice in force.
TEST_F(PasteKeysListTest, addPickAndRemoveReachThePaste)
{
    PasteKeysList list(m_model);
    list.add(u"debian-xterm"_qs);
    QComboBox *picker = list.keyPicker(u"debian-xterm"_qs);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentText(), u"Shift+Insert"_qs) << "a new row starts on the key used today";
    list.add(u"debian-xterm"_qs);
    EXPECT_EQ(PasteKeys::chosen().size(), 1) << "an app is listed once";

    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(picker->currentText(), u"Ctrl+Shift+V"_qs);
    EXPECT_EQ(PasteKeys::forApp(u"debian-xterm"_qs), PasteChord::ctrlShiftV);

    auto *remove = list.findChild<QPushButton *>(u"removePasteKey:debian-xterm"_qs);
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(PasteKeys::forApp(u"debian-xterm"_qs), PasteChord::shiftInsert) << "back to the usual key";
    EXPECT_EQ(list.keyPicker(u"debian-xterm"_qs), nullptr);
}
