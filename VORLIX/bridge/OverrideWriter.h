#pragma once

// Writes the configuration file the application manages for the core,
// loaded after the user's files so that its values win.

#include <optional>
#include <string>

namespace vorlix {

class OverrideWriter {
 public:
  virtual ~OverrideWriter() = default;
  // The file's path, or none when there is nothing to load.
  virtual std::optional<std::string> writeOverrideFile() = 0;
};

// Until the settings write overrides: writes nothing and names no file.
class NoOverrides final : public OverrideWriter {
 public:
  std::optional<std::string> writeOverrideFile() override { return std::nullopt; }
};

}  // namespace vorlix
