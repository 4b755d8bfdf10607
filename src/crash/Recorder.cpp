/*
 * Sets crash recording up and hands on what earlier runs recorded. `start` copies the environment
 * and spawns a thread that runs `init`; that finds the database folder, makes its pending folder,
 * passes the envelopes there to `transport`, and installs the signal handlers last. Because the
 * handlers come after the sweep, an envelope this run writes stays in place for the next start.
 */
#include "crash/Recorder.h"

#include <dirent.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string>

#include "base/CoreVersion.h"
#include "crash/FixedText.h"
#include "crash/SignalHandler.h"
#include "crash/Transport.h"
#include "platform/AllocatedPath.h"
#include "platform/File.h"
#include "platform/MakeDirectories.h"
#include "platform/StandardDir.h"
#include "platform/ThreadSpawn.h"
#include "platform/XdgDir.h"
#include "platform/log/Log.h"

namespace nimbrel::crash {

namespace {

// The views point at string literals, so the span `buildTags` gives out stays valid for the whole
// process.
constexpr std::array<Tag, 4> build_tags = {{
#ifdef NDEBUG
    {"build-mode", "ReleaseFast"},
#else
    {"build-mode", "Debug"},
#endif
    {"app-runtime", "none"},
    {"font-backend", "fontconfig_freetype"},
    {"renderer", "opengl"},
}};

constexpr std::string_view pending_suffix = ".envelope";

Result<platform::AllocatedPath> databaseFolder(Allocator& allocator, const platform::Environment& environment) {
  if (environment.variable("XDG_CACHE_HOME")) {
    return platform::xdgDir(allocator, environment, platform::xdg::Kind::cache, {.subdir = "nimbrel/sentry"});
  }
  return platform::standardDir(allocator, environment, platform::StandardFolder::caches, "com.tobrennik.nimbrel",
                               "sentry");
}

Result<std::string> readWhole(std::string_view path) {
  platform::File file = TRY(platform::File::openForReading(path));
  std::string bytes;
  std::array<char, 16 * 1024> buffer;
  for (;;) {
    // A count of zero is the end of the file; a failed read returns its error and drops the bytes
    // gathered so far.
    const std::size_t count = TRY(file.read(std::span<char>(buffer)));
    if (count == 0) return bytes;
    bytes.append(buffer.data(), count);
  }
}

// What earlier runs' crashes left: each kept as a crash file, then removed.
void keepPending(Allocator& allocator, const platform::Environment& environment, std::string_view folder) {
  DIR* const directory = ::opendir(std::string(folder).c_str());
  if (directory == nullptr) return;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    // The size check passes over a file named just ".envelope", which has no id before the suffix.
    if (!name.ends_with(pending_suffix) || name.size() == pending_suffix.size()) continue;
    const std::string path = std::string(folder) + "/" + std::string(name);
    if (const Result<std::string> bytes = readWhole(path)) transport(allocator, environment, *bytes);
    ::unlink(path.c_str());
  }
  ::closedir(directory);
}

// The tags as members of a JSON object, without its braces.
std::string tagMembers() {
  std::array<char, 1024> buffer;
  FixedText text(buffer);
  for (const Tag& tag : build_tags) {
    // The address tells the first tag from the rest, so commas stand only between members:
    // "build-mode":"Debug","app-runtime":"none" and so on.
    if (&tag != build_tags.data()) text.append(",");
    text.jsonString(tag.key).append(":").jsonString(tag.value);
  }
  return std::string(text.view());
}

// The variables the recorder reads, copied when it starts.
class CopiedEnvironment final : public platform::Environment {
 public:
  explicit CopiedEnvironment(const platform::Environment& from) : user_(from.user()) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (const std::optional<std::string_view> value = from.variable(names[i])) values_[i] = std::string(*value);
    }
  }

  // A name outside `names` reads as unset even if the process has it, so a variable that `init`
  // comes to need must be added there. The view returned points into this copy and lives as long
  // as it does.
  std::optional<std::string_view> variable(std::string_view name) const noexcept override {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name && values_[i]) return std::string_view(*values_[i]);
    }
    return std::nullopt;
  }

  uid_t user() const noexcept override { return user_; }

 private:
  static constexpr std::array<std::string_view, 3> names = {"HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};
  std::array<std::optional<std::string>, names.size()> values_;
  uid_t user_;
};

// Owned by `start` until the thread is running, and by that thread from then on.
struct StartRecord {
  Allocator& allocator;
  CopiedEnvironment environment;
};

// Has no caller to return an error to, so a failure becomes a line of text. The record goes last,
// since `init` reads the environment inside it by reference.
void* runInit(void* argument) noexcept {
  platform::nameThread("sentry-init");
  StartRecord* const record = static_cast<StartRecord*>(argument);
  if (const Result<void> started = init(record->allocator, record->environment); !started) {
    writeThreadFailureLine(started.error());
  }
  record->allocator.destroy(record);
  return nullptr;
}

}  // namespace

std::span<const Tag> buildTags() noexcept { return build_tags; }

Result<void> init(Allocator& allocator, const platform::Environment& environment) noexcept {
  const platform::AllocatedPath database = TRY(databaseFolder(allocator, environment));
  const platform::AllocatedPath pending = TRY(platform::AllocatedPath::join(allocator, {database.view(), "pending"}));
  TRY(platform::makeDirectories(pending.view()));
  keepPending(allocator, environment, pending.view());
  const std::string tags = tagMembers();
  // The handler's side copies the path and the tags into its own static buffers, so these locals
  // may end with this call.
  return installHandlers(pending.view(), {.release = core_version, .tags = tags});
}

Result<pthread_t> start(Allocator& allocator, const platform::Environment& environment) noexcept {
  StartRecord* const record = TRY(allocator.create<StartRecord>(allocator, CopiedEnvironment(environment)));
  const Result<pthread_t> thread = platform::spawnThread(runInit, record);
  // Without a thread nobody else frees the record. After a successful spawn it must not be touched
  // here: the thread may already have destroyed it.
  if (!thread) allocator.destroy(record);
  return thread;
}

void close() noexcept { uninstallHandlers(); }

}  // namespace nimbrel::crash
