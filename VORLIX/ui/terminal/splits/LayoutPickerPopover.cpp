/*
 * Opens the layout picker in a Qt popup that is deleted when closed, and remembers the picker
 * opened last. The popup owns the picker; the returned handle and lastPicker() hold only
 * QPointers, which turn null with the deletion, so both can be asked afterwards.
 */
#include "ui/terminal/splits/LayoutPickerPopover.h"

#include <QtCore/QPointer>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include "terminal/splits/SplitLayoutPresetStore.h"
#include "ui/terminal/splits/LayoutPickerView.h"

namespace vorlix::ui {
namespace {

QPointer<LayoutPickerView>& lastPicker() {
  static QPointer<LayoutPickerView> picker;
  return picker;
}

// Destroying this handle does not close the popup.
class LayoutPickerPopup final : public WindowPopover {
 public:
  explicit LayoutPickerPopup(QWidget* popup) : popup_(popup) {}
  // A closed popup is deleted a little later, so it can still exist while no longer visible.
  bool isShown() const override { return popup_ != nullptr && popup_->isVisible(); }
  void close() override {
    if (popup_ != nullptr) popup_->close();
  }

 private:
  QPointer<QWidget> popup_;
};

}  // namespace

std::unique_ptr<WindowPopover> showLayoutPickerPopup(QWidget& content, std::weak_ptr<TerminalController> controller,
                                                     std::function<void()> dismiss, Point anchor) {
  auto* const popup = new QWidget(&content, Qt::Popup);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  auto* const column = new QVBoxLayout(popup);
  column->setContentsMargins(0, 0, 0, 0);
  auto* const view =
      new LayoutPickerView(std::move(controller), std::move(dismiss), SplitLayoutPresetStore::shared(), {});
  column->addWidget(view);
  // Under a one-point anchor, so the popup opens below it.
  const QPoint under(static_cast<int>(anchor.x), static_cast<int>(anchor.y) + 1);
  // A popup is placed in screen coordinates, hence the mapping: an anchor at (120.6, 30.2) becomes
  // (120, 31) in the content first.
  popup->move(content.mapToGlobal(under));
  lastPicker() = view;
  popup->show();
  return std::make_unique<LayoutPickerPopup>(popup);
}

LayoutPickerView* openLayoutPicker() {
  LayoutPickerView* const view = lastPicker().data();
  return view != nullptr && view->window()->isVisible() ? view : nullptr;
}

}  // namespace vorlix::ui
