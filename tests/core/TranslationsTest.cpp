#include "core/Translations.h"

#include "TestEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

QString stashed(int count)
{
    return QCoreApplication::translate("StatusMenu", "%n clip(s) stashed", nullptr, count);
}

} // namespace

// Guards against: German users on "de_AT" or "de-DE" getting English, English users who also
// list German getting German, and a language without a translation hiding the next one.
TEST(TranslationsTest, choosesTheFirstLanguageWithTexts)
{
    const struct {
        const char *name;
        QStringList preferred;
        QString chosen;
    } cases[] = {
        {"german_region_falls_back", {u"de_AT"_qs}, u"de"_qs},
        {"bcp47_form", {u"de-DE"_qs, u"en-US"_qs}, u"de"_qs},
        {"english_first_wins", {u"en_GB"_qs, u"de"_qs}, u"en"_qs},
        {"untranslated_skipped", {u"fr_FR"_qs, u"de_DE"_qs}, u"de"_qs},
        {"only_untranslated", {u"fr"_qs}, u"en"_qs},
        {"c_locale", {u"C"_qs}, u"en"_qs},
        {"nothing_preferred", {}, u"en"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Translations::chosenLanguage(c.preferred), c.chosen) << c.name;
}

// Guards against: plural forms left empty or wrong in a shipped translation ("1 clips",
// "3 Eintrag"), and a translation the loader does not install.
TEST(TranslationsTest, pluralFormsFollowTheLanguage)
{
    const struct {
        const char *language;
        int count;
        QString stashed;
        QString ago;
    } cases[] = {
        {"en_US", 1, u"1 clip stashed"_qs, u"1 minute ago"_qs},
        {"en_US", 3, u"3 clips stashed"_qs, u"3 minutes ago"_qs},
        {"de_DE", 1, u"1 Eintrag in der Ablage"_qs, u"vor 1 Minute"_qs},
        {"de_DE", 3, u"3 Einträge in der Ablage"_qs, u"vor 3 Minuten"_qs},
    };
    for (const auto &c : cases) {
        const LanguageGuard language(QString::fromLatin1(c.language));
        EXPECT_EQ(stashed(c.count), c.stashed) << c.language;
        EXPECT_EQ(QCoreApplication::translate("RelativeTime", "%n minute(s) ago", nullptr, c.count), c.ago)
            << c.language;
    }
}
