#include "terminal/keys/GlobalCustomShortcuts.h"

namespace vorlix {

namespace {

class NoCustomShortcuts final : public GlobalCustomShortcuts {
 public:
  std::optional<CustomShortcut> lookupGlobal(std::string_view) const override { return std::nullopt; }
  bool hasActiveGlobalShortcut() const override { return false; }
  bool isRecording() const override { return false; }
  void perform(const CustomShortcut&) override {}
};

}  // namespace

GlobalCustomShortcuts& GlobalCustomShortcuts::none() {
  // One instance serves every caller, which works because it holds no state.
  static NoCustomShortcuts shortcuts;
  return shortcuts;
}

}  // namespace vorlix
