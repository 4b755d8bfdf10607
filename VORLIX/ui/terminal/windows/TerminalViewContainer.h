#pragma once

// What a terminal window holds as its content: the root view, and the
// least size the window opens at.

#include <QtWidgets/QWidget>
#include <optional>

#include "base/Geometry.h"
#include "base/Rgba.h"
#include "terminal/windows/TerminalWindowView.h"

namespace vorlix {
class Config;
}

namespace vorlix::ui {

class TerminalView;

class TerminalViewContainer final : public QWidget {
 public:
  explicit TerminalViewContainer(const TerminalContent& content, QWidget* parent = nullptr);

  TerminalView& terminalView() const { return *terminal_view_; }

  // The size the first pane asked for; the content asks for no less.
  const std::optional<Size>& initialContentSize() const { return initial_content_size_; }
  void setInitialContentSize(std::optional<Size> size);

  // The root view's own size, or the initial one whole when the root view
  // falls short of it either way; none while neither is known.
  std::optional<Size> intrinsicContentSize() const;
  QSize sizeHint() const override;

  // A window's configuration was applied. The desktop has no glass
  // material, so every configuration asks for none and nothing changes.
  void configDidChange(const Config& config, const std::optional<Rgba>& preferredBackgroundColor);

 private:
  TerminalView* terminal_view_;
  std::optional<Size> initial_content_size_;
};

}  // namespace vorlix::ui
