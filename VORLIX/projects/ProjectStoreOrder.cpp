/*
 * Reorders the project list for arrow buttons, typed positions and drops, and answers which moves
 * are open. Each move copies the list, rearranges the copy and passes it to setProjects, so
 * readers of projects never see it half done. A default project is never the one moved, and while
 * it is first nothing is placed above it. Indexes and offsets count from 0, positions from 1.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "projects/ProjectStore.h"

namespace vorlix {
namespace {

// Gives 1 only when the default project is in front. If it stands elsewhere, or the list is empty,
// place 0 is open.
std::size_t firstMovableIn(const std::vector<TerminalProject>& list) {
  return !list.empty() && list.front().isDefault ? 1 : 0;
}

std::optional<std::size_t> indexOf(const std::vector<TerminalProject>& list, const UUID& id) {
  const auto found = std::ranges::find(list, id, &TerminalProject::id);
  if (found == list.end()) return std::nullopt;
  return static_cast<std::size_t>(found - list.begin());
}

// `moved` taken out of `list` and put back at `target`, clamped to the room
// between the first movable place and the end of the shortened list.
void reinsert(std::vector<TerminalProject>& list, std::size_t index, std::int64_t target, std::size_t firstMovable) {
  // The caller must pass a valid index. The project is moved out before the erase, which would
  // otherwise destroy it.
  TerminalProject moved = std::move(list[index]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  const auto upper = static_cast<std::int64_t>(list.size());
  const auto lower = static_cast<std::int64_t>(firstMovable);
  // With three projects left and place 1 the first movable, a target of 99 becomes 3 and -5
  // becomes 1.
  const std::int64_t at = std::max(lower, std::min(upper, target));
  list.insert(list.begin() + at, std::move(moved));
}

}  // namespace

std::size_t ProjectStore::firstMovableIndex() const { return firstMovableIn(projects.get()); }

bool ProjectStore::canMoveProjectUp(const UUID& id) const {
  const std::vector<TerminalProject>& list = projects.get();
  const std::optional<std::size_t> index = indexOf(list, id);
  // The index is tested first, as an unknown id has no entry to look at. The project must lie
  // below the first movable place, so index 1 cannot go up behind a leading default.
  return index && !list[*index].isDefault && firstMovableIn(list) < *index;
}

bool ProjectStore::canMoveProjectDown(const UUID& id) const {
  const std::vector<TerminalProject>& list = projects.get();
  const std::optional<std::size_t> index = indexOf(list, id);
  return index && !list[*index].isDefault && *index + 1 < list.size();
}

void ProjectStore::moveProjectUp(const UUID& id) {
  if (!canMoveProjectUp(id)) return;
  std::vector<TerminalProject> list = projects.get();
  const std::size_t index = *indexOf(list, id);
  // canMoveProjectUp has shown that the index is above 0, so index - 1 exists.
  std::swap(list[index], list[index - 1]);
  setProjects(std::move(list));
}

void ProjectStore::moveProjectDown(const UUID& id) {
  if (!canMoveProjectDown(id)) return;
  std::vector<TerminalProject> list = projects.get();
  const std::size_t index = *indexOf(list, id);
  // canMoveProjectDown has shown that a project follows, so index + 1 is within the list.
  std::swap(list[index], list[index + 1]);
  setProjects(std::move(list));
}

std::optional<std::size_t> ProjectStore::projectPosition(const UUID& id) const {
  const std::optional<std::size_t> index = indexOf(projects.get(), id);
  return index ? std::optional(*index + 1) : std::nullopt;
}

void ProjectStore::moveProjectToPosition(const UUID& id, std::int64_t position) {
  std::vector<TerminalProject> list = projects.get();
  const std::optional<std::size_t> index = indexOf(list, id);
  if (!index || list[*index].isDefault) return;
  TerminalProject moved = std::move(list[*index]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(*index));
  // Taken from the shortened list, as is the upper bound. With the default first and four
  // projects, position 1 asks for index 0 but is raised to 1, while 99 is cut to 3, the end.
  const auto first_movable = static_cast<std::int64_t>(firstMovableIn(list));
  const std::int64_t target =
      std::max(first_movable, std::min(static_cast<std::int64_t>(list.size()), position - 1));
  list.insert(list.begin() + target, std::move(moved));
  setProjects(std::move(list));
}

// Offsets and destination both count places in the list before the move. The moved projects end up
// side by side in their list order, whatever gaps lay between them.
void ProjectStore::moveProjects(const std::set<std::size_t>& offsets, std::size_t destination) {
  std::vector<TerminalProject> list = projects.get();
  // One default project among the offsets stops the whole move. Offsets past the end are passed
  // over here and match nothing below.
  const bool names_default = std::ranges::any_of(
      offsets, [&list](std::size_t offset) { return offset < list.size() && list[offset].isDefault; });
  if (names_default) return;
  const std::size_t target = std::max(destination, firstMovableIn(list));
  std::vector<TerminalProject> moving;
  std::vector<TerminalProject> staying;
  std::size_t staying_before_target = 0;
  for (std::size_t index = 0; index < list.size(); ++index) {
    if (offsets.contains(index)) {
      moving.push_back(std::move(list[index]));
    } else {
      // Only projects that stay count towards the insertion place. With offsets 1 and 3 and target
      // 3 in a list of four, 0 and 2 stay before the target, so the moved pair goes in at 2.
      if (index < target) ++staying_before_target;
      staying.push_back(std::move(list[index]));
    }
  }
  // A destination past the end needs no check: the count cannot exceed the number of staying
  // projects.
  staying.insert(staying.begin() + static_cast<std::ptrdiff_t>(staying_before_target),
                 std::make_move_iterator(moving.begin()), std::make_move_iterator(moving.end()));
  setProjects(std::move(staying));
}

void ProjectStore::moveProjectAtIndex(std::int64_t index, std::int64_t destination) {
  std::vector<TerminalProject> list = projects.get();
  // Checked while still signed, since a negative index would turn into a huge one in the cast
  // below.
  if (index < 0 || index >= static_cast<std::int64_t>(list.size())) return;
  const auto at = static_cast<std::size_t>(index);
  if (list[at].isDefault) return;
  // The removal shifts every later project up by one.
  const std::int64_t target = index < destination ? destination - 1 : destination;
  // Moving index 1 to offset 4 of four gives target 3, the end of the three that remain. The list
  // is stored even if the project lands where it was.
  reinsert(list, at, target, firstMovableIn(list));
  setProjects(std::move(list));
}

void ProjectStore::moveProjectToOffset(const UUID& id, std::int64_t destination) {
  // An unknown id is ignored without storing anything.
  if (const std::optional<std::size_t> index = indexOf(projects.get(), id)) {
    moveProjectAtIndex(static_cast<std::int64_t>(*index), destination);
  }
}

}  // namespace vorlix
