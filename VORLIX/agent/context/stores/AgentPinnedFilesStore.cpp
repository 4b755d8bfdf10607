/*
 * Keeps lists of pinned paths by project and renders a list into one Markdown text with the files'
 * contents. `pin` and `unpin` edit a copy of the published map and pass it to `commit`, which
 * publishes it and queues the save. `renderBlock` stands apart from the lists: it takes its paths
 * from the caller, and for each one resolves the path, stats the file and reuses a cached section
 * or reads the file anew. The state that rendering threads share is the render cache, guarded by
 * its own mutex.
 */
#include "agent/context/stores/AgentPinnedFilesStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "base/HomeRelativePath.h"
#include "base/MainThread.h"
#include "base/SharedJSONCoders.h"
#include "base/TrimmedText.h"
#include "base/Utf8.h"

namespace vorlix {

namespace {

// A rendered section stays valid while its file keeps its time and size.
struct PinnedRender {
  std::int64_t modifiedNanoseconds = 0;
  std::int64_t size = 0;
  std::string section;
};

struct PinnedRenderCache {
  std::mutex lock;
  std::unordered_map<std::string, PinnedRender> renders;

  // The cache is made once and not deleted, so a render still running on another thread at process
  // exit finds a live mutex and map.
  static PinnedRenderCache& shared() {
    static PinnedRenderCache* const cache = new PinnedRenderCache();
    return *cache;
  }
};

// With no folder a relative path is returned as it is, and so is looked up from the process's
// working directory.
std::string resolvedPinPath(const std::string& path, std::string_view folder, const Environment& environment) {
  if (path.starts_with('/')) return path;
  if (path.starts_with('~')) return expandingTilde(path, environment).string();
  if (folder.empty()) return path;
  return (std::filesystem::path(folder) / path).string();
}

// `size` comes from the caller's stat and bounds the read. A file of 30,000 bytes has 24,580 read,
// is cut to at most 24,576 at a character boundary and gets the truncation line; one of 100 bytes
// is shown whole.
std::string pinnedFileBody(const std::string& resolved, std::int64_t size) {
  std::ifstream file(resolved, std::ios::binary);
  if (!file) return "_(file missing)_";
  // A few bytes past the limit, so that a character cut by it is still seen whole.
  std::string bytes(std::min<std::size_t>(static_cast<std::size_t>(size), AgentPinnedFilesStore::renderLimit + 4),
                    '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The file may have shrunk since the stat. Left in place, the unread tail of zero bytes would
  // make the text pass for binary below.
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  const bool cut = static_cast<std::size_t>(size) > AgentPinnedFilesStore::renderLimit;
  if (cut) bytes.resize(utf8PrefixWithinBytes(bytes, AgentPinnedFilesStore::renderLimit));
  // This check must follow the cut: the 4 extra bytes may end inside a character, which would make
  // good text look invalid.
  if (!isValidUtf8(bytes) || bytes.find('\0') != std::string::npos) return "_(binary / not UTF-8)_";
  return "```\n" + bytes + (cut ? "\n…(truncated)" : "") + "\n```";
}

std::string pinnedSection(const std::string& path, std::string_view folder, const Environment& environment) {
  const std::string resolved = resolvedPinPath(path, folder, environment);
  const std::string heading = "## " + path + "\n";
  struct stat status {};
  // Folders, pipes and devices count as missing too, which also keeps the later open from blocking
  // on a pipe. This answer is not cached, so a file that appears later is picked up by the next
  // render.
  if (::stat(resolved.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return heading + "_(file missing)_";
  const std::int64_t modified =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  // Both paths are needed: the heading shows the path as pinned, while the body depends on where
  // it leads. "notes.md" pinned in two project folders gets two entries.
  const std::string cacheKey = path + '\n' + resolved;
  PinnedRenderCache& cache = PinnedRenderCache::shared();
  {
    // The lock ends with this block, so a slow read does not hold up other renders. Two threads
    // may then read the same file at once, and the later one replaces the entry.
    const std::scoped_lock locked(cache.lock);
    const auto found = cache.renders.find(cacheKey);
    if (found != cache.renders.end() && found->second.modifiedNanoseconds == modified &&
        found->second.size == status.st_size) {
      return found->second.section;
    }
  }
  std::string section = heading + pinnedFileBody(resolved, status.st_size);
  const std::scoped_lock locked(cache.lock);
  cache.renders[cacheKey] = {modified, status.st_size, section};
  return section;
}

}  // namespace

AgentPinnedFilesStore& AgentPinnedFilesStore::shared() {
  assertMainThread("AgentPinnedFilesStore::shared");
  static AgentPinnedFilesStore* const store = new AgentPinnedFilesStore();
  return *store;
}

AgentPinnedFilesStore::AgentPinnedFilesStore(const Environment& environment)
    : fileStore("agent/pinned_files.json", sharedPrettyISO8601Encoder, sharedISO8601Decoder, environment) {
  // Dropping empty lists on load keeps the rule that `unpin` also keeps: a key in the map has at
  // least one path.
  if (std::optional<PinsByProject> loaded = fileStore.load()) {
    std::erase_if(*loaded, [](const auto& entry) { return entry.second.empty(); });
    pinsByProject.set(std::move(*loaded));
  }
}

std::string AgentPinnedFilesStore::key(const std::optional<UUID>& projectId) {
  return projectId ? projectId->string() : std::string(globalKey);
}

std::vector<std::string> AgentPinnedFilesStore::paths(const std::optional<UUID>& projectId) const {
  const auto found = pinsByProject.get().find(key(projectId));
  return found == pinsByProject.get().end() ? std::vector<std::string>{} : found->second;
}

void AgentPinnedFilesStore::pin(std::string_view path, const std::optional<UUID>& projectId) {
  const std::optional<std::string> trimmed = trimmedNonEmpty(path);
  if (!trimmed) return;
  // The edit is made on a copy, so returning early for a path already there leaves nothing
  // published or saved, not even the list that `[]` may have added.
  PinsByProject pins = pinsByProject.get();
  std::vector<std::string>& list = pins[key(projectId)];
  if (std::ranges::find(list, *trimmed) != list.end()) return;
  list.push_back(*trimmed);
  commit(std::move(pins));
}

void AgentPinnedFilesStore::unpin(std::string_view path, const std::optional<UUID>& projectId) {
  PinsByProject pins = pinsByProject.get();
  const auto found = pins.find(key(projectId));
  if (found == pins.end()) return;
  // The match is exact and `path` is not trimmed here, so callers pass the text as `paths` gives
  // it.
  std::erase(found->second, path);
  if (found->second.empty()) pins.erase(found);
  commit(std::move(pins));
}

void AgentPinnedFilesStore::commit(PinsByProject pins) {
  // The published value is a copy, because the map itself is moved into the queued save on the
  // next line.
  pinsByProject.set(pins);
  JSONFileStore<PinsByProject>::scheduleSave(&fileStore, std::move(pins));
}

std::optional<std::string> AgentPinnedFilesStore::renderBlock(const std::vector<std::string>& paths,
                                                              std::string_view folder,
                                                              const Environment& environment) {
  if (paths.empty()) return std::nullopt;
  std::string text = "# Pinned files (always shown first)\n\n";
  for (std::size_t at = 0; at < paths.size(); ++at) {
    text += (at == 0 ? "" : "\n\n") + pinnedSection(paths[at], folder, environment);
  }
  return text;
}

}  // namespace vorlix
