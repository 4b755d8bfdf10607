#pragma once

// The content of the image-protocol diagnostics window: a header saying
// how to read it, the inline-image preview switch, and one row per image
// protocol with its support, how it is detected and a "Send test" button.

#include <array>
#include <functional>
#include <string_view>

#include <QtWidgets/QWidget>

#include "terminal/addons/ImagePreviewParity.h"

class QPushButton;

namespace vorlix {
class InlineImagePreviewPreference;
}

namespace vorlix::ui {

class InlineImagePreviewToggleRow;

class ImageProtocolDiagnosticsView final : public QWidget {
 public:
  using Send = std::function<void(ImagePreviewParity::Kind)>;

  static constexpr std::string_view headline = "Inline image protocol parity";
  static constexpr std::string_view explanation =
      "Use \"Send test\" to type a minimal demo payload into the focused terminal. If the image renders, that "
      "protocol works; if you see raw escape codes, it doesn't.";

  // `send` runs for a row's "Send test".
  ImageProtocolDiagnosticsView(InlineImagePreviewPreference& pref, Send send, QWidget* parent = nullptr);

  InlineImagePreviewToggleRow& toggleRow() const { return *toggle_row_; }
  QPushButton& sendButton(ImagePreviewParity::Kind kind) const;

 private:
  InlineImagePreviewToggleRow* toggle_row_ = nullptr;
  std::array<QPushButton*, ImagePreviewParity::allKinds.size()> send_buttons_{};
};

}  // namespace vorlix::ui
