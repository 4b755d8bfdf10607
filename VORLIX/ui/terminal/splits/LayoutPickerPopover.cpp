#include "ui/terminal/splits/LayoutPickerPopover.h"

#include <QtCore/QPointer>
#include <QtWidgets/QVBoxLayout>

#include "terminal/splits/SplitLayoutPresetStore.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/TerminalViewContainer.h"
#include "ui/terminal/splits/LayoutPickerView.h"

namespace vorlix::ui {
namespace {

// Where the popup hangs from, in the content's coordinates.
constexpr QPoint picker_anchor(20, 24);

struct OpenPicker {
  QPointer<QWidget> popup;
  QPointer<LayoutPickerView> view;
  std::weak_ptr<TerminalController> controller;
};

OpenPicker& openPicker() {
  static OpenPicker open;
  return open;
}

}  // namespace

void installLayoutPickerAction() {
  ControllerActions::add("showLayoutPicker:", [](TerminalController& controller) { toggleLayoutPicker(controller); });
}

void toggleLayoutPicker(TerminalController& controller) {
  OpenPicker& open = openPicker();
  if (open.popup != nullptr && open.popup->isVisible() && open.controller.lock().get() == &controller) {
    open.popup->close();
    return;
  }
  auto* const page = dynamic_cast<TabPage*>(controller.window());
  QWidget* const content = page != nullptr ? page->content() : nullptr;
  if (content == nullptr) return;
  auto* const popup = new QWidget(content, Qt::Popup);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  auto* const column = new QVBoxLayout(popup);
  column->setContentsMargins(0, 0, 0, 0);
  const auto self = std::static_pointer_cast<TerminalController>(controller.shared_from_this());
  auto* const view = new LayoutPickerView(
      self, [popup = QPointer<QWidget>(popup)] {
        if (popup != nullptr) popup->close();
      },
      SplitLayoutPresetStore::shared(), {});
  column->addWidget(view);
  // Under a one-point anchor, so the popup opens below it.
  popup->move(content->mapToGlobal(picker_anchor + QPoint(0, 1)));
  open = {popup, view, self};
  popup->show();
}

LayoutPickerView* openLayoutPicker() {
  const OpenPicker& open = openPicker();
  if (open.popup == nullptr || !open.popup->isVisible()) return nullptr;
  return open.view.data();
}

}  // namespace vorlix::ui
