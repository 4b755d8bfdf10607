/*
 * Holds the file writes of a dry run in memory, one overlay per session, until they are applied to
 * disk or discarded. A session must begin before staging has any effect; staged text can then be
 * read back or shown as a diff against the disk. Every change copies the published map, edits the
 * copy and sets it whole, so pointers into the old map end there. Diffs are rendered off the main
 * thread from a copy of the writes, while applying goes file by file and keeps the failed ones
 * staged.
 */
#include "agent/safety/overlay/AgentOverlayFS.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "agent/safety/files/AgentPrivateFolder.h"
#include "agent/safety/files/AgentSafeWrite.h"
#include "base/AwaitBlocking.h"
#include "base/FileDescriptor.h"
#include "base/MainThread.h"
#include "base/Utf8.h"
#include "base/process/ProcessRunner.h"

namespace vorlix {
namespace {

// Both limits hold for one file's diff, so a set of five files may use the timeout five times
// over.
constexpr double overlayDiffTimeout = 20;
constexpr std::int64_t overlayDiffOutputCap = 65536;

std::size_t stagedBytes(const std::map<std::string, std::string>& writes) {
  std::size_t total = 0;
  for (const auto& [path, contents] : writes) total += contents.size();
  return total;
}

// Takes the place of a file's diff, so one failure does not cost the diffs of the others.
std::string diffUnavailable(const std::string& path, const std::string& reason) {
  return "--- " + path + "\n(diff unavailable: " + reason + ")";
}

// The staged bytes in a new file of mode 0600 that no link or earlier file
// can stand in for; the reason when it cannot be written.
std::optional<std::string> writeOverlayTemporary(const std::filesystem::path& file, const std::string& bytes) {
  FileDescriptor out(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (out.get() < 0) return AgentSafeWrite::Error(AgentSafeWrite::Error::Kind::openFailed, errno).description();
  if (const auto written = AgentSafeWrite::writeAll(bytes, out.get()); !written) return written.error().description();
  return std::nullopt;
}

// Wraps text that is already known as a task, so that diff can return one without being a
// coroutine itself.
Task<std::string> readyOverlayText(std::string text) { co_return text; }

// Of internal linkage, so that its frame may hold the lambda; the writes are
// a copy, so staging meanwhile changes nothing.
Task<std::string> renderedOffMain(const AgentOverlayFS& overlay, std::map<std::string, std::string> writes) {
  // The captured references stay good because this frame holds the writes until the await ends;
  // the overlay itself must outlive the task.
  const auto render = [&overlay, &writes] { return overlay.renderDiffs(writes); };
  co_return co_await awaitBlocking(Qos::userInitiated, render);
}

}  // namespace

AgentOverlayFS::StageError::StageError(Kind kind)
    : std::runtime_error("Dry-run overlay is full (32 MB staged). Apply or discard before staging more."),
      kind(kind) {}

AgentOverlayFS::AgentOverlayFS(Services services) : services_(std::move(services)) {}

AgentOverlayFS& AgentOverlayFS::shared() {
  static AgentOverlayFS overlay(
      Services{.environment = &Environment::process(), .snapshots = &AgentSnapshotStore::shared()});
  return overlay;
}

// Staging and reading both look up by this form, so spellings that resolve to one path share one
// entry. A path that cannot be resolved stands as given.
std::string AgentOverlayFS::canonicalPath(const std::string& path) {
  return AgentSafeWrite::nearestExistingAncestor(path).value_or(path);
}

// The pointer leads into the published map and is good only until the next set; null means the
// session has no overlay.
const AgentOverlayFS::Overlay* AgentOverlayFS::overlayOf(const std::optional<UUID>& sessionId) const {
  const auto found = overlays.get().find(keyOf(sessionId));
  return found == overlays.get().end() ? nullptr : &found->second;
}

// An overlay with nothing staged yet is active too.
bool AgentOverlayFS::isActive(const std::optional<UUID>& sessionId) const { return overlayOf(sessionId) != nullptr; }

// Starting again replaces the session's overlay, and whatever was staged in it is gone.
void AgentOverlayFS::begin(const std::optional<UUID>& sessionId) {
  std::map<UUID, Overlay> all = overlays.get();
  all[keyOf(sessionId)] = Overlay{.writes = {}, .startedAt = Date::now()};
  overlays.set(std::move(all));
}

// Without an overlay the call does nothing and reports nothing, so callers that need to know ask
// isActive first.
void AgentOverlayFS::stage(const std::string& path, const std::string& contents,
                           const std::optional<UUID>& sessionId) {
  const Overlay* current = overlayOf(sessionId);
  if (current == nullptr) return;
  const std::string canonical = canonicalPath(path);
  const auto replaced = current->writes.find(canonical);
  const std::size_t replacedBytes = replaced == current->writes.end() ? 0 : replaced->second.size();
  // The text being replaced does not count. With a cap of 32 MB, 30 MB staged and 5 MB of it under
  // this path, 7 MB of new text gives 30 - 5 + 7 = 32 and fits; one byte more throws, before
  // anything has changed.
  if (stagedBytes(current->writes) - replacedBytes + contents.size() > stagedByteCap) throw StageError(StageError::Kind::overlayFull);
  std::map<UUID, Overlay> all = overlays.get();
  all[keyOf(sessionId)].writes[canonical] = contents;
  overlays.set(std::move(all));
}

std::optional<std::string> AgentOverlayFS::stagedContents(const std::string& path,
                                                          const std::optional<UUID>& sessionId) const {
  const Overlay* current = overlayOf(sessionId);
  // Leaves early so that a session with nothing staged does not resolve the path. An empty result
  // means not staged, while a file staged as empty gives an empty string.
  if (current == nullptr || current->writes.empty()) return std::nullopt;
  const auto found = current->writes.find(canonicalPath(path));
  if (found == current->writes.end()) return std::nullopt;
  return found->second;
}

std::vector<std::string> AgentOverlayFS::stagedPaths(const std::optional<UUID>& sessionId) const {
  std::vector<std::string> paths;
  if (const Overlay* current = overlayOf(sessionId)) {
    for (const auto& [path, contents] : current->writes) paths.push_back(path);
  }
  return paths;
}

// Not a coroutine: the thread check and the copy of the writes happen at the call, not when the
// task is first awaited.
Task<std::string> AgentOverlayFS::diff(const std::optional<UUID>& sessionId) const {
  assertMainThread("AgentOverlayFS::diff");
  const Overlay* current = overlayOf(sessionId);
  if (current == nullptr || current->writes.empty()) return readyOverlayText(emptyDiff);
  return renderedOffMain(*this, current->writes);
}

std::string AgentOverlayFS::renderDiffs(const std::map<std::string, std::string>& writes) const {
  std::string text;
  for (const auto& [path, contents] : writes) {
    if (!text.empty()) text += '\n';
    text += unifiedDiff(path, contents);
  }
  return text;
}

std::string AgentOverlayFS::unifiedDiff(const std::string& path, const std::string& staged) const {
  std::error_code ignored;
  // A file that does not exist yet is compared with the null device, so all its lines show as
  // added.
  const std::string left = std::filesystem::exists(path, ignored) ? path : "/dev/null";
  const std::optional<std::filesystem::path> folder = agentPrivateFolder(*services_.environment);
  if (!folder) return diffUnavailable(path, "no private folder for temporary files");
  const std::filesystem::path file = *folder / ("vorlix-overlay-" + UUID().string() + ".tmp");
  // A write that stops midway leaves a partial file, so this path removes it as well.
  if (const std::optional<std::string> failure = writeOverlayTemporary(file, staged)) {
    ::unlink(file.c_str());
    return diffUnavailable(path, *failure);
  }

  ProcessRunner::Spec spec;
  spec.launchPath = services_.diffProgram;
  // The labels keep the temporary file's name out of the headers. The slash is added to the path
  // as it is, so /home/a.txt is shown as a//home/a.txt.
  spec.arguments = {"-u", "--label", "a/" + path, "--label", "b/" + path, left, file.string()};
  // Empty input: diff never reads ours.
  spec.stdin = "";
  spec.timeout = overlayDiffTimeout;
  spec.outputCap = overlayDiffOutputCap;
  // When diff itself fails, its message becomes the text shown for the file.
  spec.mergeStderr = true;
  const ProcessRunner::Result result = ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());
  ::unlink(file.c_str());

  // The exit code means something only for a run that started and finished, so these two cases
  // come first. Diff exits with 0 and prints nothing for equal files, hence the headers made by
  // hand; with 1 it found differences, and with 2 its error text is returned.
  if (result.startFailed) return diffUnavailable(path, result.output);
  if (result.timedOut) return diffUnavailable(path, "diff timed out");
  if (result.exitCode == 0) return "--- a/" + path + "\n+++ b/" + path + "\n(no change)";
  return result.output;
}

// Writes one file and returns nothing on success, or the line to show for the failure.
std::optional<std::string> AgentOverlayFS::applyOne(const std::string& path, const std::string& contents) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return path + ": is a folder, not a file";
  // Checked before the folders are created, so refused contents leave nothing behind on disk.
  if (!isValidUtf8(contents)) return path + ": not UTF-8 encodable";
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // Sets the error anew and clears it on success, so what the folder check left in it does not
  // count.
  std::filesystem::create_directories(parent, error);
  if (error) return path + ": couldn't create the folder: " + error.message();
  // Taken before the write, while the old contents are still there to capture.
  const AgentSnapshotStore::CaptureOutcome snapshot = services_.snapshots->capture(path, "", "dry_run_apply");
  const auto written = AgentSafeWrite::writeAtomically(contents, path);
  if (written) return std::nullopt;
  // The write failed, so the snapshot records a change that never happened and is dropped.
  if (const auto* captured = std::get_if<AgentSnapshotStore::Snapshot>(&snapshot)) {
    services_.snapshots->discard(captured->id);
  }
  return path + ": " + written.error().description();
}

// Not all or nothing: files written before a failure stay written, and later ones are still tried.
AgentOverlayFS::ApplyResult AgentOverlayFS::apply(const std::optional<UUID>& sessionId) {
  const Overlay* current = overlayOf(sessionId);
  if (current == nullptr) return {.written = {}, .failures = {"No active overlay."}};
  ApplyResult result;
  // A copy, because erasing from the map the loop walks would break the loop.
  Overlay remaining = *current;
  for (const auto& [path, contents] : current->writes) {
    if (std::optional<std::string> failure = applyOne(path, contents)) {
      result.failures.push_back(std::move(*failure));
    } else {
      result.written.push_back(path);
      remaining.writes.erase(path);
    }
  }
  std::map<UUID, Overlay> all = overlays.get();
  // If one of three files fails, two are written and the overlay stays active with the third, so
  // applying again tries that one alone.
  if (result.failures.empty()) {
    all.erase(keyOf(sessionId));
  } else {
    all[keyOf(sessionId)] = std::move(remaining);
  }
  overlays.set(std::move(all));
  return result;
}

std::size_t AgentOverlayFS::discard(const std::optional<UUID>& sessionId) {
  const Overlay* current = overlayOf(sessionId);
  if (current == nullptr) return 0;
  // Counted before the new map is set, as the pointer leads into the old one. Zero can mean no
  // overlay or one with nothing staged.
  const std::size_t count = current->writes.size();
  std::map<UUID, Overlay> all = overlays.get();
  all.erase(keyOf(sessionId));
  overlays.set(std::move(all));
  return count;
}

}  // namespace vorlix
