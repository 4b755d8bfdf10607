/*
 * Gives the test control a function that reads the image diagnostics window's live widgets into
 * JSON. It keeps no state between calls: each one asks for the current controller anew and holds
 * it by shared pointer while it reads through the view's references.
 */
#include "ui/app/ImageDiagnosticsReadout.h"

#include <cmath>
#include <memory>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "ui/app/TestControl.h"
#include "ui/terminal/addons/ImageProtocolDiagnosticsController.h"
#include "ui/terminal/addons/InlineImagePreviewToggleRow.h"

namespace vorlix::ui {
namespace {

// Qt's global points are in logical pixels, so both coordinates are scaled by the widget's ratio
// and rounded: a middle at (101, 50) with ratio 1.5 gives 152 and 75.
Json middleOnScreen(const QWidget& widget) {
  const QPoint middle = widget.mapToGlobal(widget.rect().center());
  const double ratio = widget.devicePixelRatioF();
  return {std::lround(middle.x() * ratio), std::lround(middle.y() * ratio)};
}

Json diagnosticsWindow() {
  const std::shared_ptr<ImageProtocolDiagnosticsController> controller = ImageProtocolDiagnosticsController::current();
  // A controller whose window is hidden counts as closed.
  if (controller == nullptr || !controller->window().isVisible()) return nullptr;
  const ImageProtocolDiagnosticsView& view = controller->view();
  const InlineImagePreviewToggleRow& toggle = view.toggleRow();
  Json rows = Json::array();
  for (const ImagePreviewParity::Kind kind : ImagePreviewParity::allKinds) {
    rows.push_back({{"title", std::string(ImagePreviewParity::row(kind).rawValue)},
                    {"send", middleOnScreen(view.sendButton(kind))}});
  }
  return {{"title", controller->window().windowTitle().toStdString()},
          {"switch",
           {{"on", toggle.toggle().isChecked()},
            {"status", toggle.status().text().toStdString()},
            {"at", middleOnScreen(toggle.toggle())}}},
          {"rows", std::move(rows)}};
}

}  // namespace

void addImageDiagnosticsReadout() { TestControl::addStateProvider("imageProtocolDiagnostics", diagnosticsWindow); }

}  // namespace vorlix::ui
