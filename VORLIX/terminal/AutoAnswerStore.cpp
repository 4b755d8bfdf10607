#include "terminal/AutoAnswerStore.h"

namespace vorlix {
namespace {

class UnavailableAutoAnswerStore final : public AutoAnswerStore {
 public:
  bool isAvailable() const override { return false; }
  std::set<UUID> enabledSurfaceIds() const override { return {}; }
  void setEnabled(bool /*enabled*/, const SurfaceViewModel& /*pane*/) override {}
  void pruneSurfaceIds(const std::set<UUID>& /*live*/) override {}
};

// A function static, so it is ready even for a store registered during static initialisation.
AutoAnswerStore*& registeredStore() {
  static AutoAnswerStore* store = nullptr;
  return store;
}

}  // namespace

AutoAnswerStore& AutoAnswerStore::shared() {
  static UnavailableAutoAnswerStore stand_in;
  AutoAnswerStore* const store = registeredStore();
  return store != nullptr ? *store : stand_in;
}

void AutoAnswerStore::registerStore(AutoAnswerStore* store) { registeredStore() = store; }

}  // namespace vorlix
