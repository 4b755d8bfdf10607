/*
 * Decides whether two desktop files are the same by comparing their file URLs as text. A refresh
 * asks on the serial queue, then posts the result to the main queue, where it replaces the kept
 * answer; until that turn readers see the old one.
 */
#include "shell/menu/DefaultTerminal.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/DefaultApplication.h"
#include "base/MainQueue.h"
#include "base/SerialQueue.h"
#include "bridge/OpenURL.h"

namespace vorlix {

bool DefaultTerminalQuery::isThisApplicationDefault() const {
  const std::optional<std::string> current = defaultApplication ? defaultApplication() : std::nullopt;
  const std::optional<std::string> own = thisApplication ? thisApplication() : std::nullopt;
  // Both must be known: two missing values would compare equal, yet give false here.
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
          // The first folder holding the entry wins; a failed check counts as absent instead of
          // throwing.
          if (std::filesystem::exists(file, error)) return fileURL(file);
        }
        return std::nullopt;
      },
  };
}

DefaultTerminalAnswer::DefaultTerminalAnswer(DefaultTerminalQuery query, MainQueue& queue)
    : query_(std::move(query)), queue_(queue), asker_(std::make_unique<SerialQueue>("default terminal query")) {}

// The asker finishes its last question before it goes.
DefaultTerminalAnswer::~DefaultTerminalAnswer() = default;

void DefaultTerminalAnswer::refresh() {
  // Carries a copy of the query and a weak pointer, not this object, so an answer arriving after
  // destruction is dropped.
  asker_->async([query = query_, &queue = queue_, kept = std::weak_ptr(answer_)] {
    const bool answer = query.isThisApplicationDefault();
    queue.post([kept, answer] {
      if (const std::shared_ptr<std::optional<bool>> alive = kept.lock()) *alive = answer;
    });
  });
}

}  // namespace vorlix
