/*
 * Builds the text that goes into a history file around the terminal output: the header block, the
 * marker and closing lines, and the notice of dropped bytes. Titles, names and folders pass
 * through historyOneLine first, because a line break in one would split its line; the time, label
 * and reason of a rule go in as given. The functions only return strings and keep no state between
 * calls.
 */
#include "terminal/history/TerminalHistoryLines.h"

#include <array>
#include <utility>
#include <vector>

#include "base/Utf8.h"

namespace vorlix {

namespace {

// Starts with a line break, so the rule gets a line of its own even when the output before it
// stopped in mid-line.
constexpr std::string_view rule_open = "\n── ";
constexpr std::string_view rule_close = " ──\n";
constexpr std::string_view separator = " · ";

// The range covers LF, VT, FF and CR; the others are NEL and the Unicode line and paragraph
// separators.
bool isLineBreak(char32_t scalar) {
  return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

std::string trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::optional<std::string> uuidText(const std::optional<UUID>& id) {
  return id ? std::optional(id->string()) : std::nullopt;
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// Joins the pieces between line breaks with one space and trims the ends: "a\r\n\nb" becomes "a
// b", since empty pieces add nothing. Blank text gives nothing, just as absent text does, so
// callers need only one check.
std::optional<std::string> historyOneLine(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string joined;
  std::string piece;
  const auto endPiece = [&] {
    if (piece.empty()) return;
    if (!joined.empty()) joined.push_back(' ');
    joined += piece;
    piece.clear();
  };
  for (std::size_t offset = 0; offset < text->size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(*text, offset);
    // Invalid bytes are copied unchanged and not taken for a break.
    if (scalar.valid && isLineBreak(scalar.value)) {
      endPiece();
    } else {
      piece.append(*text, offset, scalar.length);
    }
    offset += scalar.length;
  }
  endPiece();
  std::string line = trimmed(joined);
  if (line.empty()) return std::nullopt;
  return line;
}

std::string historyHeaderBlock(const TerminalHistoryContext& context, std::string_view started) {
  // A present but blank project name leaves its line out; only an absent
  // one reads "No project".
  const std::optional<std::string> project = context.projectName ? context.projectName : "No project";
  // The order here is the order in the file. A value that is absent or blank leaves out its whole
  // line.
  const std::array<std::pair<std::string_view, std::optional<std::string>>, 10> lines = {{
      {"Started", std::string(started)},
      {"Mac", context.host},
      {"Project", project},
      {"Project folder", context.projectFolder},
      {"Project id", uuidText(context.projectId)},
      {"Tab", context.tabTitle},
      {"Tab id", uuidText(context.tabId)},
      {"Pane", context.paneTitle},
      {"Pane id", context.paneId.string()},
      {"Directory", context.directory},
  }};
  std::string block = "# VORLIX terminal history\n";
  for (const auto& [key, value] : lines) {
    if (const std::optional<std::string> line = historyOneLine(value)) {
      block += "# " + std::string(key) + ": " + *line + "\n";
    }
  }
  return block + "\n";
}

// The time and project stand in each marker; the label appears when given, the tab, pane and
// directory when not blank. At 10:00, with project Atlas, tab "make" and nothing else, it reads:
// ── 10:00 · project Atlas · tab "make" ──
std::string historyMarkerLine(const TerminalHistoryContext& context, std::string_view time,
                              std::optional<std::string_view> label) {
  std::vector<std::string> parts{std::string(time)};
  if (label) parts.emplace_back(*label);
  // Unlike in the header, a blank project name reads "none" here, the same as an absent one.
  parts.push_back("project " + historyOneLine(context.projectName).value_or("none"));
  if (const auto tab = historyOneLine(context.tabTitle)) parts.push_back("tab " + inQuotes(*tab));
  if (const auto pane = historyOneLine(context.paneTitle)) parts.push_back("pane " + inQuotes(*pane));
  if (const auto directory = historyOneLine(context.directory)) parts.push_back(*directory);
  std::string line(rule_open);
  for (std::size_t index = 0; index < parts.size(); ++index) {
    if (index > 0) line += separator;
    line += parts[index];
  }
  return line + std::string(rule_close);
}

// The caller has to pass single-line texts: neither goes through historyOneLine, and a break would
// split the rule.
std::string historyClosingLine(std::string_view time, std::string_view reason) {
  return std::string(rule_open) + std::string(time) + std::string(separator) + std::string(reason) +
         std::string(rule_close);
}

// The count is written as plain digits: 4096 gives "── 4096 bytes of output not kept", then the
// reason.
std::string historyDropNotice(std::int64_t droppedBytes) {
  return std::string(rule_open) + std::to_string(droppedBytes) +
         " bytes of output not kept: the pane printed faster than history writes" + std::string(rule_close);
}

}  // namespace vorlix
