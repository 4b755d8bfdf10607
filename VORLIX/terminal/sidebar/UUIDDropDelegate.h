#pragma once

// The drop target of one row of a sidebar list whose items are UUIDs
// (projects, prompts, queued commands): it marks the row while a drag hovers
// over it and, on a drop, reads the UUID from the dropped text and hands it
// with the row's position to the list's commit, on a later turn of the main
// queue. The list decides what a move to that position means. Main thread,
// but for the payload, which may arrive on any thread.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/MainQueue.h"
#include "base/UUID.h"

namespace vorlix {

// One dragged item as the drop offers it: the types it can give, and the
// reading of its text, which reports none when the load fails.
struct DropItemProvider {
  using TextLoaded = std::function<void(std::optional<std::string>)>;

  std::vector<std::string> typeIdentifiers = {};
  // Calls back once, at once or later, on any thread.
  std::function<void(TextLoaded)> loadText = {};

  bool conforms(std::string_view type) const;
};

enum class DropOperation : std::uint8_t { move };

struct UUIDDropType {
  std::string_view typeIdentifier;
  // What Qt carries it as.
  std::string_view mimeType;
};

struct UUIDDropDelegate {
  // The types a row accepts, most general first. Both plain-text kinds are
  // one MIME type under Qt.
  static constexpr std::array<UUIDDropType, 2> acceptedTypes = {{
      {"public.text", "text/plain"},
      {"public.utf8-plain-text", "text/plain"},
  }};

  using Commit = std::function<void(const UUID&, std::int64_t)>;

  std::int64_t targetIndex = 0;
  // The list's marks: the row marked as drop target, and the item dragged.
  std::optional<std::int64_t>& dropIndex;
  std::optional<UUID>& dragging;
  Commit commit = {};
  MainQueue& queue = MainQueue::shared();

  void dropEntered();
  DropOperation dropUpdated() const;
  // Leaves the mark alone when another row has already taken it.
  void dropExited();
  // Clears both marks at once and starts reading the first text item;
  // whether the drop offered one.
  bool performDrop(const std::vector<DropItemProvider>& items);

  // The second half of a drop: a well-formed UUID is committed on a later
  // main-queue turn; anything else is dropped silently.
  static void handleLoadedPayload(const std::optional<std::string>& text, const Commit& commit,
                                  std::int64_t targetIndex, MainQueue& queue);
};

}  // namespace vorlix
