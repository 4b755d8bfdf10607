#pragma once

// Writes the agent guide, "VORLIX.md", into a project's folder. The agent's
// tools install the writer; until they do, the stand-in writes nothing,
// answers `failed` and says so in the log once. Main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

class VorlixMdInstaller {
 public:
  enum class InstallResult : std::uint8_t { written, alreadyExists, failed, noProjectFolder };

  virtual ~VorlixMdInstaller() = default;

  // A blank server name means "vorlix"; a folder that holds the guide keeps
  // it unless `overwrite`.
  virtual InstallResult install(const std::optional<std::string>& folder, std::string_view serverName,
                                bool overwrite) = 0;

  // The installed writer, else the stand-in.
  static VorlixMdInstaller& installed();
  // None puts the stand-in back. The caller keeps it alive while installed.
  static void install(VorlixMdInstaller* installer);
};

}  // namespace vorlix
