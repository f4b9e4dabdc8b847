#pragma once

#include <QLocale>

namespace drawlume {

// Puts the texts of the user's language in place for the whole application: Drawlume's own
// (compiled in from resources/translations) and the toolkit's (dialog buttons, the file dialog).
// The language is the locale's: LANGUAGE, then LC_ALL, LC_MESSAGES and LANG. English, or a
// language without a translation, leaves the texts as they are written.
void installTranslations(const QLocale& locale = QLocale());

}  // namespace drawlume
