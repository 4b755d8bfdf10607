#pragma once

// An available auto-answer store that keeps its set in memory and posts
// the change notice as the real one does; registered while it lives.

#include <set>

#include "base/NotificationCenter.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/AutoAnswerStore.h"

namespace vorlix::testing {

class FakeAutoAnswerStore final : public AutoAnswerStore {
 public:
  FakeAutoAnswerStore() { registerStore(this); }
  ~FakeAutoAnswerStore() override { registerStore(nullptr); }
  FakeAutoAnswerStore(const FakeAutoAnswerStore&) = delete;
  FakeAutoAnswerStore& operator=(const FakeAutoAnswerStore&) = delete;

  bool isAvailable() const override { return true; }
  std::set<UUID> enabledSurfaceIds() const override { return ids_; }
  void setEnabled(bool enabled, const SurfaceViewModel& pane) override {
    const bool changed = enabled ? ids_.insert(pane.id).second : ids_.erase(pane.id) > 0;
    if (changed) NotificationCenter::shared().post(enabledChanged, &pane);
  }
  void pruneSurfaceIds(const std::set<UUID>& live) override {
    std::erase_if(ids_, [&live](const UUID& id) { return !live.contains(id); });
  }

 private:
  std::set<UUID> ids_;
};

}  // namespace vorlix::testing
