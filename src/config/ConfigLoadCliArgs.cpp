// Applying the words the process was started with.

#include <array>
#include <climits>

#include "config/Args.h"
#include "config/Config.h"
#include "config/ReplayIterator.h"
#include "platform/ArgIterator.h"
#include "platform/Directory.h"
#include "platform/log/Log.h"

namespace nimbrel::config {

namespace {

// The process's arguments, each located by its position after the program.
// A word naming a command-line action ("+list-fonts") is the action runner's
// and is passed over, but only before "-e": what follows "-e" is the command,
// word for word ("-e vim +42 notes.txt").
class ProcessArguments final : public cli::args::Source {
 public:
  explicit ProcessArguments(platform::ArgIterator& words) noexcept : words_(words) {}

  std::optional<std::string_view> next() noexcept override {
    while (const std::optional<std::string_view> word = words_.next()) {
      if (in_command_ || !word->starts_with('+')) {
        in_command_ = in_command_ || *word == "-e";
        return word;
      }
    }
    return std::nullopt;
  }
  Diagnostic::Location location() const noexcept override { return Diagnostic::Cli{words_.handedOut()}; }

 private:
  platform::ArgIterator& words_;
  bool in_command_ = false;
};

// While command-line values are applied, the first font family given for a
// style replaces those the files gave, and later ones add to it.
class FontFamiliesReplaced {
 public:
  explicit FontFamiliesReplaced(Config& config) noexcept : config_(config) { mark(true); }
  ~FontFamiliesReplaced() { mark(false); }
  FontFamiliesReplaced(const FontFamiliesReplaced&) = delete;
  FontFamiliesReplaced& operator=(const FontFamiliesReplaced&) = delete;

 private:
  void mark(bool overwrite) noexcept {
    for (RepeatableString* families : {&config_.font_family, &config_.font_family_bold, &config_.font_family_italic,
                                       &config_.font_family_bold_italic}) {
      families->overwrite = overwrite;
    }
  }

  // The record whose lists are marked; it may trade contents meanwhile.
  Config& config_;
};

}  // namespace

Result<void> Config::loadCliArgs(const platform::Environment& environment) noexcept {
  config_default_files = true;
  const FontFamiliesReplaced replaced(*this);
  const std::size_t steps_before = _replay_steps.size();

  platform::ArgIterator words = TRY(platform::argsFromProcessInfo(heapAllocator()));
  ProcessArguments arguments(words);
  TRY(cli::args::parse(*this, arguments));

  if (!config_default_files && _replay_steps.size() > steps_before) {
    log(Level::info, "config", "config-default-files unset, discarding configuration from default files");
    // Rebuilt beside this record, which stays as it is when that fails.
    std::unique_ptr<Config> fresh = TRY(makeDefault(_arena->upstream()));
    fresh->_conditional_state = _conditional_state;
    Replay::Iterator command_line(*fresh, _replay_steps.items().subspan(steps_before), environment);
    TRY(cli::args::parse(*fresh, command_line));
    replaceWith(std::move(fresh));
  }

  std::array<char, PATH_MAX> buffer;
  const platform::Directory working_directory = TRY(platform::Directory::open({}));
  return expandPaths(TRY(working_directory.realPath(".", buffer)), environment);
}

}  // namespace nimbrel::config
