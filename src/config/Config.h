#pragma once

// The configuration record: one field per key of KeyTable.h, all of whose
// memory lives in the record's own arena, with the diagnostics and loading
// steps it was built with. A record is built by one thread and not changed
// once handed to the rest of the core.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Arena.h"
#include "base/ArenaArray.h"
#include "base/Error.h"
#include "config/BackgroundBlur.h"
#include "config/BoldColor.h"
#include "config/ClipboardCodepointMap.h"
#include "config/Color.h"
#include "config/ColorList.h"
#include "config/Command.h"
#include "config/ConditionalState.h"
#include "config/DiagnosticList.h"
#include "config/Duration.h"
#include "config/Enumerations.h"
#include "config/EnvironmentMap.h"
#include "config/FlagSets.h"
#include "config/FontCodepointMap.h"
#include "config/FontStyle.h"
#include "config/FontVariation.h"
#include "config/Input.h"
#include "config/KeyRemapSet.h"
#include "config/KeyTable.h"
#include "config/Keybinds.h"
#include "config/LaunchOrigin.h"
#include "config/MetricModifier.h"
#include "config/MouseScrollMultiplier.h"
#include "config/Palette.h"
#include "config/Path.h"
#include "config/QuickTerminalSize.h"
#include "config/RepeatableCommand.h"
#include "config/RepeatableLink.h"
#include "config/RepeatablePath.h"
#include "config/RepeatableString.h"
#include "config/Replay.h"
#include "config/SelectionWordChars.h"
#include "config/Surroundings.h"
#include "config/Theme.h"
#include "config/WindowDecoration.h"
#include "config/WindowPadding.h"
#include "config/WorkingDirectory.h"
#include "platform/File.h"

namespace nimbrel::config {

// The spellings of the key table.
template <class T>
using Optional = std::optional<T>;
template <class T>
using List = ArenaArray<T>;
// Zero-terminated in the record's arena.
using Text = std::string_view;

// The palette every record starts with.
Palette builtinPalette() noexcept;

constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept { return Color{{r, g, b}}; }
constexpr TerminalColor terminalRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
  return TerminalColor{rgb(r, g, b)};
}
constexpr Duration milliseconds(std::uint64_t count) noexcept { return Duration{count * 1'000'000}; }
constexpr Duration seconds(std::uint64_t count) noexcept { return milliseconds(count * 1000); }

class Config {
 public:
  // A record holding every default: the default key bindings, command
  // palette entries and word characters, and the built-in link. Its arena
  // draws on `backing`. OutOfMemory leaves nothing allocated.
  [[nodiscard]] static Result<std::unique_ptr<Config>> makeDefault(Allocator& backing = heapAllocator()) noexcept;

  // The complete load of the command-line actions: defaults, the default
  // files, the command line, the included files, then finalization. Any
  // error releases the record and is returned.
  [[nodiscard]] static Result<std::unique_ptr<Config>> load(Allocator& backing = heapAllocator(),
                                                            const Surroundings& surroundings = {}) noexcept;

  ~Config();
  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  // Sets the field of the key named `key` (exact bytes) from `value`: an
  // empty value restores the key's default, no value is true for booleans
  // and ValueRequired for most other keys. InvalidField for no such key;
  // InvalidValue for a bad boolean, number or name; the value type's own
  // errors as they are. On failure the field keeps its value, except what an
  // in-place parser of an optional value changed before it failed.
  [[nodiscard]] Result<void> parseField(std::string_view key, std::optional<std::string_view> value) noexcept;

  // The deprecated "bold-is-bright": true makes "bold-color" bright, false
  // changes nothing; whether the value was a boolean (an absent one is true).
  bool compatBoldIsBright(std::optional<std::string_view> value) noexcept;

  // Whether the key holds another value in `candidate` than in `reference`.
  static bool changed(const Config& reference, const Config& candidate, Key key) noexcept;

  // Records an expand step, then makes every path value absolute against
  // `base` (empty: the working directory): "background-image", "config-file",
  // "custom-shader", "bell-audio-path", "gtk-custom-css". The first hard
  // error (NameTooLong, the base's open error, OutOfMemory) stops; paths
  // before it stay expanded.
  [[nodiscard]] Result<void> expandPaths(std::string_view base,
                                         const platform::Environment& environment = platform::processEnvironment()) noexcept;

  // Adds the diagnostic and records it as a step, so that a rebuild reports
  // it again without meeting its cause (an included file, an unreadable line).
  [[nodiscard]] Result<void> recordReplayedDiagnostic(const Diagnostic& diagnostic) noexcept;

  Arena& arena() noexcept { return *_arena; }

 private:
  explicit Config(std::unique_ptr<Arena> arena) noexcept;

  // Puts the key's default back, allocating in the arena where it must.
  [[nodiscard]] Result<void> reset(Key key) noexcept;

  // Declared first: every value below lives in it. Values keep pointers to
  // the arena itself, so it stays where it is while records trade contents.
  std::unique_ptr<Arena> _arena;

  // Finishing a record (theme, shell, ranges) and rebuilding it under another
  // conditional state.
 public:
  // Completes a loaded record: the theme under the user's values, the shell
  // and working directory of new terminals, font families, the terminal
  // type, the double-click interval, values clamped to their ranges. Theme
  // problems become diagnostics. OutOfMemory, or an error of applying the
  // theme file or replaying the record onto it; a theme is applied whole or
  // not at all, and the steps done before an error stay done.
  [[nodiscard]] Result<void> finalize(const Surroundings& surroundings = {}) noexcept;

  // An independent copy on `backing`, sharing no storage with this record:
  // its steps replayed under the same conditional state, finished when this
  // one was, with this record's diagnostics. OutOfMemory, or an error of
  // replaying or finishing it; nothing stays allocated then.
  [[nodiscard]] Result<std::unique_ptr<Config>> clone(Allocator& backing,
                                                      const Surroundings& surroundings = {}) const noexcept;

  // A new finished record replayed under `state`; null when the record does
  // not depend on anything that differs in `state`. This record is only read.
  [[nodiscard]] Result<std::unique_ptr<Config>> changeConditionalState(
      ConditionalState state, const Surroundings& surroundings = {}) const noexcept;

  // "not reading theme from", the quoted path, ": error." and the error's
  // name; zero-terminated in `allocator`. OutOfMemory.
  [[nodiscard]] static Result<std::string_view> themeErrorMessage(Allocator& allocator, std::string_view path,
                                                                  Error error) noexcept;
  // "not reading theme from", the quoted path, ": it is a " and the file's
  // kind ("directory", "named_pipe", ...); zero-terminated in `allocator`.
  // OutOfMemory.
  [[nodiscard]] static Result<std::string_view> themeKindMessage(Allocator& allocator, std::string_view path,
                                                                 std::string_view kind) noexcept;

 private:
  [[nodiscard]] Result<void> loadTheme(const Surroundings& surroundings) noexcept;
  [[nodiscard]] Result<void> chooseShell(LaunchOrigin origin, const platform::Environment& environment) noexcept;
  // `fresh` takes this record's place; this record's earlier contents go
  // with `fresh`.
  void replaceWith(std::unique_ptr<Config> fresh) noexcept;

 public:
#define NIMBREL_CONFIG_FIELD(identifier, Type, repeats, ...) Type identifier = __VA_ARGS__;
  NIMBREL_CONFIG_KEYS(NIMBREL_CONFIG_FIELD)
#undef NIMBREL_CONFIG_FIELD

  DiagnosticList _diagnostics{*_arena};
  ConditionalState _conditional_state;
  ConditionalSet _conditional_set;
  ArenaArray<Replay::Step> _replay_steps;
  bool _xdg_terminal_exec = false;
  // finalize() succeeded.
  bool _finalized = false;

  // Loading from files and the command line. Every operation takes the
  // environment that locates the home and XDG folders, and adds to what the
  // record holds; bad entries become diagnostics, never errors.

  // Reads the default files, the XDG folder's before the application-support
  // folder's, each folder's older name before its preferred one, and writes
  // the commented template when none exists. Problems with the files are
  // logged; the errors are those of building their paths.
  [[nodiscard]] Result<void> loadDefaultFiles(
      const platform::Environment& environment = platform::processEnvironment()) noexcept;

  // Reads one file; a relative path is taken against the working directory.
  // Success, after a warning, for something that is not a regular file; else
  // FileNotFound, FileOpenFailed, FileIsEmpty or an error of loadReader.
  [[nodiscard]] Result<void> loadFile(
      std::string_view path, const platform::Environment& environment = platform::processEnvironment()) noexcept;

  enum class OptionalFile : std::uint8_t { loaded, not_found, failed };
  // loadFile for a file that may be missing: a missing one is passed over in
  // silence, any other error is logged.
  OptionalFile loadOptionalFile(std::string_view path,
                                const platform::Environment& environment = platform::processEnvironment()) noexcept;

  // Applies the lines of the open file, then expands path values against the
  // file's directory. OutOfMemory, or a hard error of expandPaths.
  [[nodiscard]] Result<void> loadReader(
      platform::File& file, std::string_view path,
      const platform::Environment& environment = platform::processEnvironment()) noexcept;

  // Reads the files that "config-file" names, breadth first, each one once:
  // a file named again, a default file included, is a cycle. Problems with
  // them are recorded as diagnostics that a rebuild reports again. The "-e"
  // command's steps stay last. OutOfMemory, a failed status query, or an
  // error of loadReader.
  [[nodiscard]] Result<void> loadRecursiveFiles(
      const platform::Environment& environment = platform::processEnvironment()) noexcept;

  // Applies the process's arguments ("+action" words before "-e" passed
  // over), then expands path values against the working directory. When they
  // turn "config-default-files" off, the record is rebuilt from defaults and
  // the command line alone. OutOfMemory, the working directory's error, or
  // an error of expandPaths.
  [[nodiscard]] Result<void> loadCliArgs(
      const platform::Environment& environment = platform::processEnvironment()) noexcept;

  // The real paths of the default files read, so that an include of one of
  // them counts as a cycle.
  ArenaArray<std::string_view> _read_default_files;
};

// Writes "key = value" and a line feed, each part whole; a value that the
// file reader would change (blanks at an edge, enclosing double quotes) goes
// between one more pair of quotes, which the reader removes.
[[nodiscard]] Result<void> formatEntry(std::string_view key, std::string_view value, input::Writer& out) noexcept;

// A value's text, written on request: an entry line asks for it twice, first
// to see its edges, then to write it, so that no value is held whole. The
// text must be the same both times.
class ValueText {
 public:
  [[nodiscard]] virtual Result<void> writeTo(input::Writer& out) const noexcept = 0;

 protected:
  ~ValueText() = default;
};

// The same entry line with the value written by `value`, however long. An
// error of the value's own comes before anything of the line is written; an
// error of the writer may leave part of the line.
[[nodiscard]] Result<void> formatEntry(std::string_view key, const ValueText& value, input::Writer& out) noexcept;

// The same with the value written by `write(out)`.
template <std::invocable<input::Writer&> Write>
[[nodiscard]] Result<void> formatEntry(std::string_view key, const Write& write, input::Writer& out) noexcept {
  class Text final : public ValueText {
   public:
    explicit Text(const Write& write) noexcept : write_(write) {}
    Result<void> writeTo(input::Writer& to) const noexcept override { return write_(to); }

   private:
    const Write& write_;
  };
  return formatEntry(key, Text(write), out);
}

// The hint ", valid values are: " and the names of the enumeration key named
// `key_name`; nothing for another key or no key.
[[nodiscard]] Result<void> writeValidValues(std::string_view key_name, input::Writer& out) noexcept;

// Writes "# ", the text and a line feed.
[[nodiscard]] Result<void> formatCommentLine(input::Writer& out, std::string_view text) noexcept;

}  // namespace nimbrel::config
