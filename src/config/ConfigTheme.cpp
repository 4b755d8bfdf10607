// The theme step of finishing a record: the theme file's values, made
// conditional on the current appearance, with the user's values laid over
// them.

#include <memory>
#include <optional>
#include <string_view>

#include "config/Args.h"
#include "config/Config.h"
#include "config/LineIterator.h"
#include "config/MessagePieces.h"
#include "config/ReplayIterator.h"
#include "config/ThemeDirIterator.h"
#include "config/ThemeLines.h"
#include "platform/AllocatedPath.h"
#include "platform/File.h"

namespace nimbrel::config {

namespace {

struct ThemeFile {
  platform::File file;
  platform::AllocatedPath path;
};

using Found = Result<std::optional<ThemeFile>>;

Result<void> note(Config& config, const MessagePieces& message) {
  return appendDiagnostic(config._diagnostics, Diagnostic::None{}, message);
}

Found openAbsolute(Config& config, std::string_view path) {
  Result<platform::File> file = platform::File::openForReading(path);
  if (file) return ThemeFile{std::move(*file), TRY(platform::AllocatedPath::join(heapAllocator(), {path}))};
  if (file.error() == Error::FileNotFound) {
    TRY(note(config, {{"failed to load theme from the path \"", path, "\""}}));
  } else {
    TRY(note(config, {{"failed to load theme from the path \"", path, "\": error.", errorName(file.error())}}));
  }
  return std::nullopt;
}

// The name in the first themes folder that has it.
Found search(Config& config, std::string_view name, const Surroundings& surroundings) {
  Allocator& heap = heapAllocator();
  ThemeDirIterator dirs(heap, surroundings.environment, surroundings.resources_dir);
  while (const std::optional<ThemeDirIterator::Dir> dir = TRY(dirs.next())) {
    platform::AllocatedPath path = TRY(platform::AllocatedPath::join(heap, {dir->path.view(), name}));
    Result<platform::File> file = platform::File::openForReading(path.view());
    if (file) return ThemeFile{std::move(*file), std::move(path)};
    if (file.error() != Error::FileNotFound) {
      TRY(note(config, {{"failed to load theme \"", name, "\" from the file \"", path.view(),
                         "\": error.", errorName(file.error())}}));
      return std::nullopt;
    }
  }
  ThemeDirIterator tried(heap, surroundings.environment, surroundings.resources_dir);
  while (const std::optional<ThemeDirIterator::Dir> dir = TRY(tried.next())) {
    const platform::AllocatedPath path = TRY(platform::AllocatedPath::join(heap, {dir->path.view(), name}));
    TRY(note(config, {{"theme \"", name, "\" not found, tried path \"", path.view(), "\""}}));
  }
  return std::nullopt;
}

Found openTheme(Config& config, std::string_view name, const Surroundings& surroundings) {
  if (name.starts_with('/')) return openAbsolute(config, name);
  // A relative name is a file name: it may not reach into other folders.
  if (name.find('/') != std::string_view::npos) {
    TRY(note(config, {{"theme \"", name, "\" cannot include path separators unless it is an absolute path"}}));
    return std::nullopt;
  }
  return search(config, name, surroundings);
}

// Whether the opened theme is a regular file; if not, a diagnostic says what
// it is. A message that cannot be composed is left out.
Result<bool> isRegularFile(Config& config, const ThemeFile& theme) {
  const Result<platform::File::Status> status = theme.file.status();
  if (status && status->kind == platform::FileKind::file) return true;
  Allocator& heap = heapAllocator();
  const Result<std::string_view> message =
      status ? Config::themeKindMessage(heap, theme.path.view(), input::enumName(status->kind))
             : Config::themeErrorMessage(heap, theme.path.view(), status.error());
  if (!message) return false;
  const Result<void> noted = note(config, {{*message}});
  heap.free(const_cast<char*>(message->data()), message->size() + 1, 1);
  TRY(noted);
  return false;
}

std::string_view folderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// The theme's steps apply only under the appearance they were loaded for, so
// that a rebuild under the other one leaves them out and loads its own theme.
Result<void> conditionOnAppearance(Config& theme_record, ConditionalTheme appearance) {
  Arena& arena = theme_record.arena();
  const Condition current{ConditionKey::theme, Condition::Op::eq, input::enumName(appearance)};
  const Condition* const alone = TRY(arena.create<Condition>(current));
  for (Replay::Step& step : theme_record._replay_steps.items()) {
    if (std::holds_alternative<Replay::CommandMarker>(step)) break;
    if (const auto* arg = std::get_if<Replay::Arg>(&step)) {
      step = Replay::ConditionalArg{{alone, 1}, arg->arg};
    } else if (const auto* conditional = std::get_if<Replay::ConditionalArg>(&step)) {
      const std::span<Condition> all = TRY(arena.allocArray<Condition>(conditional->conditions.size() + 1));
      std::construct_at(&all[0], current);
      std::ranges::uninitialized_copy(conditional->conditions, all.subspan(1));
      step = Replay::ConditionalArg{all, conditional->arg};
    }
  }
  return {};
}

}  // namespace

Result<void> Config::loadTheme(const Surroundings& surroundings) noexcept {
  if (!theme) return {};
  // Decided before the theme loads: the names are views into the arena that
  // goes with the record's earlier contents when the theme takes their place.
  const bool follows_appearance = theme->light != theme->dark;
  const std::string_view name = _conditional_state.theme == ConditionalTheme::dark ? theme->dark : theme->light;

  if (std::optional<ThemeFile> found = TRY(openTheme(*this, name, surroundings))) {
    if (TRY(isRegularFile(*this, *found))) {
      std::unique_ptr<Config> fresh = TRY(makeDefault(_arena->upstream()));
      fresh->_conditional_state = _conditional_state;

      cli::args::LineIterator lines(*fresh, found->file, found->path.view());
      lines.skipByteOrderMark();
      ThemeLines allowed(*fresh, lines, name);
      TRY(cli::args::parse(*fresh, allowed));
      TRY(lines.result());
      TRY(allowed.result());
      // A theme's relative paths name files beside it.
      TRY(fresh->expandPaths(folderOf(found->path.view()), surroundings.environment));
      TRY(conditionOnAppearance(*fresh, _conditional_state.theme));

      Replay::Iterator users =
          Replay::Iterator::withoutConditional(*fresh, _replay_steps.items(), surroundings.environment);
      TRY(cli::args::parse(*fresh, users));
      replaceWith(std::move(fresh));
    }
  }

  if (follows_appearance) {
    if (window_theme == WindowTheme::auto_) window_theme = WindowTheme::system;
    _conditional_set.insert(ConditionKey::theme);
  }
  return {};
}

}  // namespace nimbrel::config
