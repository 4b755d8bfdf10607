// OSC 9: a desktop notification, unless the text starts with one of ConEmu's
// sub-command numbers and ";".

#include <algorithm>

#include "terminal/color/TextReading.h"
#include "terminal/osc/CommandParsers.h"

namespace nimbrel::terminal::osc {

namespace {

using terminal::color::parseUnsigned;

// Used when the duration is no number or does not fit in 16 bits.
constexpr std::uint16_t default_sleep_ms = 100;
// Longer durations that still fit in 16 bits are cut to this.
constexpr std::uint16_t max_sleep_ms = 10000;
constexpr std::uint8_t max_progress = 100;

// A command whose string is the text after a sub-command prefix.
enum class StringCommand : std::uint8_t {
  // The fallback: it has no prefix in the table below and takes the whole text.
  notification,
  message_box,
  tab_title,
  guimacro,
  run_process,
  environment_variable,
  comment,
  pwd,
};

struct StringCommandPrefix {
  std::string_view prefix;
  StringCommand command;
};

// Each prefix includes its ";", so "2x" does not match "2;" and no prefix is the start of another.
// At most one entry fits a text, whatever the order of the table.
constexpr StringCommandPrefix string_commands[] = {
    {"11;", StringCommand::comment},    {"2;", StringCommand::message_box},
    {"3;", StringCommand::tab_title},   {"6;", StringCommand::guimacro},
    {"7;", StringCommand::run_process}, {"8;", StringCommand::environment_variable},
    {"9;", StringCommand::pwd},
};

// The two limits act differently: 20000 is parsed and cut to 10000, but 70000 is above UINT16_MAX,
// fails to parse and gives the default of 100.
ConemuSleep sleepFor(std::string_view rest) {
  const std::optional<std::uint64_t> ms = parseUnsigned(rest, 10, UINT16_MAX);
  if (!ms) return {default_sleep_ms};
  return {std::uint16_t(std::min<std::uint64_t>(*ms, max_sleep_ms))};
}

// "10" alone, or "10;" and a mode digit.
std::optional<ConemuXtermEmulation> xtermEmulation(std::string_view text) {
  if (text == "10") return ConemuXtermEmulation{true, true};
  // Four characters are needed before text[3] may be read. What follows the mode digit is not
  // looked at.
  if (text.size() < 4 || text[2] != ';') return std::nullopt;
  switch (text[3]) {
    case '0':
      return ConemuXtermEmulation{false, false};
    case '1':
      return ConemuXtermEmulation{true, true};
    case '2':
      return ConemuXtermEmulation{std::nullopt, false};
    case '3':
      return ConemuXtermEmulation{std::nullopt, true};
    default:
      return std::nullopt;
  }
}

// "4;", a state digit, and for some states ";" and a percentage.
std::optional<ConemuProgressReport> progressReport(std::string_view text) {
  using State = ConemuProgressReport::State;
  // The caller has matched "4;", so the state digit is at index 2. The range check keeps the cast
  // below within the states 0 to 4, whose enumerators must keep these values.
  if (text.size() < 3 || text[2] < '0' || text[2] > '4') return std::nullopt;
  const auto state = State(text[2] - '0');
  // These two states ignore a percentage: "4;0;50" reports none.
  if (state == State::remove || state == State::indeterminate)
    return ConemuProgressReport{state, std::nullopt};
  // Without a percentage, "4;1" means 0 percent, while "4;2" and "4;4" leave the progress absent.
  if (text.size() < 4 || text[3] != ';') {
    return ConemuProgressReport{state, state == State::set ? std::optional<std::uint8_t>(0) : std::nullopt};
  }
  // The wide limit lets 250 parse and be cut to 100 below. An empty, non-numeric or over 64-bit
  // number leaves the progress absent, even for the set state.
  const std::optional<std::uint64_t> percent = parseUnsigned(text.substr(4), 10, UINT64_MAX);
  if (!percent) return ConemuProgressReport{state, std::nullopt};
  return ConemuProgressReport{state, std::uint8_t(std::min<std::uint64_t>(*percent, max_progress))};
}

// The commands that carry no string.
std::optional<Command> plainCommand(std::string_view text) {
  if (text.starts_with("1;")) return sleepFor(text.substr(2));
  // A bad mode, as in "10;7", falls through the remaining tests and ends up as a notification.
  if (text.starts_with("10")) {
    if (const std::optional<ConemuXtermEmulation> emulation = xtermEmulation(text)) return *emulation;
  }
  if (text.starts_with("12")) return SemanticPrompt{SemanticPrompt::Action::fresh_line_new_prompt, {}};
  if (text.starts_with("4;")) {
    if (const std::optional<ConemuProgressReport> report = progressReport(text)) return *report;
  }
  // The first character decides alone, so "5xyz" waits for input too.
  if (text.starts_with('5')) return ConemuWaitInput{};
  return std::nullopt;
}

Command stringCommand(StringCommand command, TerminatedString rest, TerminatedString whole) {
  switch (command) {
    case StringCommand::notification:
      return ShowDesktopNotification{TerminatedString(), whole};
    case StringCommand::message_box:
      return ConemuShowMessageBox{rest};
    case StringCommand::tab_title:
      // An empty title is passed on as absent, which asks for a reset.
      return ConemuChangeTabTitle{rest.view().empty() ? std::nullopt : std::optional(rest)};
    case StringCommand::guimacro:
      return ConemuGuimacro{rest};
    case StringCommand::run_process:
      return ConemuRunProcess{rest};
    case StringCommand::environment_variable:
      return ConemuOutputEnvironmentVariable{rest};
    case StringCommand::comment:
      return ConemuComment{rest};
    case StringCommand::pwd:
      return ReportPwd{rest};
  }
  return Invalid{};
}

}  // namespace

// Commands without a string are tried first because they need no 0 byte after the text and so work
// even when the buffer is full.
std::optional<Command> parseConEmu(Capture& capture) {
  if (std::optional<Command> plain = plainCommand(asView(capture.text()))) return plain;

  // Stays unchanged when no prefix fits, so the text becomes the body of a notification.
  StringCommandPrefix match{"", StringCommand::notification};
  for (const StringCommandPrefix& candidate : string_commands) {
    if (asView(capture.text()).starts_with(candidate.prefix)) match = candidate;
  }
  if (!capture.terminate()) return std::nullopt;
  const std::string_view text = asView(capture.text());
  // The rest is the tail of the whole text, so both end at the same 0 byte.
  return stringCommand(match.command, TerminatedString(text.substr(match.prefix.size())),
                       TerminatedString(text));
}

}  // namespace nimbrel::terminal::osc
