#pragma once

#include <QLocale>

namespace drawlume {

// Puts the texts of the user's language in place for the whole application: Drawlume's own
// (compiled in from resources/translations) and the toolkit's (dialog buttons, the file dialog).
// The language is the first of the locale's languages (LANGUAGE, a list in order of preference,
// then LC_ALL, LC_MESSAGES and LANG) that Drawlume has a translation for; English before it, or no
// such language, leaves the texts as they are written.
void installTranslations(const QLocale& locale = QLocale::system());

}  // namespace drawlume
