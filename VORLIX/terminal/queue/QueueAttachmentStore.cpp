/*
 * Stores pasted attachments as files and hands back a record pointing at each. `save` checks the
 * input, asks `directory` for a folder (the project's own, or else one in the user's cache), and
 * looks there for a file already carrying the same content hash. Only when there is none does it
 * write a new file and then let `pruneOldFiles` clear out old ones. File names tie these steps
 * together: `pastedFileName` builds them, while `existingFile` and the pruning recognise files by
 * parts of them.
 */
#include "terminal/queue/QueueAttachmentStore.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "base/AtomicWrite.h"
#include "base/Date.h"
#include "base/Fnv1a.h"
#include "base/Logger.h"
#include "base/MainQueue.h"
#include "base/SharedDateFormats.h"
#include "base/UUID.h"
#include "base/UserCharacters.h"
#include "base/UserFolders.h"
#include "bridge/OpenURL.h"

namespace vorlix::QueueAttachmentStore {
namespace {

namespace fs = std::filesystem;

constexpr Logger store_log{"QueueAttachmentStore"};
constexpr std::string_view gitignore_content = "attachments/\n";
// What the folder's ".gitignore" held before it let the rest of ".vorlix" in.
constexpr std::string_view old_gitignore_content = "*\n!.gitignore\n";
// Checked against the extension exactly as given: "tiff" and "JPG" are not.
constexpr std::array<std::string_view, 5> image_extensions = {"png", "jpg", "jpeg", "heic", "gif"};
// Pruning deletes only files whose names start with one of these, so anything else put in the
// folder stays, however old.
constexpr std::array<std::string_view, 2> pruned_prefixes = {"pasted-", "shot-"};
// As any file made in the project: what the umask leaves.
constexpr mode_t project_file_mode = 0666;

std::chrono::system_clock::time_point now() { return MainQueue::shared().wallNow(); }

// The folder's entries but hidden ones, in the order listed; none when it
// cannot be listed, and those read before a failure.
std::optional<std::vector<fs::directory_entry>> listing(const fs::path& folder) {
  std::error_code failed;
  fs::directory_iterator entry(folder, failed);
  if (failed) return std::nullopt;
  std::vector<fs::directory_entry> entries;
  // A failed step ends the walk without throwing, and the entries gathered so far are still
  // returned.
  for (; entry != fs::directory_iterator(); entry.increment(failed)) {
    if (failed) break;
    if (!entry->path().filename().native().starts_with('.')) entries.push_back(*entry);
  }
  return entries;
}

// A name part, never a way out of the folder.
bool isPlainExtension(std::string_view extension) {
  // The extension ends up in a file name joined to the folder, so one such as "x/../../y" has to
  // be refused. An empty one is refused too.
  return !extension.empty() && extension.find_first_of("/\\") == std::string_view::npos &&
         !stringContainsControlCharacter(extension);
}

QueueAttachment attachmentFor(const fs::path& file, bool isImage) {
  // The display name carries the current time, so a reused file is shown with the time of this
  // paste, not of the first.
  return {.id = UUID(), .url = fileURL(file), .displayName = displayName(), .isImage = isImage};
}

std::optional<std::string> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The clean-up time of each folder, for this process.
std::map<std::string, std::chrono::system_clock::time_point>& lastPruneByPath() {
  // The map has no lock of its own, so calls that prune must not overlap. It starts empty in each
  // process, which makes the first prune of a folder run at once.
  static std::map<std::string, std::chrono::system_clock::time_point> last;
  return last;
}

}  // namespace

// Hexadecimal without leading zeros, so the length varies: a hash value of 255 gives "ff".
std::string contentHash(std::string_view bytes) { return fmt::format("{:x}", fnv1a64(bytes)); }

std::string pastedFileName(std::string_view hash, std::string_view extension) {
  // `existingFile` searches for the hash between this last dash and the dot, so a change to the
  // format must be made there as well. The piece of UUID keeps names apart when pastes share a
  // stamp.
  const std::string stamp = formatDate(SharedDateFormat::compactStamp, Date::fromTimePoint(now()));
  return fmt::format("pasted-{}-{}-{}.{}", stamp, UUID().string().substr(0, 6), hash, extension);
}

std::string displayName() { return "Pasted " + formatDate(SharedDateFormat::shortTime, Date::fromTimePoint(now())); }

std::optional<QueueAttachment> save(std::string_view bytes, std::string_view extension,
                                    const std::optional<std::string>& projectFolder, const Environment& environment) {
  // Size and extension are checked before `directory` is called, since that call creates folders;
  // a refused attachment leaves none behind. Exactly `maxBytes` is still accepted.
  if (bytes.size() > maxBytes) {
    store_log.error("refusing to write {}-byte attachment (cap {})", bytes.size(), maxBytes);
    return std::nullopt;
  }
  if (!isPlainExtension(extension)) return std::nullopt;
  const std::optional<fs::path> folder = directory(projectFolder, environment);
  if (!folder) return std::nullopt;
  const std::string hash = contentHash(bytes);
  if (const std::optional<fs::path> found = existingFile(hash, *folder)) {
    return attachmentFor(*found, std::ranges::find(image_extensions, extension) != image_extensions.end());
  }
  const fs::path file = *folder / pastedFileName(hash, extension);
  if (!writeFileAtomicallyWithMode(file, bytes, project_file_mode)) return std::nullopt;
  pruneOldFiles(*folder);
  return attachmentFor(file, true);
}

std::optional<fs::path> directory(const std::optional<std::string>& projectFolder, const Environment& environment) {
  if (projectFolder && !projectFolder->empty() && !stringContainsControlCharacter(*projectFolder)) {
    std::error_code failed;
    // `canonical` fails for a path that does not exist, so a missing project leads to the fallback
    // instead of being created below. Normalising first drops ".." by text alone: "/a/link/../b"
    // becomes "/a/b" even if "link" is a symbolic link to elsewhere.
    const fs::path project = fs::canonical(fs::path(*projectFolder).lexically_normal(), failed);
    if (!failed && fs::is_directory(project, failed)) {
      const fs::path vorlix = project / ".vorlix";
      const fs::path attachments = vorlix / "attachments";
      fs::create_directories(attachments, failed);
      if (!failed) {
        ensureGitignore(vorlix);
        return attachments;
      }
    }
  }
  // Reached when no usable project folder was given, and also when its attachments folder could
  // not be created.
  return fallbackDirectory(environment);
}

std::optional<fs::path> fallbackDirectory(const Environment& environment) {
  const std::optional<fs::path> cache = xdgFolder(environment, XdgFolder::cache);
  if (!cache) return std::nullopt;
  // The desktop file name stands for the bundle identifier here.
  const fs::path folder = *cache / "vorlix" / "QueueAttachments";
  std::error_code failed;
  fs::create_directories(folder, failed);
  if (failed) return std::nullopt;
  return folder;
}

std::optional<fs::path> existingFile(std::string_view hash, const fs::path& folder) {
  // The dash and dot make the whole hash match: for "a1" the needle is "-a1.", found in a name
  // ending "-a1.png" but not in one ending "-fa1.png". The extension plays no part.
  const std::string needle = fmt::format("-{}.", hash);
  for (const fs::directory_entry& entry : listing(folder).value_or(std::vector<fs::directory_entry>{})) {
    if (entry.path().filename().native().find(needle) != std::string::npos) return entry.path();
  }
  return std::nullopt;
}

void ensureGitignore(const fs::path& vorlixFolder) {
  const fs::path file = vorlixFolder / ".gitignore";
  const std::optional<std::string> content = readFile(file);
  // Only a file that cannot be read, as when it is missing, or one holding exactly the old text is
  // replaced; a file edited by the user is left alone.
  if (content && *content != old_gitignore_content) return;
  // A failed write leaves the folder as it was; the attachment is kept all the same.
  (void)writeFileAtomicallyWithMode(file, gitignore_content, project_file_mode);
}

void pruneOldFiles(const fs::path& folder) {
  const std::chrono::system_clock::time_point at = now();
  auto& pruned = lastPruneByPath();
  const auto last = pruned.find(folder.string());
  // Times are kept per folder path, so pruning a project's folder does not put off pruning the
  // cache folder.
  if (last != pruned.end() && at - last->second < pruneInterval) return;
  // Before the listing, so that a folder that cannot be listed waits too.
  pruned[folder.string()] = at;
  const std::optional<std::vector<fs::directory_entry>> entries = listing(folder);
  if (!entries) return;
  const auto cutoff = at - maxAge;
  std::error_code failed;
  for (const fs::directory_entry& entry : *entries) {
    const std::string name = entry.path().filename().string();
    if (std::ranges::none_of(pruned_prefixes, [&](std::string_view prefix) { return name.starts_with(prefix); })) {
      continue;
    }
    // An entry whose type or time cannot be read is skipped, not deleted. Each call sets `failed`
    // anew, so one bad entry does not affect the next.
    if (entry.is_directory(failed) || failed) continue;
    const fs::file_time_type modified = entry.last_write_time(failed);
    if (failed) continue;
    // File times use a clock of their own and must be converted before they are compared with the
    // cutoff. A file exactly `maxAge` old stays, and a failed removal is passed over until a later
    // prune.
    if (std::chrono::file_clock::to_sys(modified) < cutoff) fs::remove(entry.path(), failed);
  }
}

}  // namespace vorlix::QueueAttachmentStore
