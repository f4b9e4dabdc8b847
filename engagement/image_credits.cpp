/*
 * Turns a Markdown licence table, kept as an application resource, into a credits text for people
 * to read. Lines are split into cells, matched to columns through the table's header and collected
 * as credits, which are then listed one per line under a translated introduction.
 */
#include "engagement/image_credits.h"

#include <optional>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "platform/ui/named_resources.h"

namespace drawlume {

namespace {

// An empty list means that the line is no table row. One pipe at each end is dropped before
// splitting, so "| a.jpg | Cat |" gives "a.jpg" and "Cat" without empty cells at the edges.
QStringList tableCells(const QString& line) {
  QString row = line.trimmed();
  if (!row.startsWith(u'|')) return {};
  row.remove(0, 1);
  if (row.endsWith(u'|')) row.chop(1);
  QStringList cells = row.split(u'|');
  for (QString& cell : cells) cell = cell.remove(u'`').trimmed();
  return cells;
}

// Matches the line under a header, such as "|---|:--|". A row of blank cells passes too, having no
// character to refuse it, and is skipped likewise.
bool isRule(const QStringList& cells) {
  for (const QString& cell : cells) {
    for (const QChar c : cell) {
      if (c != u'-' && c != u':') return false;
    }
  }
  return !cells.isEmpty();
}

}  // namespace

std::vector<PictureCredit> parseCreditTable(const QString& markdown) {
  std::vector<PictureCredit> credits;
  std::optional<QStringList> header;
  for (const QString& line : markdown.split(u'\n')) {
    const QStringList cells = tableCells(line);
    if (cells.isEmpty()) {
      // Any line outside a table ends it, so the next row is read as a new header and tables with
      // different columns can follow one another.
      header.reset();
      continue;
    }
    if (!header) {
      header = cells;
      for (QString& name : *header) name = name.toLower();
      continue;
    }
    if (isRule(cells)) continue;
    // Columns are found by their lower-cased header names, so their order is free. A missing
    // column or a short row gives an empty string, and the check below then drops the row unless
    // only the subject is lacking.
    const auto cell = [&](const char* column) {
      const qsizetype at = header->indexOf(QLatin1String(column));
      return at >= 0 && at < cells.size() ? cells[at] : QString();
    };
    PictureCredit credit{cell("file"), cell("subject"), cell("source"), cell("licence")};
    if (credit.file.isEmpty() || credit.source.isEmpty() || credit.licence.isEmpty()) continue;
    credits.push_back(std::move(credit));
  }
  return credits;
}

QString imageCreditsText(const std::vector<PictureCredit>& credits) {
  QString text = QCoreApplication::translate(
      "ImageCredits",
      "The sample pictures and previews in this app are made by Drawlume's own looks from freely "
      "licensed photos and pictures, listed below with their sources and licences.");
  text += QStringLiteral("\n\n");
  text += QCoreApplication::translate(
      "ImageCredits",
      "We sincerely thank the photographers and projects who shared these images for everyone "
      "to use.");
  text += QStringLiteral("\n\n");
  QStringList lines;
  for (const PictureCredit& credit : credits) {
    const QString subject = credit.subject.isEmpty() ? credit.file : credit.subject;
    lines << QStringLiteral("%1: %2 (%3)").arg(subject, credit.source, credit.licence);
  }
  return text + lines.join(QStringLiteral(" \n"));
}

QString imageCreditsText() {
  QFile table(QStringLiteral(":/credits/LICENSES.md"));
  if (!table.open(QIODevice::ReadOnly)) {
    ui::missingApplicationResource(QStringLiteral("picture licence table :/credits/LICENSES.md"));
  }
  return imageCreditsText(parseCreditTable(QString::fromUtf8(table.readAll())));
}

}  // namespace drawlume
