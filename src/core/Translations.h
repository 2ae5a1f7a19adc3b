#pragma once

#include <QString>
#include <QStringList>

// The texts a user reads, in the user's language: Snipwell's own (built into the program)
// and Qt's (its dialogs' buttons, the context menus of text fields). English is the language
// of the code; its translation holds only the plural forms ("1 clip", "2 clips").
namespace Translations {

// The language to show for the user's preferred ones, most wanted first ("de_DE", "en"): the
// first one Snipwell has texts for, "en" when English comes first or none is translated.
QString chosenLanguage(const QStringList &preferred);

// Installs the translators for the preferred languages on the running QCoreApplication.
// Returns the language chosen.
QString install(const QStringList &preferred);

// The user's languages: QLocale::system().uiLanguages() (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
QString installForUser();

} // namespace Translations
