/*
 * Finds error messages at the end of a command's output by running a table of ICU patterns over
 * it. extract() cuts the text and opens it once as UTF-8; collect() then runs rule by rule, adding
 * to one list of errors and one set of seen keys, until the limit is reached. Generic errors that
 * a specific rule also reported are taken out only after that, so the result can be shorter than
 * the limit although more errors were there. The compiled patterns are the only state kept between
 * calls.
 */
#include "terminal/intel/CommandErrorExtractor.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>

#include <unicode/uregex.h>
#include <unicode/utext.h>

#include "base/TrimmedText.h"
#include "base/UserCharacters.h"

namespace vorlix::CommandErrorExtractor {
namespace {

// Both sizes count user characters, not bytes: a 12-character line followed by 8180 two-byte
// letters still fits whole into the 8192.
constexpr std::size_t scannedCharacters = 8192;
constexpr std::size_t messageCharacters = 300;
constexpr std::string_view cutMark = "\u2026";
// Group 0 is the whole match in ICU, so no rule needs it as a group of its own; groupText() turns
// it into none.
constexpr std::int32_t noGroup = 0;

struct RuleSource {
  // Also the first half of the key that finds duplicates; the kind "error" is the one
  // dropShadowedGenericErrors() may remove.
  const char* kind;
  const char* pattern;
  // Groups are numbered by their capturing parentheses; "(?:" doesn't count. An edit that adds a
  // capturing group to a pattern shifts the numbers after it.
  std::int32_t messageGroup;
  std::int32_t fileGroup;  // noGroup: the rule names no file
  std::int32_t lineGroup;  // noGroup: the rule names no line
};

// In the order they are applied; "(?m)" lets ^ and $ match at every line.
constexpr RuleSource ruleSources[] = {
    {"compiler", R"((?m)^([^\s:][^:\n]*):(\d+)(?::\d+)?:\s*(?:fatal\s+)?error:\s*(.+)$)", 3, 1, 2},
    {"rust", R"((?m)^error(?:\[E\d+\])?:\s*(.+)\n\s*-->\s*([^\s:]+):(\d+))", 1, 2, 3},
    {"typescript", R"((?m)^(.+?)\((\d+),\d+\):\s*error\s+TS\d+:\s*(.+)$)", 3, 1, 2},
    {"python", R"(File \"([^\"]+)\", line (\d+)[^\n]*\n(?:[ \t][^\n]*\n)*([A-Za-z_][\w.]*(?:Error|Exception)[^\n]*))", 3,
     1, 2},
    {"python", R"((?m)^([A-Za-z_][\w.]*(?:Error|Exception)):\s*(.+)$)", 2, noGroup, noGroup},
    {"go-panic", R"((?m)^panic:\s*(.+)$)", 1, noGroup, noGroup},
    {"javascript", R"((?m)^(?:Uncaught\s+(?:\(in promise\)\s+)?)?([A-Z][A-Za-z]*Error):\s*(.+)$)", 2, noGroup, noGroup},
    {"command-not-found", R"((?m)^(?:\S+:\s*)?(\S+):\s*command not found$)", 1, noGroup, noGroup},
    {"make", R"((?m)^make(?:\[\d+\])?:\s*\*\*\*\s*(.+)$)", 1, noGroup, noGroup},
    {"fatal", R"((?m)^fatal:\s*(.+)$)", 1, noGroup, noGroup},
    {"segfault", R"((?m)^(Segmentation fault.*)$)", 1, noGroup, noGroup},
    {"error", R"((?m)^error(?:\[E\d+\])?:\s*(.+)$)", 1, noGroup, noGroup},
};

using Regex = std::unique_ptr<URegularExpression, decltype(&uregex_close)>;
using Utf8Text = std::unique_ptr<UText, decltype(&utext_close)>;

struct Rule {
  const RuleSource* source;
  Regex regex;
};

// Compiled once; a pattern ICU refuses is left out. Each call works on
// clones, since one ICU matcher is not to be used from two threads.
const std::vector<Rule>& compiledRules() {
  static std::once_flag once;
  static std::vector<Rule> rules;
  // After this the list is only read, so threads can share it without a lock.
  std::call_once(once, [] {
    for (const RuleSource& source : ruleSources) {
      // One status goes through both calls: ICU does nothing once it holds a failure, so a single
      // check at the end is enough.
      UErrorCode status = U_ZERO_ERROR;
      const Utf8Text pattern(utext_openUTF8(nullptr, source.pattern, -1, &status), &utext_close);
      Regex regex(uregex_openUText(pattern.get(), 0, nullptr, &status), &uregex_close);
      if (U_SUCCESS(status)) rules.push_back({&source, std::move(regex)});
    }
  });
  return rules;
}

// The group's text within the match, or none when the group is not in the
// pattern or took no part in the match.
std::optional<std::string_view> groupText(URegularExpression* regex, std::string_view text, std::int32_t group) {
  UErrorCode status = U_ZERO_ERROR;
  if (group <= 0 || group > uregex_groupCount(regex, &status)) return std::nullopt;
  // For UTF-8 text ICU's native offsets are bytes, so they can cut `text` directly. A group that
  // took no part starts at -1.
  const std::int64_t start = uregex_start64(regex, group, &status);
  const std::int64_t end = uregex_end64(regex, group, &status);
  if (U_FAILURE(status) || start < 0 || end < start) return std::nullopt;
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// The whole text must be a number that fits: "12a", an empty text and a value past 64 bits all
// give none.
std::optional<std::int64_t> decimalInteger(std::string_view text) {
  // A plus sign is accepted; from_chars takes only a minus.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    // Without this, "+-5" would be read as -5 once its plus is gone.
    if (text.starts_with('-')) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string shortenedMessage(const std::string& message) {
  const std::string_view kept = firstUserCharacters(message, messageCharacters);
  // `kept` is the front part of `message`, so equal byte sizes mean nothing was cut. A cut message
  // ends up with 300 characters and the mark.
  if (kept.size() == message.size()) return message;
  return std::string(kept) + std::string(cutMark);
}

// Appends the rule's new errors; false once the list holds `limit`.
bool collect(const Rule& rule, std::string_view text, UText* utf8, std::size_t limit,
             std::unordered_set<std::string>& seenKeys, std::vector<StructuredCommandError>& errors) {
  UErrorCode status = U_ZERO_ERROR;
  const Regex matcher(uregex_clone(rule.regex.get(), &status), &uregex_close);
  // Puts the matcher at the start of the text, so each rule reads all of it although they share
  // one UText.
  uregex_setUText(matcher.get(), utf8, &status);
  // True, so that a failure in this rule doesn't keep the later ones from running.
  if (U_FAILURE(status)) return true;
  const RuleSource& source = *rule.source;
  while (uregex_findNext(matcher.get(), &status) && U_SUCCESS(status)) {
    const std::optional<std::string_view> messageText = groupText(matcher.get(), text, source.messageGroup);
    if (!messageText) continue;
    const std::optional<std::string> trimmed = trimmedNonEmpty(*messageText);
    if (!trimmed) continue;
    std::string message = shortenedMessage(*trimmed);
    // The key holds the shortened message but neither file nor line: "oops" from the compiler in
    // a.c and again in b.c is reported once, for a.c. Messages that differ only after the cut
    // count as one too.
    if (!seenKeys.insert(std::string(source.kind) + "|" + message).second) continue;
    const auto trimmedGroup = [&](std::int32_t group) -> std::optional<std::string> {
      const std::optional<std::string_view> raw = groupText(matcher.get(), text, group);
      return raw ? trimmedNonEmpty(*raw) : std::nullopt;
    };
    const std::optional<std::string> lineText = trimmedGroup(source.lineGroup);
    // A line number that can't be read costs only the line; the error itself stays.
    errors.push_back({source.kind, std::move(message), trimmedGroup(source.fileGroup),
                      lineText ? decimalInteger(*lineText) : std::nullopt});
    if (errors.size() >= limit) return false;
  }
  return true;
}

// A plain "error" that a more specific rule also reported says nothing new.
void dropShadowedGenericErrors(std::vector<StructuredCommandError>& errors) {
  // Copies, not views: erase_if moves the errors about while the set is still being asked.
  std::set<std::string, std::less<>> specificMessages;
  for (const StructuredCommandError& error : errors) {
    if (error.kind != "error") specificMessages.insert(error.message);
  }
  std::erase_if(errors, [&](const StructuredCommandError& error) {
    return error.kind == "error" && specificMessages.contains(error.message);
  });
}

}  // namespace

std::vector<StructuredCommandError> extract(std::string_view output, std::size_t limit) {
  std::vector<StructuredCommandError> errors;
  // collect() compares with the limit only after adding, so a limit of 0 would let one error
  // through if it weren't turned away here.
  if (output.empty() || limit == 0) return errors;
  const std::string_view text = lastUserCharacters(output, scannedCharacters);
  UErrorCode status = U_ZERO_ERROR;
  const Utf8Text utf8(
      utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status), &utext_close);
  if (U_FAILURE(status)) return errors;
  std::unordered_set<std::string> seenKeys;
  for (const Rule& rule : compiledRules()) {
    if (!collect(rule, text, utf8.get(), limit, seenKeys, errors)) break;
  }
  dropShadowedGenericErrors(errors);
  return errors;
}

}  // namespace vorlix::CommandErrorExtractor
