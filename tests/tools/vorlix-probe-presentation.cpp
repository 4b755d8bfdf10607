/*
 * Answers three kinds of question about window and host state: which presentation options apply,
 * which hosts are allowed and where a window is restored. The two script subcommands split their
 * text into verb and operand, then carry out and print one line at a time, so answers already
 * printed stay when a later line is refused. The restore is different: its operands are all parsed
 * before it is asked, and one that cannot be read ends as bad usage.
 */
#include "vorlix-probe-presentation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "ToolNumbers.h"
#include "base/Defaults.h"
#include "base/HostAllowList.h"
#include "base/LastWindowPosition.h"
#include "base/LoopMainQueue.h"
#include "base/MainThread.h"
#include "base/PresentationOptions.h"

namespace vorlix::probe {

namespace {

using enum PresentationOption;

// The order here is the order in which applied options are printed, and the names are also the
// script's spelling.
constexpr std::pair<std::string_view, PresentationOption> optionNames[] = {
    {"autoHideDock", autoHideDock},
    {"hideDock", hideDock},
    {"autoHideMenuBar", autoHideMenuBar},
    {"hideMenuBar", hideMenuBar},
    {"disableProcessSwitching", disableProcessSwitching},
    {"disableForceQuit", disableForceQuit},
    {"disableSessionTermination", disableSessionTermination},
    {"disableMenuBarTransparency", disableMenuBarTransparency},
};

constexpr std::string_view hostsKey = "allowedHosts";

struct ScriptLine {
  std::string_view verb;
  std::string_view operand;
};

// The non-empty lines of the script, each split at its first space.
std::vector<ScriptLine> scriptLines(std::string_view script) {
  std::vector<ScriptLine> lines;
  while (!script.empty()) {
    // A missing newline gives npos, which the minimum turns into the end of the text, so the last
    // line needs no newline.
    const std::size_t end = std::min(script.find('\n'), script.size());
    const std::string_view line = script.substr(0, end);
    script.remove_prefix(std::min(end + 1, script.size()));
    if (line.empty()) continue;
    const std::size_t space = std::min(line.find(' '), line.size());
    // Only the first space divides: "add a b" gives "add" and "a b", and a line without a space
    // gets an empty operand.
    lines.push_back({line.substr(0, space), line.substr(std::min(space + 1, line.size()))});
  }
  return lines;
}

std::string appliedText(PresentationOptionSet applied) {
  std::string text;
  for (const auto& [name, option] : optionNames) {
    if (applied.has(option)) text += text.empty() ? std::string(name) : fmt::format(",{}", name);
  }
  return text.empty() ? "none" : text;
}

std::string numberText(double value) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// "X,Y,W,H".
std::optional<Rect> rectOf(std::string_view text) {
  std::array<double, 4> numbers{};
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    const std::size_t comma = text.find(',');
    // A comma must follow each of the first three numbers and none the fourth: 1,2,3 fails at the
    // third for lack of one, 1,2,3,4,5 at the fourth for having one.
    if ((comma == std::string_view::npos) != (index == numbers.size() - 1)) return std::nullopt;
    const std::optional<double> value = nimbrel::tools::parseNumber<double>(text.substr(0, comma));
    if (!value || !std::isfinite(*value)) return std::nullopt;
    numbers[index] = *value;
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  return Rect{{numbers[0], numbers[1]}, {numbers[2], numbers[3]}};
}

std::optional<RestoreFlags> flagsOf(std::string_view text) {
  if (text == "none") return RestoreFlags{};
  if (text == "position") return RestoreFlags{.position = true};
  if (text == "size") return RestoreFlags{.size = true};
  // The order of the two words is fixed: size,position is refused.
  if (text == "position,size") return RestoreFlags{.position = true, .size = true};
  return std::nullopt;
}

std::vector<std::string> storedHosts(const Defaults& defaults) {
  std::vector<std::string> hosts;
  // A missing list counts as empty, and entries that are not strings are left out.
  for (const DefaultsValue& entry : defaults.arrayValue(hostsKey).value_or(DefaultsValue::Array{})) {
    if (const std::string* host = entry.get<std::string>()) hosts.push_back(*host);
  }
  return hosts;
}

}  // namespace

int presentation(Arguments arguments) {
  MainThread::adopt();
  // A fresh object rather than the shared one, so the holds counted are the script's own.
  PresentationOptions options;
  for (const ScriptLine& line : scriptLines(arguments[0])) {
    // The option is looked up before the verb is checked, so a line wrong in both is reported for
    // its option.
    const auto* named = std::ranges::find(optionNames, line.operand, &std::pair<std::string_view, PresentationOption>::first);
    if (named == std::end(optionNames)) return badUsage(fmt::format("no option named {}", line.operand));
    if (line.verb == "acquire") {
      options.acquire(named->second);
    } else if (line.verb == "release") {
      options.release(named->second);
    } else {
      return badUsage(fmt::format("a line is acquire or release OPTION, not {}", line.verb));
    }
    std::puts(appliedText(options.applied()).c_str());
  }
  return 0;
}

int hosts(Arguments arguments) {
  MainThread::adopt();
  LoopMainQueue queue;
  Defaults defaults(Defaults::standardFolder(Environment::process()), queue);
  const std::string key(hostsKey);
  std::vector<std::string> list = storedHosts(defaults);
  for (const ScriptLine& line : scriptLines(arguments[0])) {
    std::string answer = "-";
    if (line.verb == "add") {
      answer = addAllowedHost(line.operand, list, key, defaults) ? "true" : "false";
    } else if (line.verb == "allowed") {
      answer = hostIsAllowed(line.operand, list) ? "true" : "false";
    } else if (line.verb == "remove") {
      removeAllowedHost(line.operand, list, key, defaults);
    } else {
      return badUsage(fmt::format("a line is add, allowed or remove HOST, not {}", line.verb));
    }
    // The printed list is read back from the defaults, not taken from the working list, so it
    // shows what was stored.
    std::printf("%s %s\n", answer.c_str(), nlohmann::json(storedHosts(defaults)).dump().c_str());
  }
  defaults.flush();
  return 0;
}

int lastPosition(Arguments arguments) {
  const std::string_view stored_text = arguments[0];
  std::optional<DefaultsValue> stored;
  if (stored_text != "missing") {
    stored = parseDefaultsValue(stored_text);
    if (!stored) return badUsage(fmt::format("STORED is JSON or missing, not {}", stored_text));
  }
  const std::string_view visible_text = arguments[1];
  const std::optional<Rect> visible = visible_text == "none" ? std::nullopt : rectOf(visible_text);
  const std::optional<Rect> frame = rectOf(arguments[2]);
  const std::optional<RestoreFlags> flags = flagsOf(arguments[3]);
  // rectOf also gives nothing for text it cannot read, so the word itself tells none from a
  // malformed VISIBLE.
  if ((!visible && visible_text != "none") || !frame || !flags) {
    return badUsage("VISIBLE and FRAME are X,Y,W,H (VISIBLE may be none), FLAGS none, position, size or position,size");
  }
  const std::optional<Rect> restored = LastWindowPosition::restore(stored, *frame, visible, *flags);
  if (!restored) {
    std::puts("nothing");
    return 0;
  }
  std::printf("%s,%s,%s,%s\n", numberText(restored->minX()).c_str(), numberText(restored->minY()).c_str(),
              numberText(restored->size.width).c_str(), numberText(restored->size.height).c_str());
  return 0;
}

}  // namespace vorlix::probe
