/*
 * Feeds the words of a Source into a Config: parse() records a word as a replay step, splits it
 * into key and value, and offers it to the field of that key, then to the handler for deprecated
 * ones. A word that both refuse becomes a diagnostic at the source's location, and reading goes
 * on. After "-e" the remaining words are still recorded, but they form the initial command instead
 * of being applied as options. An error while recording travels up through TRY and ends the
 * reading.
 */
#include "config/Args.h"

#include "config/Compatibility.h"
#include "config/Config.h"
#include "config/InvalidValue.h"
#include "platform/log/Log.h"

namespace nimbrel::cli::args {

namespace {

using config::Config;
using config::Diagnostic;
using Value = std::optional<std::string_view>;

// Recorded with the conditions it was applied under, so that a replay of the
// record under another state leaves it out as the first replay did.
Result<std::string_view> recordArg(Config& config, std::string_view text,
                                   std::span<const config::Condition> conditions) {
  // The source's text is valid only until its next call, so the step and the caller both get this
  // arena copy.
  const std::string_view kept = TRY(config::copyText(config.arena(), text));
  if (conditions.empty()) {
    TRY(config._replay_steps.append(config.arena(), config::Replay::Step(config::Replay::Arg{kept})));
    return kept;
  }
  const std::span<config::Condition> copied = TRY(config.arena().allocArray<config::Condition>(conditions.size()));
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    std::construct_at(&copied[i], conditions[i]);
    // The value's text gets an arena copy as well, because the step outlives what the source lent.
    copied[i].value = TRY(config::copyText(config.arena(), conditions[i].value));
  }
  TRY(config._replay_steps.append(config.arena(), config::Replay::Step(config::Replay::ConditionalArg{copied, kept})));
  return kept;
}

Result<void> recordDiagnostic(Config& config, Diagnostic::Location location, std::string_view key,
                              std::string_view message) {
  return config._diagnostics.append(Diagnostic{location, key, message});
}

// The message of a rejected value: the value itself, then for a key that
// takes one name of a fixed set, the names.
struct RejectedValue {
  std::string_view key;
  Value value;
  bool required;

  Result<void> format(input::Writer& out) const noexcept {
    if (required) {
      TRY(out.write("value required"));
    } else {
      TRY(writeInvalidValue(out, value));
    }
    return config::writeValidValues(key, out);
  }
};

// "unknown error error.Foo".
struct UnknownError {
  Error error;

  Result<void> format(input::Writer& out) const noexcept {
    TRY(out.write("unknown error error."));
    return out.write(errorName(error));
  }
};

// Records the diagnostic whose message `composer` writes; `fallback`, when
// there is one, stands in for a message that cannot be composed.
template <class Composer>
Result<void> recordComposed(Config& config, Diagnostic::Location location, std::string_view key,
                            const Composer& composer, std::optional<std::string_view> fallback) {
  // An error here leads to the fallback when there is one; without one it goes to the caller and
  // ends parse().
  const Result<void> recorded = config::withFormatted(
      composer, [&](std::string_view message) { return recordDiagnostic(config, location, key, message); });
  if (recorded || !fallback) return recorded;
  return recordDiagnostic(config, location, key, *fallback);
}

Result<void> recordRejection(Config& config, Diagnostic::Location location, std::string_view key, Value value,
                             Error error) {
  switch (error) {
    case Error::OutOfMemory:
      // Passed on instead of recorded, which is what makes parse() stop.
      return fail(error);
    case Error::InvalidValue:
      return recordComposed(config, location, key, RejectedValue{key, value, false}, "invalid value");
    case Error::ValueRequired:
      return recordComposed(config, location, key, RejectedValue{key, value, true}, "value required");
    case Error::InvalidField:
      return recordDiagnostic(config, location, key, "unknown field");
    default:
      return recordComposed(config, location, key, UnknownError{error}, std::nullopt);
  }
}

Result<void> applyArg(Config& config, std::string_view text, Diagnostic::Location location) {
  const std::optional<OptionWord> word = splitOptionWord(text);
  // The whole word stands in as the key, so "font-size=12" without dashes is reported as
  // "font-size=12: invalid field".
  if (!word) return recordDiagnostic(config, location, text, "invalid field");
  const auto [key, value] = *word;

  const Result<void> parsed = config.parseField(key, value);
  if (parsed) return {};
  // The field is asked first, so the handler sees only what the field refused: a key it does not
  // know, or an old value such as "desktop" for gtk-single-instance. OutOfMemory bypasses the
  // handler, as it says nothing about the argument.
  if (parsed.error() != Error::OutOfMemory && config::acceptDeprecatedField(config, key, value)) {
    log(Level::info, "cli", "compatibility handler for {} handled error, you may be using a deprecated field: {}",
        key, parsed.error());
    return {};
  }
  // Reports the field's own error, whatever the handler tried in between.
  return recordRejection(config, location, key, value, parsed.error());
}

// What follows "-e" is the command to run, word for word, with no shell.
Result<void> commandTail(Config& config, Source& source) {
  // Taken before the loop, because location() follows the word handed out last and would no longer
  // point at "-e".
  const Diagnostic::Location marker_location = source.location();
  TRY(config._replay_steps.append(config.arena(), config::Replay::Step(config::Replay::CommandMarker{})));

  ArenaArray<std::string_view> words;
  while (const Value text = source.next()) {
    TRY(words.append(config.arena(), TRY(recordArg(config, *text, source.conditions()))));
  }

  // The marker step stays in the record, but the settings below keep their values.
  if (words.empty()) return recordDiagnostic(config, marker_location, {}, "missing command after -e");
  // The words are the arena copies from recordArg(), so the command does not depend on the source.
  config.initial_command = config::Command{config::Command::Direct{words}};
  config.gtk_single_instance = config::GtkSingleInstance::false_;
  config.quit_after_last_window_closed = true;
  config.quit_after_last_window_closed_delay.reset();
  // An explicit none survives; another setting, such as fish, goes back to detect.
  if (config.shell_integration != config::ShellIntegration::none) {
    config.shell_integration = config::ShellIntegration::detect;
  }
  return {};
}

}  // namespace

std::optional<OptionWord> splitOptionWord(std::string_view word) noexcept {
  if (word.size() < 2 || !word.starts_with("--")) return std::nullopt;
  const std::string_view entry = word.substr(2);
  // Only the first "=" splits: "--keybind=ctrl+a=copy" gives the key "keybind" and the value
  // "ctrl+a=copy".
  const std::size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return OptionWord{entry, std::nullopt};
  return OptionWord{entry.substr(0, equals), entry.substr(equals + 1)};
}

Result<void> parse(Config& config, Source& source) noexcept {
  while (const Value text = source.next()) {
    // Checked before recordArg(), since the marker has a step kind of its own. commandTail() reads
    // the source to its end, so nothing is left for this loop.
    if (*text == "-e") return commandTail(config, source);
    // Recorded before it is applied, so that a refused argument is a step too.
    const std::string_view kept = TRY(recordArg(config, *text, source.conditions()));
    TRY(applyArg(config, kept, source.location()));
  }
  return {};
}

}  // namespace nimbrel::cli::args
