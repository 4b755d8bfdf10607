#include "ui/app/ModalReadout.h"

#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <algorithm>

#include "ui/app/DialogReadout.h"
#include "ui/app/QuitDialogAccessory.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {
namespace {

Json accessoryRows(const QWidget& dialog) {
  Json rows = Json::array();
  // The accessory has no meta-object of its own: findChild would take any widget for it.
  const auto* const accessory = dynamic_cast<const QuitDialogAccessory*>(
      dialog.findChild<const QWidget*>(QLatin1StringView(QuitDialogAccessory::objectNameOfView)));
  if (accessory == nullptr) return rows;
  for (const QuitDialogAccessory::Row& row : accessory->rows()) {
    rows.push_back(
        {{"id", row.id}, {"title", row.title}, {"count", row.count}, {"checked", row.checked}, {"badge", row.badge}});
  }
  return rows;
}

// The dialog's shown widgets of type W, as a reader meets them: top to
// bottom, then left to right.
template <class W>
QList<const W*> shownInReadingOrder(const QWidget& dialog) {
  QList<const W*> shown;
  for (const W* widget : dialog.findChildren<const W*>()) {
    if (widget->isVisibleTo(&dialog)) shown.push_back(widget);
  }
  const auto place = [&dialog](const W* widget) {
    const QPoint at = widget->mapTo(&dialog, QPoint(0, 0));
    return std::pair(at.y(), at.x());
  };
  std::ranges::stable_sort(shown, {}, place);
  return shown;
}

Json labelTexts(const QWidget& dialog) {
  Json texts = Json::array();
  for (const QLabel* label : shownInReadingOrder<QLabel>(dialog)) {
    if (!label->text().isEmpty()) texts.push_back(label->text().toStdString());
  }
  return texts;
}

// Text fields, check boxes and choices with what they hold. A combo box's
// or spin box's own line edit is part of it, not a field.
Json fields(const QWidget& dialog) {
  Json fields = Json::array();
  for (const QWidget* widget : shownInReadingOrder<QWidget>(dialog)) {
    if (const auto* const line = qobject_cast<const QLineEdit*>(widget)) {
      const QWidget* const owner = line->parentWidget();
      if (qobject_cast<const QComboBox*>(owner) != nullptr || qobject_cast<const QAbstractSpinBox*>(owner) != nullptr) {
        continue;
      }
      fields.push_back({{"kind", "text"},
                        {"text", line->text().toStdString()},
                        {"placeholder", line->placeholderText().toStdString()}});
    } else if (const auto* const check = qobject_cast<const QCheckBox*>(widget)) {
      fields.push_back({{"kind", "check"}, {"title", check->text().toStdString()}, {"checked", check->isChecked()}});
    } else if (const auto* const choice = qobject_cast<const QComboBox*>(widget)) {
      Json choices = Json::array();
      for (int index = 0; index < choice->count(); ++index) choices.push_back(choice->itemText(index).toStdString());
      fields.push_back(
          {{"kind", "choice"}, {"text", choice->currentText().toStdString()}, {"choices", std::move(choices)}});
    }
  }
  return fields;
}

// A dialog of our own making read as a message box: its first label the
// message, the next the informative text, its push buttons in their row.
Json dialogReadout(const QWidget& dialog, const Json& labels) {
  Json buttons = Json::array();
  for (const QPushButton* button : shownInReadingOrder<QPushButton>(dialog)) {
    buttons.push_back(button->text().toStdString());
  }
  return {{"message", labels.empty() ? "" : labels[0]},
          {"informative", labels.size() < 2 ? "" : labels[1]},
          {"buttons", std::move(buttons)}};
}

}  // namespace

Json modalReadout() {
  const QWidget* const dialog = QApplication::activeModalWidget();
  if (dialog == nullptr) return nullptr;
  Json readout = {{"title", dialog->windowTitle().toStdString()}};
  const Json labels = labelTexts(*dialog);
  if (const auto* const box = qobject_cast<const QMessageBox*>(dialog)) {
    readout.update(messageBoxReadout(*box));
  } else {
    readout.update(dialogReadout(*dialog, labels));
  }
  readout["labels"] = labels;
  readout["fields"] = fields(*dialog);
  readout["rows"] = accessoryRows(*dialog);
  return readout;
}

void addModalReadout() { TestControl::addStateProvider("modal", modalReadout); }

}  // namespace vorlix::ui
