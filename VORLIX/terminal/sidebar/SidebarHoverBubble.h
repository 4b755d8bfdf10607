#pragma once

// The one hover bubble of the application, as state: which row owns it, that
// row's frame on screen, which pointer events take it away, and where it
// stands beside its row. Screen coordinates have their origin at the bottom
// left of the primary screen and grow upward. Main thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "base/Geometry.h"
#include "base/UUID.h"
#include "platform/WindowSystem.h"

namespace vorlix {

// The side of a row a bubble shows on.
enum class HoverEdge : std::uint8_t { top, leading, bottom, trailing };

// A pointer event anywhere in the application while a bubble shows.
struct BubbleEvent {
  enum class Kind : std::uint8_t { mouseDown, leftDragged, scrollWheel, mouseMoved };
  Kind kind;
  // Where the pointer is, in screen coordinates.
  Point location;
};

class SidebarHoverBubble {
 public:
  // The gap to the row and the margin kept inside the screen.
  static constexpr double rowGap = 8;
  static constexpr double screenMargin = 4;

  bool isShown() const { return owner_.has_value(); }
  const std::optional<UUID>& owner() const { return owner_; }
  // Zero while hidden.
  const Rect& anchorScreenRect() const { return anchor_; }

  void show(const UUID& token, const Rect& anchorScreenRect);
  // Hides only when `token` owns the bubble; whether it did.
  bool hide(const UUID& token);
  void hide();
  // Hides on any button, a left drag, a wheel, or a move away from the row
  // (its frame grown by 1, low edges inside, high edges outside); whether it
  // did.
  bool handle(const BubbleEvent& event);

  // The bubble's frame beside `anchor` on `edge`: flipped to the other side
  // when it would cross the visible frame of the anchor's screen (else the
  // main screen's) there, then kept inside it. Without a screen, the first
  // position as it stands.
  static Rect placement(HoverEdge edge, const Rect& anchor, Size size, const std::vector<Screen>& screens,
                        const std::optional<Screen>& mainScreen);

 private:
  std::optional<UUID> owner_;
  Rect anchor_;
};

}  // namespace vorlix
