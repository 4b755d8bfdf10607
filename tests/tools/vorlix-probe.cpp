// vorlix-probe: the shared formatters and value helpers, one call each, in
// the locale and time zone of its environment, for tests and reviewers.
//
//   vorlix-probe format NAME EPOCH        one shared format of seconds since 1970 (a byte count for
//                                         the size names); relative ones count from now
//   vorlix-probe age DATE NOW             the compact age, with no suffix
//   vorlix-probe flexdate TEXT            the date as seconds since 1970, or "nothing"
//   vorlix-probe truncate LIMIT FLATTEN RESERVE TEXT   the preview; the flags are 0 or 1
//   vorlix-probe fourcc TEXT              the four-character code, as 0x and hexadecimal digits
//   vorlix-probe stable-uuid TEXT         the identifier derived from the text
//   vorlix-probe anycodable JSON          the value decoded and encoded again
//   vorlix-probe bytes STYLE N            the byte count in the file or memory style
//   vorlix-probe default-app TYPE         the default application's URL, or "nothing"
//   vorlix-probe default-app-ext EXT      the same for a file extension
//   vorlix-probe depgraph JSON|@FILE      the nodes [[id,[dependency...]],...], all ids text or all
//                                         integers: the problem or "ok", then the cycle found, if
//                                         any, as a JSON list
//   vorlix-probe undo SCRIPT              the undo manager, one operation a line (vorlix-probe-undo.cpp)
//   vorlix-probe debounce SCRIPT          the debouncer, likewise (vorlix-probe-undo-timers.cpp)
//   vorlix-probe cache SCRIPT             the cached value, likewise
//   and the subcommands of vorlix-probe-colours.h, vorlix-probe-presentation.h,
//   vorlix-probe-fullscreen.h, vorlix-probe-close.h and vorlix-probe-markdown.h.
//
// Exit 2 for a bad command line.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "ToolNumbers.h"
#include "vorlix-probe-close.h"
#include "vorlix-probe-colours.h"
#include "vorlix-probe-fullscreen.h"
#include "vorlix-probe-markdown.h"
#include "vorlix-probe-presentation.h"
#include "vorlix-probe-undo.h"
#include "vorlix-probe.h"
#include "base/AnyCodable.h"
#include "base/ByteCount.h"
#include "base/DateParsing.h"
#include "base/DefaultApplication.h"
#include "base/DependencyGraph.h"
#include "base/Overloaded.h"
#include "base/SharedDateFormats.h"
#include "base/TextPreview.h"
#include "base/UUID.h"

namespace {

using vorlix::ByteCountStyle;
using vorlix::ByteCountUnits;
using vorlix::Date;
using vorlix::RelativeDateStyle;
using vorlix::SharedDateFormat;
using Json = nlohmann::json;
using vorlix::probe::Arguments;
using vorlix::probe::badUsage;
using nimbrel::tools::parseNumber;

// Infinity and NaN are refused even if they parse as numbers, so the conversion to a date gets
// only finite seconds.
std::optional<Date> parseEpoch(std::string_view text) {
  const std::optional<double> seconds = parseNumber<double>(text);
  if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
  return Date::fromSecondsSince1970(*seconds);
}

std::optional<bool> parseFlag(std::string_view text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

// The length is passed because a view need not end in a null byte; a null byte inside the text
// still ends the output early. The result is 0 so that a subcommand can return the call as its
// exit status.
int printLine(std::string_view line) {
  std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
  return 0;
}

// An absent value is an answer and not an error: it prints the word nothing and exits with 0.
int printOptional(const std::optional<std::string>& line) { return printLine(line.value_or("nothing")); }

// Shortest text that reads back as the same double.
std::string secondsText(Date date) {
  char buffer[64];
  // The buffer has room for the shortest form of any double, and to_chars writes no terminating
  // null, so the string is built from its end pointer.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, date.secondsSince1970()).ptr;
  return std::string(buffer, end);
}

struct ByteCountFormat {
  ByteCountStyle style;
  ByteCountUnits units;
};

using FormatKind = std::variant<ByteCountFormat, SharedDateFormat, RelativeDateStyle>;

// Maps a name to a value whose type also decides how the operand is read: byte counts as 64-bit
// integers, dates as seconds in floating point. Names must differ, since the search stops at the
// first match.
constexpr std::pair<std::string_view, FormatKind> formats[] = {
    {"file-size", ByteCountFormat{ByteCountStyle::file, ByteCountUnits::all}},
    {"file-size-kb-mb", ByteCountFormat{ByteCountStyle::file, ByteCountUnits::kilobytesAndMegabytes}},
    {"memory-size", ByteCountFormat{ByteCountStyle::memory, ByteCountUnits::all}},
    {"memory-size-kb-mb", ByteCountFormat{ByteCountStyle::memory, ByteCountUnits::kilobytesAndMegabytes}},
    {"compact-stamp", SharedDateFormat::compactStamp},
    {"compact-stamp-gmt", SharedDateFormat::compactStampGMT},
    {"compact-stamp-ms", SharedDateFormat::compactStampMilliseconds},
    {"day", SharedDateFormat::day},
    {"day-gmt", SharedDateFormat::dayGMT},
    {"local-day", SharedDateFormat::localDay},
    {"day-minute", SharedDateFormat::dayMinute},
    {"day-time-names", SharedDateFormat::dayTimeForNames},
    {"short-date-clock", SharedDateFormat::shortDateClock},
    {"date-seconds", SharedDateFormat::dateSeconds},
    {"date-seconds-no-comma", SharedDateFormat::dateSecondsNoComma},
    {"clock", SharedDateFormat::clock},
    {"short-date-time", SharedDateFormat::shortDateTime},
    {"short-date-medium-time", SharedDateFormat::shortDateMediumTime},
    {"medium-date-short-time", SharedDateFormat::mediumDateShortTime},
    {"medium-date", SharedDateFormat::mediumDate},
    {"short-time", SharedDateFormat::shortTime},
    {"iso8601", SharedDateFormat::iso8601},
    {"iso8601-fractional", SharedDateFormat::iso8601Fractional},
    {"relative-abbreviated", RelativeDateStyle::abbreviated},
    {"relative-full", RelativeDateStyle::full},
};

int format(Arguments arguments) {
  const std::string_view name = arguments[0];
  const auto* named = std::ranges::find(formats, name, &std::pair<std::string_view, FormatKind>::first);
  if (named == std::end(formats)) return badUsage(fmt::format("no format named {}", name));
  const std::string_view value = arguments[1];
  // The alternative held picks the lambda, and a new alternative in FormatKind needs one that
  // accepts it or the visit does not compile. Each lambda parses the operand itself, so the error
  // message fits the kind of format.
  return std::visit(vorlix::Overloaded{
                        [&](const ByteCountFormat& bytes) {
                          const auto count = parseNumber<std::int64_t>(value);
                          if (!count) return badUsage(fmt::format("not a byte count: {}", value));
                          return printLine(vorlix::formatByteCount(*count, bytes.style, bytes.units));
                        },
                        [&](const SharedDateFormat& date_format) {
                          const std::optional<Date> date = parseEpoch(value);
                          if (!date) return badUsage(fmt::format("not seconds since 1970: {}", value));
                          return printLine(vorlix::formatDate(date_format, *date));
                        },
                        [&](const RelativeDateStyle& style) {
                          const std::optional<Date> date = parseEpoch(value);
                          if (!date) return badUsage(fmt::format("not seconds since 1970: {}", value));
                          // Relative to the clock at the time of the run, so the same operand can
                          // give different text later; age takes NOW as an operand instead.
                          return printLine(vorlix::formatRelativeDate(style, *date, Date::now()));
                        },
                    },
                    named->second);
}

int age(Arguments arguments) {
  const std::optional<Date> date = parseEpoch(arguments[0]);
  const std::optional<Date> now = parseEpoch(arguments[1]);
  if (!date || !now) return badUsage("DATE and NOW are seconds since 1970");
  return printLine(vorlix::formatCompactAge(*date, *now, ""));
}

int flexibleDate(Arguments arguments) {
  const std::optional<Date> date = vorlix::parseFlexibleDate(arguments[0]);
  return printOptional(date.transform(secondsText));
}

int truncate(Arguments arguments) {
  const std::optional<int> limit = parseNumber<int>(arguments[0]);
  const std::optional<bool> flatten = parseFlag(arguments[1]);
  const std::optional<bool> reserve = parseFlag(arguments[2]);
  if (!limit || !flatten || !reserve) return badUsage("LIMIT is a whole number, FLATTEN and RESERVE 0 or 1");
  // The text comes last on the command line but first in the call.
  return printLine(vorlix::truncateWithEllipsis(arguments[3], *limit, *flatten, *reserve));
}

// The digits are lowercase and not padded: a code of 255 would print as 0xff, so a small code
// shows fewer than eight.
int fourCharCode(Arguments arguments) { return printLine(fmt::format("{:#x}", vorlix::fourCharCode(arguments[0]))); }

int stableUUID(Arguments arguments) { return printLine(vorlix::stableUUID(arguments[0]).string()); }

int anyCodable(Arguments arguments) {
  const Json json = Json::parse(std::string_view(arguments[0]), nullptr, false);
  if (json.is_discarded()) return badUsage(fmt::format("not JSON: {}", arguments[0]));
  // The conversion to AnyCodable and back is what is being exercised, so the output is its
  // encoding and not the operand's own text; spacing is dropped and object keys come out sorted.
  return printLine(Json(json.get<vorlix::AnyCodable>()).dump());
}

int bytes(Arguments arguments) {
  const std::string_view style = arguments[0];
  const std::optional<std::int64_t> count = parseNumber<std::int64_t>(arguments[1]);
  // Once this check passes, a style other than file can only be memory, which the conditional
  // below relies on.
  if ((style != "file" && style != "memory") || !count) return badUsage("STYLE is file or memory, N a byte count");
  return printLine(
      vorlix::formatByteCount(*count, style == "file" ? ByteCountStyle::file : ByteCountStyle::memory));
}

int defaultApp(Arguments arguments) { return printOptional(vorlix::defaultApplicationURL(arguments[0])); }

int defaultAppForExtension(Arguments arguments) {
  return printOptional(vorlix::defaultApplicationURLForExtension(arguments[0]));
}

// Takes a value only if it already has the kind of id asked for: 1 is not accepted as text, nor
// "1" or 1.0 as an integer.
template <class Id>
std::optional<Id> idOf(const Json& json) {
  if constexpr (std::is_same_v<Id, std::string>) {
    if (json.is_string()) return json.get<std::string>();
  } else {
    if (json.is_number_integer()) return json.get<std::int64_t>();
  }
  return std::nullopt;
}

// Builds the graph in the order given and gives up on the first node of the wrong form. The node
// ["a",["b","c"]] becomes the id a with b and c in dependsOn; an empty inner list is a node
// without dependencies.
template <class Id>
std::optional<vorlix::DependencyGraph<Id>> graphOf(const Json& nodes) {
  vorlix::DependencyGraph<Id> graph;
  for (const Json& node : nodes) {
    if (!node.is_array() || node.size() != 2 || !node[1].is_array()) return std::nullopt;
    std::optional<Id> id = idOf<Id>(node[0]);
    if (!id) return std::nullopt;
    typename vorlix::DependencyGraph<Id>::Node parsed{std::move(*id), {}};
    for (const Json& dependency : node[1]) {
      std::optional<Id> dependency_id = idOf<Id>(dependency);
      if (!dependency_id) return std::nullopt;
      parsed.dependsOn.push_back(std::move(*dependency_id));
    }
    graph.nodes.push_back(std::move(parsed));
  }
  return graph;
}

// The problem and the cycle are asked for separately, so the cycle is looked for whatever the
// first line says. A graph with a problem still exits with 0, because the problem is the answer
// asked for; only nodes that cannot be read are bad usage.
template <class Id>
int checkGraph(const Json& nodes) {
  const std::optional<vorlix::DependencyGraph<Id>> graph = graphOf<Id>(nodes);
  if (!graph) return badUsage("nodes are [id,[dependency...]] with ids all text or all integers");
  printLine(graph->validate().value_or("ok"));
  if (const auto cycle = graph->findCycle()) printLine(Json(*cycle).dump());
  return 0;
}

// Read as binary so that the bytes arrive unchanged. A file that cannot be opened gives nothing,
// while an empty one gives empty text, which then fails as JSON.
std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

int dependencyGraph(Arguments arguments) {
  const std::string_view argument = arguments[0];
  // No JSON text starts with @, so the prefix cannot be mistaken for a graph given directly.
  const std::optional<std::string> text =
      argument.starts_with('@') ? readWholeFile(std::string(argument.substr(1))) : std::string(argument);
  if (!text) return badUsage(fmt::format("cannot read {}", argument.substr(1)));
  const Json nodes = Json::parse(*text, nullptr, false);
  if (nodes.is_discarded() || !nodes.is_array()) return badUsage("the nodes are a JSON list");
  // The first node's id decides the type for the whole graph: [[1,[]],["a",[]]] is read as
  // integers and refused at "a". An empty list or a malformed first node falls to text, where
  // graphOf refuses the malformed one. A fraction such as 1.5 counts as a number here but is then
  // refused by idOf.
  const bool integer_ids = !nodes.empty() && nodes[0].is_array() && !nodes[0].empty() && nodes[0][0].is_number();
  return integer_ids ? checkGraph<std::int64_t>(nodes) : checkGraph<std::string>(nodes);
}

// The arity is the exact number of operands, or the least number for a variadic entry. Subcommands
// such as truncate index their arguments without checking the count, so it must cover the highest
// index they read; operands is only the text shown to the user.
struct Subcommand {
  std::string_view name;
  std::string_view operands;
  std::size_t arity;
  int (*run)(Arguments);
  // Whether it takes more operands than its arity.
  bool variadic = false;
};

// Both dispatch and the usage text read this table, so an entry added here appears in both.
constexpr Subcommand subcommands[] = {
    {"format", "NAME EPOCH", 2, format},
    {"age", "DATE NOW", 2, age},
    {"flexdate", "TEXT", 1, flexibleDate},
    {"truncate", "LIMIT FLATTEN RESERVE TEXT", 4, truncate},
    {"fourcc", "TEXT", 1, fourCharCode},
    {"stable-uuid", "TEXT", 1, stableUUID},
    {"anycodable", "JSON", 1, anyCodable},
    {"bytes", "STYLE N", 2, bytes},
    {"default-app", "TYPE", 1, defaultApp},
    {"default-app-ext", "EXT", 1, defaultAppForExtension},
    {"depgraph", "JSON|@FILE", 1, dependencyGraph},
    {"hex", "TEXT", 1, vorlix::probe::hexColour},
    {"hexstring", "R G B", 3, vorlix::probe::hexString},
    {"luminance", "R G B", 3, vorlix::probe::luminance},
    {"saturate", "R G B FACTOR", 4, vorlix::probe::saturate},
    {"darken", "R G B AMOUNT", 4, vorlix::probe::darken},
    {"presentation", "SCRIPT", 1, vorlix::probe::presentation},
    {"hosts", "SCRIPT", 1, vorlix::probe::hosts},
    {"last-position", "STORED VISIBLE FRAME FLAGS", 4, vorlix::probe::lastPosition},
    {"undo", "SCRIPT", 1, vorlix::probe::undoScript},
    {"debounce", "SCRIPT", 1, vorlix::probe::debounceScript},
    {"cache", "SCRIPT", 1, vorlix::probe::cacheScript},
    {"fullscreen", "SCRIPT", 1, vorlix::probe::fullscreenScript},
    {"close-coordinator", "SCRIPT", 1, vorlix::probe::closeCoordinator},
    {"table-widths", "AVAILABLE NATURAL…", 1, vorlix::probe::tableWidths, true},
    {"number-list", "JSON", 1, vorlix::probe::numberList},
};

}  // namespace

int vorlix::probe::badUsage(std::string_view why) {
  std::string usage = "usage: vorlix-probe";
  for (const Subcommand& subcommand : subcommands) {
    // The loop variable refers to the array's own element, so its address equals the array's start
    // only for the first entry, which gets no bar: format NAME EPOCH | age DATE NOW. Looping over
    // copies would break the comparison.
    usage += fmt::format("{} {} {}", &subcommand == subcommands ? "" : " |", subcommand.name, subcommand.operands);
  }
  std::fprintf(stderr, "vorlix-probe: %.*s\n%s\n", static_cast<int>(why.size()), why.data(), usage.c_str());
  return 2;
}

int main(int argc, char** argv) {
  // An empty first operand is treated like none at all: no entry has an empty name, so both end as
  // no command.
  const std::string_view name = argc > 1 ? argv[1] : "";
  const auto* subcommand = std::ranges::find(subcommands, name, &Subcommand::name);
  if (subcommand == std::end(subcommands)) return badUsage(name.empty() ? "no command" : "unknown command");
  // Reached only with a known name, so argc is at least 2 and the range cannot start past its end.
  const Arguments arguments(argv + 2, argv + argc);
  // truncate with three operands fails because 3 is not 4, while table-widths needs one and
  // accepts more.
  if (subcommand->variadic ? arguments.size() < subcommand->arity : arguments.size() != subcommand->arity) {
    return badUsage(fmt::format("{} takes {}", subcommand->name, subcommand->operands));
  }
  return subcommand->run(arguments);
}
