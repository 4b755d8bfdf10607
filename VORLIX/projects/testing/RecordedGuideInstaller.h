#pragma once

// An agent guide writer that records the folders it is asked to write
// into; installed while it lives.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "projects/VorlixMdInstaller.h"

namespace vorlix::testing {

struct RecordedGuideInstaller final : VorlixMdInstaller {
  RecordedGuideInstaller() { install(this); }
  ~RecordedGuideInstaller() override { install(nullptr); }
  RecordedGuideInstaller(const RecordedGuideInstaller&) = delete;
  RecordedGuideInstaller& operator=(const RecordedGuideInstaller&) = delete;

  InstallResult install(const std::optional<std::string>& folder, std::string_view serverName,
                        bool overwrite) override {
    calls.push_back(folder.value_or("") + " " + std::string(serverName) + (overwrite ? " overwrite" : ""));
    return InstallResult::alreadyExists;
  }
  using VorlixMdInstaller::install;

  std::vector<std::string> calls;
};

}  // namespace vorlix::testing
