#pragma once

// A pill a feature put over a pane, as the feature holds it: it can only
// fade it out. Dropping the holder leaves the pill as it is. Main thread.

namespace vorlix {

class ShownPill {
 public:
  virtual ~ShownPill() = default;

  // Fades the pill out and removes it; a pill already gone is left alone.
  virtual void dismiss() = 0;
};

// A chip that can tell another outcome in place.
template <class Content>
class ShownChip : public ShownPill {
 public:
  // Shows `content` in place of what the chip showed; false when the chip
  // is gone or fading out, so that a new one is needed.
  virtual bool show(const Content& content) = 0;
};

}  // namespace vorlix
