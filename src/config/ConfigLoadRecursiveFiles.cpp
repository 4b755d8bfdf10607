// Reading the files that "config-file" entries name, and the files those
// name in turn.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <variant>

#include "base/NamedEnum.h"
#include "base/Wyhash.h"
#include "config/Config.h"
#include "config/MessagePieces.h"
#include "input/OrderedHashMap.h"
#include "platform/Directory.h"

namespace nimbrel::config {

namespace {

// A problem with an included file: no location, no key, and recorded as a
// step, since a rebuild does not read the files again.
Result<void> recordProblem(Config& config, const MessagePieces& message) {
  return withFormatted(message, [&](std::string_view text) {
    return config.recordReplayedDiagnostic({Diagnostic::None{}, {}, text});
  });
}

// The paths of the files taken so far, as named and as real paths, found by
// hash: a file may name a great many includes, and each is looked up. The
// texts stay the record's; the set is scratch memory of the walk.
class TakenPaths {
 public:
  explicit TakenPaths(Allocator& allocator) noexcept : allocator_(allocator) {}
  ~TakenPaths() { paths_.release(allocator_); }
  TakenPaths(const TakenPaths&) = delete;
  TakenPaths& operator=(const TakenPaths&) = delete;

  bool contains(std::string_view path) const noexcept { return paths_.find(path).has_value(); }
  // The path must live as long as the set. OutOfMemory.
  [[nodiscard]] Result<void> add(std::string_view path) noexcept {
    TRY(paths_.getOrPut(allocator_, path, {}));
    return {};
  }

 private:
  struct PathKey {
    static std::uint32_t hash(std::string_view path) noexcept {
      return std::uint32_t(Wyhash::hash({reinterpret_cast<const std::uint8_t*>(path.data()), path.size()}));
    }
    static bool eql(std::string_view a, std::string_view b) noexcept { return a == b; }
  };
  struct Taken {};

  Allocator& allocator_;
  input::OrderedHashMap<std::string_view, Taken, PathKey> paths_;
};

// Reads one included file, unless it was taken before under the same name
// or, through links, as the same file.
Result<void> include(Config& config, const Path& entry, TakenPaths& taken, const platform::Environment& environment) {
  const auto cycle = [&] { return recordProblem(config, {{"config-file ", entry.path, ": cycle detected"}}); };
  if (taken.contains(entry.path)) return cycle();
  TRY(taken.add(entry.path));

  Result<platform::File> file = platform::File::openForReading(entry.path);
  if (!file) {
    if (file.error() == Error::FileNotFound && entry.kind == Path::Kind::optional) return {};
    return recordProblem(config, {{"error opening config-file ", entry.path, ": error.", errorName(file.error())}});
  }
  std::array<char, PATH_MAX> buffer;
  if (const Result<std::string_view> real = platform::realPath(entry.path, buffer); real && *real != entry.path) {
    if (taken.contains(*real)) return cycle();
    TRY(taken.add(TRY(copyText(config.arena(), *real))));
  }

  const platform::FileKind kind = TRY(file->status()).kind;
  if (kind == platform::FileKind::file) return config.loadReader(*file, entry.path, environment);
  return recordProblem(config,
                       {{"config-file ", entry.path, ": not reading because file type is ", input::enumName(kind)}});
}

}  // namespace

Result<void> Config::loadRecursiveFiles(const platform::Environment& environment) noexcept {
  if (config_file.paths().empty()) return {};

  // The command after "-e" stays last: its steps wait aside while the
  // included files add theirs. On an error they are dropped.
  const std::span<Replay::Step> steps = _replay_steps.items();
  const auto marker = std::ranges::find_if(
      steps, [](const Replay::Step& step) { return std::holds_alternative<Replay::CommandMarker>(step); });
  ArenaArray<Replay::Step> command_steps;
  TRY(command_steps.reserve(*_arena, std::size_t(steps.end() - marker)));
  for (const Replay::Step& step : std::span(marker, steps.end())) TRY(command_steps.append(*_arena, step));
  _replay_steps.truncate(std::size_t(marker - steps.begin()));

  TakenPaths taken(_arena->upstream());
  for (const std::string_view path : _read_default_files) TRY(taken.add(path));
  // Files read add their own entries to the end of the list: breadth first.
  for (std::size_t index = 0; index < config_file.paths().size(); ++index) {
    const Path entry = config_file.paths()[index];
    if (!entry.path.empty()) TRY(include(*this, entry, taken, environment));
  }

  for (const Replay::Step& step : command_steps) TRY(_replay_steps.append(*_arena, step));
  return {};
}

}  // namespace nimbrel::config
