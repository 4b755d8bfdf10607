// vorlix-cmd: the application's command intelligence, driven from the
// command line for tests and reviewers.
//
//   vorlix-cmd errors [--limit N]
//       a command's output on standard input to a JSON array of the errors
//       found in it, {"kind","message","file"?,"line"?} in the order found;
//       8 at most unless told otherwise (N above zero)
//
//   vorlix-cmd rank --query Q [--scores] [--recents ID,...] [--usage FILE]
//                   [--activity WORD,...]
//       palette options on standard input, one a line,
//       "title[TAB subtitle[TAB #RRGGBB[TAB commandID]]]" (an empty field is
//       none), ranked for the query as the palette ranks them: their titles
//       one a line, with a tab and the score to six decimals under --scores;
//       for an empty query the empty-query order, without scores. --usage
//       reads usage statistics in their stored JSON form, --recents gives the
//       recent command IDs and --activity the activity words; without them
//       there are none (no defaults or windows are read).
//
//   vorlix-cmd history
//       the shell histories of $HOME (zsh's, bash's, fish's) merged as the
//       quick switcher lists them, as a JSON array of texts, newest first
//
//   vorlix-cmd tokens
//       text on standard input to {"tokens": [{"kind","text","start",
//       "length"}...], "best": TOKEN or null}: the tokens found in it, their
//       places in UTF-16 code units, and the one smart copy takes
//
//   vorlix-cmd classify TEXT...
//       "natural" or "command" a line for each text: whether the palette
//       offers it to the agent or reads it as a shell command, once the
//       scan of the executable folders has ended
//
//   vorlix-cmd index
//       the command names the palette knows once that scan has ended, the
//       shell builtins among them, lower-cased, sorted, one a line
//
// Exit 2 for a bad command line, 1 for input that cannot be read.

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ToolNumbers.h"
#include "base/SharedJSONCoders.h"
#include "base/TrimmedText.h"
#include "terminal/intel/CommandErrorExtractor.h"
#include "terminal/intel/TokenDetection.h"
#include "terminal/palette/PaletteRanking.h"
#include "terminal/palette/ShellHistoryProvider.h"
#include "terminal/palette/TerminalInputCommandIndex.h"

namespace {

constexpr std::string_view usage =
    "usage: vorlix-cmd errors [--limit N]\n"
    "       vorlix-cmd rank --query Q [--scores] [--recents ID,...] [--usage FILE] [--activity WORD,...]\n"
    "       vorlix-cmd history\n"
    "       vorlix-cmd tokens\n"
    "       vorlix-cmd classify TEXT...\n"
    "       vorlix-cmd index\n";

int badUsage() {
  std::fputs(usage.data(), stderr);
  return 2;
}

int errors(const std::vector<std::string_view>& arguments) {
  std::size_t limit = 8;
  for (std::size_t index = 0; index < arguments.size(); index += 2) {
    if (arguments[index] != "--limit" || index + 1 >= arguments.size()) return badUsage();
    const std::optional<std::size_t> value = nimbrel::tools::parsePositive<std::size_t>(arguments[index + 1]);
    if (!value) return badUsage();
    limit = *value;
  }
  const std::string output{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  std::cout << nlohmann::json(vorlix::CommandErrorExtractor::extract(output, limit)).dump() << '\n';
  return 0;
}

int failed(const std::string& message) {
  std::cerr << "vorlix-cmd: " << message << '\n';
  return 1;
}

// The pieces of `text` between `separator`s, empty ones kept, as slices of it.
std::vector<std::string_view> fieldsOf(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// An option line's fields: title, subtitle, colour and command ID, the
// missing ones empty and any after them ignored.
std::array<std::string_view, 4> optionFieldsOf(std::string_view line) {
  std::array<std::string_view, 4> fields;
  std::size_t start = 0;
  for (std::string_view& field : fields) {
    const std::size_t end = line.find('\t', start);
    field = line.substr(start, end - start);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

std::optional<std::string> unlessEmpty(std::string_view field) {
  if (field.empty()) return std::nullopt;
  return std::string(field);
}

struct RankRequest {
  std::optional<std::string> query;
  bool scores = false;
  std::optional<std::vector<std::string>> recents;
  std::optional<std::string> usageFile;
  std::vector<std::string> activity;
};

std::optional<RankRequest> rankRequestOf(const std::vector<std::string_view>& arguments) {
  RankRequest request;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view option = arguments[index];
    if (option == "--scores") {
      request.scores = true;
      continue;
    }
    if (index + 1 >= arguments.size()) return std::nullopt;
    const std::string value(arguments[++index]);
    if (option == "--query") {
      request.query = value;
    } else if (option == "--recents") {
      request.recents.emplace();
      for (const std::string_view id : fieldsOf(value, ',')) {
        if (!id.empty()) request.recents->emplace_back(id);
      }
    } else if (option == "--usage") {
      request.usageFile = value;
    } else if (option == "--activity") {
      for (const std::string_view word : fieldsOf(value, ',')) {
        if (!word.empty()) request.activity.emplace_back(word);
      }
    } else {
      return std::nullopt;
    }
  }
  if (!request.query) return std::nullopt;
  return request;
}

int rank(const std::vector<std::string_view>& arguments) {
  const std::optional<RankRequest> request = rankRequestOf(arguments);
  if (!request) return badUsage();
  vorlix::CommandUsageStats usage;
  if (request->usageFile) {
    std::ifstream file(*request->usageFile, std::ios::binary);
    if (!file) return failed(*request->usageFile + ": cannot be read");
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    vorlix::Expected<vorlix::CommandUsageStats> decoded =
        vorlix::sharedStoreDecoder.decode<vorlix::CommandUsageStats>(bytes);
    if (!decoded) return failed(*request->usageFile + ": not usage statistics: " + decoded.error().message);
    usage = std::move(*decoded);
  }
  std::vector<vorlix::CommandOption> options;
  std::size_t lineNumber = 0;
  // Read in blocks: a hundred thousand titles a character at a time through
  // std::cin would cost more than ranking them.
  std::string lines;
  char block[1 << 16];
  for (std::size_t read; (read = std::fread(block, 1, sizeof block, stdin)) > 0;) lines.append(block, read);
  options.reserve(static_cast<std::size_t>(std::ranges::count(lines, '\n')) + 1);
  for (std::size_t start = 0; start < lines.size(); ++lineNumber) {
    const std::size_t end = std::min(lines.find('\n', start), lines.size());
    const std::string_view line = std::string_view(lines).substr(start, end - start);
    start = end + 1;
    const std::array<std::string_view, 4> fields = optionFieldsOf(line);
    std::optional<vorlix::Rgba> color;
    if (const std::optional<std::string> hex = unlessEmpty(fields[2])) {
      color = vorlix::Rgba::fromHexString(*hex);
      if (!color || hex->size() != 7 || hex->front() != '#') {
        return failed("line " + std::to_string(lineNumber + 1) + ": not a #RRGGBB colour: " + *hex);
      }
    }
    options.emplace_back(vorlix::CommandOptionFields{
        .commandID = unlessEmpty(fields[3]),
        .title = std::string(fields[0]),
        .subtitle = unlessEmpty(fields[1]),
        .leadingColor = color,
    });
  }
  const vorlix::PaletteRankingInput input{
      .options = options,
      .recentCommandIDs = request->recents,
      .rawQuery = *request->query,
      .usage = &usage,
      .activityWords = request->activity,
      .now = vorlix::Date::now(),
  };
  std::string printed;
  const std::vector<vorlix::RankedOption> ranked = vorlix::rankedOptions(input);
  if (ranked.empty() && !vorlix::trimmedNonEmpty(input.rawQuery)) {
    for (const vorlix::CommandOption& option : vorlix::emptyQueryOptions(input)) {
      printed += option.title();
      printed += '\n';
    }
  }
  char score[32];
  for (const vorlix::RankedOption& entry : ranked) {
    printed += entry.option.title();
    if (request->scores) {
      std::snprintf(score, sizeof score, "\t%.6f", entry.score);
      printed += score;
    }
    printed += '\n';
  }
  std::fwrite(printed.data(), 1, printed.size(), stdout);
  return 0;
}

int history(const std::vector<std::string_view>& arguments) {
  if (!arguments.empty()) return badUsage();
  vorlix::ShellHistoryProvider provider;
  provider.load();
  std::cout << nlohmann::json(provider.commands()).dump() << '\n';
  return 0;
}

nlohmann::json tokenJson(const vorlix::DetectedToken& token) {
  return {{"kind", vorlix::rawValue(token.kind)},
          {"text", token.text},
          {"start", token.utf16Location},
          {"length", token.utf16Length}};
}

int tokens(const std::vector<std::string_view>& arguments) {
  if (!arguments.empty()) return badUsage();
  const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  nlohmann::json found = nlohmann::json::array();
  for (const vorlix::DetectedToken& token : vorlix::detectTokens(text)) found.push_back(tokenJson(token));
  const std::optional<vorlix::DetectedToken> best = vorlix::bestCopyToken(text);
  const nlohmann::json result{{"tokens", std::move(found)}, {"best", best ? tokenJson(*best) : nlohmann::json()}};
  std::cout << result.dump() << '\n';
  return 0;
}

int classify(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return badUsage();
  vorlix::TerminalInputCommandIndex& index = vorlix::TerminalInputCommandIndex::shared();
  index.waitForScan();
  const auto isCommand = [&index](std::string_view word) { return index.isKnownCommand(word); };
  for (const std::string_view text : arguments) {
    std::cout << (vorlix::TerminalInputCommandIndex::classify(text, isCommand) ? "natural" : "command") << '\n';
  }
  return 0;
}

int index(const std::vector<std::string_view>& arguments) {
  if (!arguments.empty()) return badUsage();
  vorlix::TerminalInputCommandIndex& shared = vorlix::TerminalInputCommandIndex::shared();
  shared.waitForScan();
  for (const std::string& name : shared.names()) std::cout << name << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return badUsage();
  const std::string_view command = argv[1];
  const std::vector<std::string_view> arguments(argv + 2, argv + argc);
  if (command == "errors") return errors(arguments);
  if (command == "rank") return rank(arguments);
  if (command == "history") return history(arguments);
  if (command == "tokens") return tokens(arguments);
  if (command == "classify") return classify(arguments);
  if (command == "index") return index(arguments);
  return badUsage();
}
