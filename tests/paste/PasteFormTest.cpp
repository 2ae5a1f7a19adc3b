/*
 * Checks the choice between a clip's formatted and plain form in two steps: a table of the stored
 * setting against the Shift flag, then whole clips compared before and after conversion. The
 * setting lives in shared preferences, so its key is removed again once the table is done.
 */
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "paste/PasteForm.h"

#include <gtest/gtest.h>

// Guards against: Shift not turning the setting around, a plain paste that still offers the
// HTML or RTF, and a plain paste that changes anything else about the clip.
TEST(PasteForm, theSettingChoosesTheFormAndShiftTurnsItAround)
{
    const struct {
        const char *name;
        // An empty value removes the key, so the default is tested apart from a stored false.
        std::optional<bool> setting; // none: never set
        bool otherForm;
        bool plain;
    } cases[] = {
        {"unset: formatted", {}, false, false},
        {"unset with shift: plain", {}, true, true},
        {"off: formatted", false, false, false},
        {"on: plain", true, false, true},
        {"on with shift: formatted", true, true, false},
    };
    for (const auto &c : cases) {
        if (c.setting)
            Prefs::setValue(PrefKey::pasteAsPlainText, *c.setting);
        else
            Defaults::shared().remove(PrefKey::pasteAsPlainText);
        // The result is the exclusive or of both flags: on with Shift is true and true, which
        // gives false.
        EXPECT_EQ(PasteForm::plainText(c.otherForm), c.plain) << c.name;
    }
    Defaults::shared().remove(PrefKey::pasteAsPlainText);

    Clip formatted = Clip::make(Clip::Kind::text, u"bold words"_qs, QByteArray("{\\rtf1 bold}"), std::nullopt,
                                std::nullopt, u"org.example.Browser"_qs, u"Browser"_qs, false,
                                QDateTime::currentDateTimeUtc());
    formatted.html = u"<b>bold</b> words"_qs;
    EXPECT_EQ(PasteForm::forPaste(formatted, false), formatted);
    // Starting from a copy means the comparison also fails if the conversion touches another
    // compared field.
    Clip plain = formatted;
    plain.rtf.reset();
    plain.html.reset();
    EXPECT_EQ(PasteForm::forPaste(formatted, true), plain);

    const Clip files = Clip::make(Clip::Kind::files, u"/tmp/a"_qs, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(PasteForm::forPaste(files, true), files) << "only text has forms to drop";
}
