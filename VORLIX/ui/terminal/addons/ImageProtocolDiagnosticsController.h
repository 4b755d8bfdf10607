#pragma once

// The one "Inline Image Protocol Diagnostics" window: 520 × 360, titled,
// closable and minimisable but not resizable, centred on its screen.
// Showing it again brings the open window forward. The controller keeps
// itself alive while its window is open and is found through `current`
// until the window closes. Main thread.

#include <memory>

#include "ui/terminal/addons/ImageProtocolDiagnosticsView.h"

namespace vorlix::ui {

class ClosingWindow;

class ImageProtocolDiagnosticsController {
 public:
  static constexpr int width = 520;
  static constexpr int height = 360;
  static constexpr std::string_view title = "Inline Image Protocol Diagnostics";

  static void show();
  // The controller of the open window, or none.
  static std::shared_ptr<ImageProtocolDiagnosticsController> current();

  // The window over the shared preference, not shown yet; a row's test goes
  // to `send`.
  explicit ImageProtocolDiagnosticsController(
      ImageProtocolDiagnosticsView::Send send = [](ImagePreviewParity::Kind kind) { ImagePreviewParity::sendTest(kind); });
  ~ImageProtocolDiagnosticsController();
  ImageProtocolDiagnosticsController(const ImageProtocolDiagnosticsController&) = delete;
  ImageProtocolDiagnosticsController& operator=(const ImageProtocolDiagnosticsController&) = delete;

  QWidget& window() const;
  ImageProtocolDiagnosticsView& view() const { return *view_; }

 private:

  void windowWillClose();

  std::unique_ptr<ClosingWindow> window_;
  ImageProtocolDiagnosticsView* view_ = nullptr;
  // Held from the show until the window closes.
  std::shared_ptr<ImageProtocolDiagnosticsController> self_;
};

}  // namespace vorlix::ui
