#pragma once

#include <vector>

#include <QString>

namespace drawlume {

// One picture the application shows, with where it comes from and under which licence.
struct PictureCredit {
  QString file;
  QString subject;
  QString source;
  QString licence;
};

// The rows of the sample pictures' licence table (a Markdown table with the columns file, subject,
// source, licence); markup such as backticks is removed. Rows with too few cells are skipped.
std::vector<PictureCredit> parseCreditTable(const QString& markdown);

// The credits alert's message, from the licence table compiled into the application.
QString imageCreditsText();
// The same from a table given as text.
QString imageCreditsText(const std::vector<PictureCredit>& credits);

}  // namespace drawlume
