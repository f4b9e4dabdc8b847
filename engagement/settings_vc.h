#pragma once

#include <vector>

#include <QString>
#include <QWidget>

#include "app/base_view_controller.h"

class QListWidget;
class QListWidgetItem;

namespace drawlume {

// The rows of the settings page, in the order shown.
enum class Sections {
  ShareApp,
  PrivacyPolicy,
  ImageCredits,
  RateUs,
  Reminders,
  PrivacySettings,
  CompanionApp
};

// A row's title.
QString sectionTitle(Sections section);

// The settings page: one single-tap action per row; the Reminders row is a switch that changes
// the answer to the reminder question. Privacy Settings is listed only when the
// consent service says privacy options are required, read once when the page is made.
class SettingsVC : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsVC(QWidget* parent = nullptr);

  const std::vector<Sections>& sections() const { return sections_; }
  QListWidget* tableView() const { return tableView_; }

  // Runs the action of the row in section `index`, then clears the selection.
  void didSelectSection(int index);

  void shareApp();
  void openPrivacyPolicy();
  void showImageCredits();
  void openWriteReviewPage();
  void openPrivacySettings();
  void openCompanionAppPage();
  // Turns reminders on or off; off removes the pending ones, the agent and its autostart entry.
  void setRemindersAllowed(bool allowed);
  bool remindersAllowed() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void reloadData();

  std::vector<Sections> sections_;
  QListWidget* tableView_;
};

// The settings page inside its container: a header with the large title "Settings" and a Cancel
// button that dismisses it (dismissSettings). Presented on the window's screen stack.
class SettingsContainer : public BaseViewController {
  Q_OBJECT

 public:
  explicit SettingsContainer(QWidget* parent = nullptr);

  SettingsVC* settings() const { return settings_; }
  void dismissSettings();

 private:
  SettingsVC* settings_;
};

}  // namespace drawlume
