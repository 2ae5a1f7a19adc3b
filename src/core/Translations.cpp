#include "Translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const QString english = QStringLiteral("en");

QString ownFile(const QString &language)
{
    return u":/i18n/snipwell_" + language + u".qm";
}

void installFrom(const QString &file)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(file))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

QString Translations::chosenLanguage(const QStringList &preferred)
{
    for (QString language : preferred) {
        language.replace(u'-', u'_');
        // A user who puts English before German gets the code's own texts.
        if (language == u"C" || language == u"POSIX" || language.section(u'_', 0, 0) == english)
            return english;
        // "de_AT" falls back to "de" as gettext does.
        for (const QString &candidate : {language, language.section(u'_', 0, 0)}) {
            if (QFileInfo::exists(ownFile(candidate)))
                return candidate;
        }
    }
    return english;
}

QString Translations::install(const QStringList &preferred)
{
    const QString language = chosenLanguage(preferred);
    installFrom(ownFile(language));
    // Qt's own translations are a separate package (qt6-translations-l10n); without it Qt's
    // few texts stay English.
    if (language != english)
        installFrom(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_" + language + u".qm");
    return language;
}

QString Translations::installForUser()
{
    return install(QLocale::system().uiLanguages());
}
