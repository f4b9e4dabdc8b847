/*
 * Turns a network the user picked into one of their looks. A dialog collects the title and kind, a
 * background job passes them to addUserLook, and the outcome returns to the main thread as a
 * callback or an alert. The call that opens the dialog returns at once, so everything later works
 * on values captured by the lambdas, not on the caller's variables.
 */
#include "editor/own_look_import.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>

#include "engine/user_look.h"
#include "engine/user_look_store.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/message_dialog.h"

namespace drawlume {

namespace {

// The question of a new look's title and kind.
class OwnLookQuestion : public QDialog {
 public:
  OwnLookQuestion(QWidget* parent, const QString& suggestedTitle) : QDialog(parent) {
    setObjectName(QStringLiteral("OwnLookQuestion"));
    setWindowTitle(QCoreApplication::translate("OwnLookImport", "Add a look of your own"));
    title_ = new QLineEdit(suggestedTitle, this);
    title_->setObjectName(QStringLiteral("ownLookTitle"));
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("ownLookKind"));
    // The order of the two entries matters: kind() reads index 0 as Sketch and any other as Color.
    // Index 1 is preselected below, so an untouched dialog gives Color.
    kind_->addItem(QCoreApplication::translate("OwnLookImport", "Sketch"));
    kind_->addItem(QCoreApplication::translate("OwnLookImport", "Colour"));
    kind_->setCurrentIndex(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(QCoreApplication::translate("OwnLookImport", "Title"), title_);
    form->addRow(QCoreApplication::translate("OwnLookImport", "Kind"), kind_);
    form->addRow(buttons);
  }

  QString title() const { return title_->text().trimmed(); }
  UserLookKind kind() const {
    return kind_->currentIndex() == 0 ? UserLookKind::Sketch : UserLookKind::Color;
  }

 private:
  // Both fields are children of the dialog, which deletes them with itself.
  QLineEdit* title_;
  QComboBox* kind_;
};

}  // namespace

bool isOwnLookSource(const QString& path) {
  return !path.isEmpty() && isUserLookEntry(std::filesystem::path(path.toStdString()));
}

void importOwnLook(QWidget* parent, const std::filesystem::path& source,
                   const std::filesystem::path& folder,
                   std::function<void(const std::string& name)> added) {
  // The file name without its extension becomes the proposed title: "ink_wash.onnx" gives
  // "ink_wash", then "ink wash".
  QString suggested = QString::fromStdString(source.stem().string());
  suggested.replace(QLatin1Char('_'), QLatin1Char(' '));
  auto* question = new OwnLookQuestion(parent, suggested);
  question->setAttribute(Qt::WA_DeleteOnClose);
  question->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
  // Only accepted is connected, so Cancel just closes the dialog and starts no job. The presenter
  // is held by a QPointer because the parent may be destroyed while the job runs.
  QObject::connect(question, &QDialog::accepted, question,
                   [question, presenter = QPointer(parent), source, folder, added] {
                     // Both values are read here, while the dialog still exists. It deletes itself
                     // on closing, so the background job must not touch it.
                     const std::string title = question->title().toStdString();
                     const UserLookKind kind = question->kind();
                     ui::runInBackground([presenter, source, folder, added, title, kind] {
                       auto look = addUserLook(source, title, kind, folder);
                       ui::runOnMain([presenter, added, look = std::move(look)] {
                         // The callback runs even when the parent has gone in the meantime, so it
                         // has to guard whatever it captured itself.
                         if (look) {
                           added(look->name);
                         } else {
                           const QString reason = QString::fromStdString(look.error());
                           ui::showAlert(presenter, QCoreApplication::translate(
                                                        "OwnLookImport",
                                                        "This network cannot be used as a look: %1")
                                                        .arg(reason));
                         }
                       });
                     });
                   });
  question->open();
}

}  // namespace drawlume
