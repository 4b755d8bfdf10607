// Reading the files that "config-file" entries name, and the files those
// name in turn.

#include <algorithm>
#include <array>
#include <climits>
#include <variant>

#include "base/NamedEnum.h"
#include "config/Config.h"
#include "config/MessagePieces.h"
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

bool contains(const ArenaArray<std::string_view>& paths, std::string_view path) {
  return std::ranges::find(paths, path) != paths.end();
}

// Reads one included file, unless it was taken before under the same name
// or, through links, as the same file.
Result<void> include(Config& config, const Path& entry, ArenaArray<std::string_view>& taken,
                     const platform::Environment& environment) {
  const auto cycle = [&] { return recordProblem(config, {{"config-file ", entry.path, ": cycle detected"}}); };
  if (contains(taken, entry.path)) return cycle();
  TRY(taken.append(config.arena(), entry.path));

  Result<platform::File> file = platform::File::openForReading(entry.path);
  if (!file) {
    if (file.error() == Error::FileNotFound && entry.kind == Path::Kind::optional) return {};
    return recordProblem(config, {{"error opening config-file ", entry.path, ": error.", errorName(file.error())}});
  }
  std::array<char, PATH_MAX> buffer;
  if (const Result<std::string_view> real = platform::realPath(entry.path, buffer); real && *real != entry.path) {
    if (contains(taken, *real)) return cycle();
    TRY(taken.append(config.arena(), TRY(copyText(config.arena(), *real))));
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

  ArenaArray<std::string_view> taken;
  for (const std::string_view path : _read_default_files) TRY(taken.append(*_arena, path));
  // Files read add their own entries to the end of the list: breadth first.
  for (std::size_t index = 0; index < config_file.paths().size(); ++index) {
    const Path entry = config_file.paths()[index];
    if (!entry.path.empty()) TRY(include(*this, entry, taken, environment));
  }

  for (const Replay::Step& step : command_steps) TRY(_replay_steps.append(*_arena, step));
  return {};
}

}  // namespace nimbrel::config
