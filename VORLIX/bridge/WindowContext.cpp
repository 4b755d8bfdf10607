#include "bridge/WindowContext.h"

namespace vorlix {
namespace {

class NoController final : public WindowContext {
 public:
  bool commandPaletteIsShowing() const override { return false; }
  bool focusFollowsMouse() const override { return false; }
};

}  // namespace

const WindowContext& WindowContext::standIn() {
  static const NoController context;
  return context;
}

}  // namespace vorlix
