#include "shell/menu/DefaultTerminal.h"

#include <filesystem>
#include <system_error>

#include "base/DefaultApplication.h"
#include "bridge/OpenURL.h"

namespace vorlix {

bool DefaultTerminalQuery::isThisApplicationDefault() const {
  const std::optional<std::string> current = defaultApplication ? defaultApplication() : std::nullopt;
  const std::optional<std::string> own = thisApplication ? thisApplication() : std::nullopt;
  return current && own && *current == *own;
}

DefaultTerminalQuery DefaultTerminalQuery::desktop() {
  return {
      .defaultApplication = [] { return defaultApplicationURL("application/x-shellscript"); },
      .thisApplication = []() -> std::optional<std::string> {
        const std::string name(desktopEntryName);
        for (const std::filesystem::path& folder : xdgDataFolders()) {
          const std::filesystem::path file = folder / "applications" / name;
          std::error_code error;
          if (std::filesystem::exists(file, error)) return fileURL(file);
        }
        return std::nullopt;
      },
  };
}

}  // namespace vorlix
