#pragma once

// The prompt preset pinned to the agent sidebar, as the prompt library
// keeps it: the pinned prompt's id, and the one way it is stored. Until the
// library is installed the shared preset is a stand-in that holds the id in
// memory and stores it under the library's own key. Main thread.

#include <optional>

#include "base/Defaults.h"
#include "base/UUID.h"

namespace vorlix {

class PinnedPromptPreset {
 public:
  static constexpr const char* defaultsKey = "vorlix.sidebar.pinnedPromptId";

  virtual ~PinnedPromptPreset() = default;

  virtual std::optional<UUID> pinnedPromptId() const = 0;
  virtual void setPinnedPromptId(std::optional<UUID> id) = 0;
  // Stores the id, or removes the key when there is none.
  virtual void savePinnedPromptId() = 0;

  // The installed preset, else the stand-in over the standard defaults.
  static PinnedPromptPreset& shared();
  // None puts the stand-in back; the caller keeps it alive while installed.
  static void install(PinnedPromptPreset* preset);
};

// The id in memory, starting with none, stored as its text.
class DefaultsPinnedPromptPreset final : public PinnedPromptPreset {
 public:
  explicit DefaultsPinnedPromptPreset(Defaults& defaults) : defaults_(&defaults) {}

  std::optional<UUID> pinnedPromptId() const override { return pinned_; }
  void setPinnedPromptId(std::optional<UUID> id) override { pinned_ = id; }
  void savePinnedPromptId() override;

 private:
  Defaults* defaults_;
  std::optional<UUID> pinned_;
};

}  // namespace vorlix
