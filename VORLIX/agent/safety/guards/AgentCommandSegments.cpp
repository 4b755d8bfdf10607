// The shell reading of a command line that the command rules, the branch
// guard and the staged-line check share: nothing is run or expanded, and
// every scan but the word split walks user-perceived characters, so "\r\n"
// is one character and no line feed.

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "agent/safety/guards/AgentCommandRules.h"
#include "agent/safety/guards/ShellCommandWords.h"
#include "base/ShellWords.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"

namespace vorlix {
namespace {

// The line itself is depth 0, so four levels are read. "eval eval eval eval eval ls" loses one
// "eval" per level and stops at "eval eval ls", before the bare "ls" is reached.
constexpr int max_nesting_depth = 3;
// Tails of a wrapped command start at words 1 to 7, which bounds the extra lists a long argument
// list can add.
constexpr std::size_t max_tail_word = 8;

// A wrapper's name and those of its options whose value is the next word. An option not listed is
// dropped alone, so leaving out one that takes a value would make that value look like the
// command.
struct WrapperOptions {
  std::string_view name;
  std::span<const std::string_view> valueOptions;
};

constexpr std::array<std::string_view, 21> sudo_options{
    "-u",      "-g",           "-p",      "-C",     "-D",     "-h",                "-r",
    "-t",      "-T",           "-U",      "--user", "--group", "--prompt",         "--close-from",
    "--chdir", "--host",       "--role",  "--type", "--command-timeout", "--other-user", "--chroot"};
constexpr std::array<std::string_view, 2> doas_options{"-u", "-C"};
constexpr std::array<std::string_view, 5> env_options{"-u", "-C", "-P", "--unset", "--chdir"};
constexpr std::array<std::string_view, 1> exec_options{"-a"};
constexpr std::array<std::string_view, 2> nice_options{"-n", "--adjustment"};
constexpr std::array<std::string_view, 17> xargs_options{
    "-I",          "-n",          "-P",          "-L",          "-s",         "-d",
    "-E",          "-a",          "--max-args",  "--max-procs", "--max-lines", "--max-chars",
    "--delimiter", "--arg-file",  "--eof",       "--replace",   "--process-slot-var"};
constexpr std::array<std::string_view, 4> timeout_options{"-s", "-k", "--signal", "--kill-after"};
constexpr std::array<std::string_view, 2> caffeinate_options{"-t", "-w"};
constexpr std::array<std::string_view, 4> time_options{"-o", "-f", "--output", "--format"};
constexpr std::array<std::string_view, 4> watch_options{"-n", "-d", "--interval", "--differences"};
constexpr std::array<std::string_view, 6> ionice_options{"-c", "-n", "-p", "--class", "--classdata", "--pid"};
constexpr std::array<std::string_view, 6> stdbuf_options{"-i", "-o", "-e", "--input", "--output", "--error"};
constexpr std::array<std::string_view, 4> flock_options{"-w", "-E", "--timeout", "--conflict-exit-code"};
constexpr std::array<std::string_view, 7> script_options{"-t", "-T", "-I", "-O", "-B", "-E", "-a"};
constexpr std::array<std::string_view, 6> su_options{"-s", "-g", "-G", "--shell", "--group", "--supp-group"};
constexpr std::array<std::string_view, 6> runuser_options{"-u", "-g", "-G", "--user", "--group", "--supp-group"};

// Shell keywords such as "then" and "do" stand here too, so the command after them is found as it
// is after "sudo". Names are bare and lower case, since the lookup compares the last path
// component exactly.
const std::array<WrapperOptions, 35> wrappers{{
    {"sudo", sudo_options},     {"doas", doas_options},   {"env", env_options},
    {"command", {}},            {"builtin", {}},          {"exec", exec_options},
    {"nohup", {}},              {"time", time_options},   {"nice", nice_options},
    {"xargs", xargs_options},   {"timeout", timeout_options}, {"stdbuf", stdbuf_options},
    {"caffeinate", caffeinate_options}, {"noglob", {}},   {"!", {}},
    {"then", {}},               {"do", {}},               {"else", {}},
    {"elif", {}},               {"if", {}},               {"while", {}},
    {"until", {}},              {"arch", {}},             {"coproc", {}},
    {"watch", watch_options},   {"script", script_options}, {"flock", flock_options},
    {"ionice", ionice_options}, {"chroot", {}},           {"gtimeout", timeout_options},
    {"unbuffer", {}},           {"chronic", {}},          {"sg", {}},
    {"su", su_options},         {"runuser", runuser_options},
}};

constexpr std::array<std::string_view, 8> shell_names{"sh", "bash", "zsh", "dash", "ksh", "fish", "csh", "tcsh"};

// The pointer leads into the static table, so it stays valid; null means the word is no wrapper.
const WrapperOptions* wrapperNamed(std::string_view name) {
  const auto found = std::ranges::find(wrappers, name, &WrapperOptions::name);
  return found == wrappers.end() ? nullptr : &*found;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "^[A-Za-z_][A-Za-z0-9_]*="
bool isAssignment(std::string_view word) {
  if (word.empty() || !(isAsciiLetter(word[0]) || word[0] == '_')) return false;
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (word[i] == '=') return true;
    if (!(isAsciiLetter(word[i]) || isAsciiDigit(word[i]) || word[i] == '_')) return false;
  }
  return false;
}

std::size_t leadingDigits(std::string_view word) {
  std::size_t i = 0;
  while (i < word.size() && isAsciiDigit(word[i])) ++i;
  return i;
}

// "^[0-9]*[<>]"
bool isLeadingRedirection(std::string_view word) {
  const std::size_t i = leadingDigits(word);
  return i < word.size() && (word[i] == '<' || word[i] == '>');
}

// "^[0-9]*[<>]+&?$"
bool isLoneRedirection(std::string_view word) {
  std::size_t i = leadingDigits(word);
  const std::size_t arrows = i;
  while (i < word.size() && (word[i] == '<' || word[i] == '>')) ++i;
  if (i == arrows) return false;
  if (i < word.size() && word[i] == '&') ++i;
  // Characters left over mean the target is attached: "2>" and ">&" are lone, "2>/dev/null" is
  // not.
  return i == word.size();
}

// "^[0-9.]+[smhd]?$"
bool isDuration(std::string_view word) {
  std::size_t i = 0;
  while (i < word.size() && (isAsciiDigit(word[i]) || word[i] == '.')) ++i;
  if (i == 0) return false;
  // One unit letter at most: "30s" and "5m" pass, while "5min" leaves "in" over and fails.
  if (i < word.size() && std::string_view("smhd").find(word[i]) != std::string_view::npos) ++i;
  return i == word.size();
}

// Quoting each word again keeps its spaces and separators from being read as syntax when the line
// is split a second time. Compare joined(), which lets them be read anew.
std::string quotedWords(std::span<const std::string> words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += singleQuotedShellWord(word);
  }
  return line;
}

// The split string of env's "-S", "--split-string" or a cluster such as
// "-iS…"; none for any other option. May take the next word.
std::optional<std::string> envSplitString(const std::string& option, std::vector<std::string>& words) {
  const auto takeNext = [&]() -> std::optional<std::string> {
    if (words.empty()) return std::nullopt;
    std::string next = std::move(words.front());
    words.erase(words.begin());
    return next;
  };
  if (option == "-S" || option == "--split-string") return takeNext();
  constexpr std::string_view long_form = "--split-string=";
  if (option.starts_with(long_form)) return option.substr(long_form.size());
  if (option.starts_with("--")) return std::nullopt;
  // Only "i", "v" and "0" may stand before the "S", as another letter could claim the rest as its
  // own value. For "-iSmake all" the "S" is at 2, "i" passes and "make all" is returned. The
  // caller passes only words that start with "-", so s is at least 1 and s - 1 cannot wrap.
  const std::size_t s = option.find('S');
  if (s == std::string::npos) return std::nullopt;
  if (!std::ranges::all_of(std::string_view(option).substr(1, s - 1), [](char c) { return c == 'i' || c == 'v' || c == '0'; })) {
    return std::nullopt;
  }
  if (s + 1 < option.size()) return option.substr(s + 1);
  return takeNext();
}

// Takes a wrapper's options off the front of `words`; env's split strings
// become nested command lines.
void dropWrapperOptions(const WrapperOptions& wrapper, std::vector<std::string>& words,
                        std::vector<std::string>& nested) {
  // Of the wrappers, only env has NAME=value words among its options, so for it they are dropped
  // as well; for the others the first word without "-" ends the options.
  const bool env = wrapper.name == "env";
  while (!words.empty()) {
    std::string option = words.front();
    if (!option.starts_with("-")) {
      if (!(env && option.find('=') != std::string::npos)) break;
      words.erase(words.begin());
      continue;
    }
    words.erase(words.begin());
    if (option == "--") break;
    if (env) {
      if (std::optional<std::string> split = envSplitString(option, words)) {
        // env runs the split string with the remaining words as further arguments, so "env -S 'rm
        // -rf a' b" nests "rm -rf a b". The remaining words are copied, not taken, and "b" is
        // therefore also read as a command of its own.
        nested.push_back(words.empty() ? std::move(*split) : *split + " " + quotedWords(words));
        continue;
      }
    }
    // The whole word must match, so "-u root" loses both words, while "--adjustment=5" carries its
    // value and loses one.
    if (!words.empty() && std::ranges::find(wrapper.valueOptions, option) != wrapper.valueOptions.end()) {
      words.erase(words.begin());
    }
  }
  // The time limit is an operand, not an option, so it is still in front here: "timeout -s KILL 5m
  // make test" has lost "-s KILL" and now loses "5m".
  if ((wrapper.name == "timeout" || wrapper.name == "gtimeout") && !words.empty() && isDuration(words.front())) {
    words.erase(words.begin());
  }
}

// The command strings a shell runs: its "-c" string and its here-strings.
void shellNestedStrings(const std::vector<std::string>& words, std::vector<std::string>& nested) {
  // Starts at 1 to pass over the shell's own name. The "c" may sit in a cluster, as in "-ec".
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!word.starts_with("-") || word.starts_with("--") || word.find('c') == std::string::npos) continue;
    // The command string need not follow directly: further options and "--" may come between, so
    // "bash -l -c -- 'rm -rf x'" gives the fifth word. With no word left, as in "bash -c", nothing
    // is nested.
    std::size_t k = i + 1;
    while (k < words.size() && (words[k] == "--" || (words[k].starts_with("-") && words[k].size() >= 2))) ++k;
    if (k < words.size()) nested.push_back(words[k]);
    break;
  }
  // Here-strings are sought whether or not "-c" was found. The text may be attached to "<<<" or be
  // the next word; a "<<<" at the very end adds nothing.
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!words[i].starts_with("<<<")) continue;
    if (words[i].size() > 3) {
      nested.push_back(words[i].substr(3));
    } else if (i + 1 < words.size()) {
      nested.push_back(words[i + 1]);
    }
  }
}

// Adds no quotes, so the borders of words holding spaces are lost. That suits "eval", whose
// arguments are parsed again as one line.
std::string joined(std::span<const std::string> words) {
  std::string line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) line += ' ';
    line += words[i];
  }
  return line;
}

bool isHorizontalSpace(char c) { return c == ' ' || c == '\t'; }

void trimHorizontalSpace(std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size() && isHorizontalSpace(text[begin])) ++begin;
  std::size_t end = text.size();
  while (end > begin && isHorizontalSpace(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
}

bool endsInWhiteSpaceOrSemicolon(std::string_view text) {
  if (text.empty()) return false;
  if (text.back() == ';') return true;
  // Steps back over UTF-8 continuation bytes to the start of the last scalar, so that white space
  // of more than one byte is recognised too.
  std::size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const Utf8Scalar last = decodeUtf8Scalar(text, start);
  return last.valid && isWhiteSpace(last.value);
}

// Appends the scalar's UTF-8 when it is a Unicode scalar value.
void appendScalar(std::string& text, std::uint32_t value) {
  // Surrogates and values above the Unicode range add nothing, which keeps the decoded text valid
  // UTF-8.
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return;
  appendUtf8(text, static_cast<char32_t>(value));
}

// Gives -1 for anything but a single ASCII hex digit, which is how the number reader knows where
// to stop.
int hexValue(std::string_view character) {
  if (character.size() != 1) return -1;
  const char c = character[0];
  if (isAsciiDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isOctalDigit(std::string_view character) {
  return character.size() == 1 && character[0] >= '0' && character[0] <= '7';
}

// Decodes the escape after a backslash at `at`, appending it to `decoded`;
// gives the position after it.
std::size_t decodeEscape(std::span<const std::string_view> characters, std::size_t at, std::string& decoded) {
  // The caller makes sure a character follows the backslash, so `at` is in range.
  const std::string_view escape = characters[at];
  static constexpr std::array<std::pair<std::string_view, char>, 7> simple{
      {{"n", '\n'}, {"t", '\t'}, {"r", '\r'}, {"e", '\x1b'}, {"E", '\x1b'}, {"a", '\a'}, {"b", '\b'}}};
  if (const auto found = std::ranges::find(simple, escape, &std::pair<std::string_view, char>::first);
      found != simple.end()) {
    decoded += found->second;
    return at + 1;
  }
  // Stops after maxDigits or at the first character that is no digit of the base: "\x41" gives 4 *
  // 16 + 1 = 65, an "A". Without a digit nothing is appended and reading resumes at `from`. Eight
  // hex digits just fill the 32 bits, so the value cannot overflow.
  const auto readNumber = [&](std::size_t from, std::size_t maxDigits, int base) {
    std::uint32_t value = 0;
    std::size_t i = from;
    while (i < characters.size() && i - from < maxDigits) {
      const int digit = base == 16 ? hexValue(characters[i]) : (isOctalDigit(characters[i]) ? characters[i][0] - '0' : -1);
      if (digit < 0) break;
      value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
      ++i;
    }
    if (i > from) appendScalar(decoded, value);
    return i;
  };
  if (escape == "x") return readNumber(at + 1, 2, 16);
  if (escape == "u") return readNumber(at + 1, 4, 16);
  if (escape == "U") return readNumber(at + 1, 8, 16);
  // Reads from `at`, not after it, because the escape character is already the first octal digit.
  if (isOctalDigit(escape)) return readNumber(at, 3, 8);
  // Any other character stands for itself without its backslash. This is how "\'" puts a quote in
  // the text instead of closing the span.
  decoded += escape;
  return at + 1;
}

std::string withoutLineContinuations(std::string_view line) {
  std::string text;
  text.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Backslash and line feed both go, joining the text on either side: "a", backslash, line feed,
    // "b" becomes "ab". This has to happen before the split, where an unescaped line feed
    // separates commands.
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '\n') {
      ++i;
      continue;
    }
    text += line[i];
  }
  return text;
}

}  // namespace

std::string AgentCommandRules::decodeANSICQuotes(std::string_view commandLine) {
  if (commandLine.find("$'") == std::string_view::npos) return std::string(commandLine);
  const std::vector<std::string_view> characters = userCharacters(commandLine);
  std::string output;
  std::size_t i = 0;
  while (i < characters.size()) {
    if (characters[i] != "$" || i + 1 >= characters.size() || characters[i + 1] != "'") {
      output += characters[i++];
      continue;
    }
    // The characters are views into commandLine, so the pointer difference is the byte offset of
    // the "$".
    const std::size_t span_start = static_cast<std::size_t>(characters[i].data() - commandLine.data());
    std::string decoded;
    bool closed = false;
    i += 2;
    while (i < characters.size()) {
      if (characters[i] == "'") {
        closed = true;
        ++i;
        break;
      }
      if (characters[i] != "\\" || i + 1 >= characters.size()) {
        decoded += characters[i++];
        continue;
      }
      i = decodeEscape(characters, i + 1, decoded);
    }
    // A span that never closes is no ANSI quote: the raw text from its "$" on is kept, and what
    // was decoded is thrown away.
    if (!closed) return output += commandLine.substr(span_start);
    // Quoting the decoded text again keeps a ";" or space that came from an escape inside its word
    // in the later split.
    output += singleQuotedShellWord(decoded);
  }
  return output;
}

// One pass with three pieces of state: `quote` holds the open quote character or is empty,
// `escaped` covers just the next character, and `depth` counts open substitutions. Quotes and
// backslashes stay in the parts, as the word split still needs them.
std::optional<std::vector<std::string>> AgentCommandRules::splitTopLevel(std::string_view commandLine, bool strict) {
  const std::vector<std::string_view> characters = userCharacters(commandLine);
  std::vector<std::string> parts;
  std::string current;
  std::string_view quote;
  bool escaped = false;
  int depth = 0;
  const auto flush = [&] {
    // Parts that are blank after trimming are dropped, so runs of separators leave no empty
    // entries.
    std::string trimmed = trimmedUnicodeWhiteSpace(current);
    if (!trimmed.empty()) parts.push_back(std::move(trimmed));
    current.clear();
  };
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const std::string_view c = characters[i];
    const std::string_view next = i + 1 < characters.size() ? characters[i + 1] : std::string_view();
    const std::string_view previous = i > 0 ? characters[i - 1] : std::string_view();
    if (escaped) {
      current += c;
      escaped = false;
    } else if (c == "\\" && quote != "'") {
      // The next character is then copied unread, so "\;" does not separate. Inside single quotes
      // a backslash is plain text and does not get here.
      current += c;
      escaped = true;
    } else if (!quote.empty()) {
      if (c == quote) {
        current += c;
        quote = {};
      } else if (quote == "\"" && ((c == "$" && next == "(") || c == "`")) {
        if (strict) return std::nullopt;
        // The text before the substitution becomes its own part and the quote is given up, so the
        // inner command is read as unquoted: "echo \"a $(date) b\"" splits into "echo \"a", "date"
        // and "b\"".
        flush();
        ++depth;
        quote = {};
        if (c == "$") ++i;
      } else {
        current += c;
      }
    } else if (c == "'" || c == "\"") {
      current += c;
      quote = c;
    } else if ((c == "$" || c == "<" || c == ">") && next == "(") {
      if (strict) return std::nullopt;
      flush();
      ++depth;
      ++i;
    } else if (c == "`") {
      if (strict) return std::nullopt;
      // An opening and a closing backquote are treated alike: each just ends the current part.
      flush();
    } else if (c == ")" && depth > 0) {
      // Only a ")" that ends a substitution cuts here. With depth 0 it falls through and stays in
      // the part, where stripGrouping() counts and removes it.
      flush();
      --depth;
    } else {
      // An "&" or "|" that belongs to a redirection must not cut: "2>&1", "&>file" and ">|file"
      // stay whole.
      const bool separates = (c == "&" && previous != "<" && previous != ">" && next != ">") ||
                             (c == "|" && previous != ">") || c == ";" || c == "\n";
      if (!separates) {
        current += c;
        continue;
      }
      flush();
      // Takes the second half of "&&", "||" and ";;". In "|&" or "&&&" the leftover sign cuts once
      // more, but the blank part between is dropped by flush().
      if (next == c) ++i;
    }
  }
  if (strict && !quote.empty()) return std::nullopt;
  flush();
  return parts;
}

// Braces are removed but not counted; openings and closings are for round brackets alone.
AgentCommandRules::StrippedGrouping AgentCommandRules::stripGrouping(std::string_view part) {
  StrippedGrouping result{.text = std::string(part), .openings = 0, .closings = 0};
  std::string& text = result.text;
  while (!text.empty() && (text.front() == '(' || text.front() == '{')) {
    if (text.front() == '(') ++result.openings;
    text.erase(0, 1);
    trimHorizontalSpace(text);
  }
  while (!text.empty() && (text.back() == ')' || text.back() == '}')) {
    if (text.back() == '}') {
      // A "}" is grouping only when it stands alone or follows white space or ";". Without this
      // test "echo ${HOME}" would lose its last character.
      if (text.size() > 1 && !endsInWhiteSpaceOrSemicolon(std::string_view(text).substr(0, text.size() - 1))) break;
    } else {
      ++result.closings;
    }
    text.pop_back();
    trimHorizontalSpace(text);
  }
  return result;
}

AgentCommandRules::Unwrapped AgentCommandRules::unwrapCommand(std::string_view part) {
  Unwrapped result{.words = splitShellWords(part), .wrapped = false, .nested = {}};
  std::vector<std::string>& words = result.words;
  while (!words.empty()) {
    // A copy, because the word is still examined after it has been erased from the list.
    const std::string word = words.front();
    if (isAssignment(word)) {
      words.erase(words.begin());
    } else if (isLeadingRedirection(word)) {
      words.erase(words.begin());
      // A lone arrow has its target in the next word, so that goes too: "> out.txt ls" leaves
      // "ls".
      if (isLoneRedirection(word) && !words.empty()) words.erase(words.begin());
    } else if (const WrapperOptions* wrapper = wrapperNamed(lastPathComponent(word))) {
      // The loop then looks at the new front, so wrappers may be stacked: "ionice -c 3 -n 7 nice
      // make" loses "ionice" with its options, then "nice", and ends at "make".
      words.erase(words.begin());
      dropWrapperOptions(*wrapper, words, result.nested);
      result.wrapped = true;
    } else {
      break;
    }
  }
  // No command word is left, but `nested` may still hold a split string from env.
  if (words.empty()) return result;
  // Has to come before the shell and "eval" tests, which compare bare names: "/bin/bash" becomes
  // "bash" first.
  if (words.front().find('/') != std::string::npos) words.front() = lastPathComponent(words.front());
  if (std::ranges::find(shell_names, words.front()) != shell_names.end()) {
    shellNestedStrings(words, result.nested);
  } else if (words.front() == "eval" && words.size() > 1) {
    result.nested.push_back(joined(std::span(words).subspan(1)));
  }
  return result;
}

void AgentCommandRules::collectSegments(std::string_view commandLine, int depth,
                                        std::vector<std::vector<std::string>>& into) {
  // This is also what ends the recursion, since each nested line is read one level deeper.
  if (depth > max_nesting_depth) return;
  // The order matters: continuations are joined first, then ANSI quotes become plain ones, so that
  // the split sees no escape it cannot read.
  const std::string decoded = decodeANSICQuotes(withoutLineContinuations(commandLine));
  const std::vector<std::string> parts = splitTopLevel(decoded, false).value_or(std::vector<std::string>());
  for (const std::string& part : parts) {
    const Unwrapped unwrapped = unwrapCommand(stripGrouping(part).text);
    const std::vector<std::string>& words = unwrapped.words;
    if (!words.empty()) {
      into.push_back(words);
      // Some wrappers take operands the option tables don't cover, such as flock's lock file, so
      // later words are tried as the command's start as well. "flock /tmp/l rm -rf x" gives "l rm
      // -rf x", then "rm -rf x" and "x"; "-rf" is skipped as an option.
      const std::size_t tail_end = unwrapped.wrapped ? std::min(words.size(), max_tail_word) : 0;
      for (std::size_t j = 1; j < tail_end; ++j) {
        if (words[j].starts_with("-")) continue;
        std::vector<std::string> tail(words.begin() + static_cast<std::ptrdiff_t>(j), words.end());
        if (tail.front().find('/') != std::string::npos) tail.front() = lastPathComponent(tail.front());
        into.push_back(std::move(tail));
      }
    }
    // Runs even when no words are left, and adds nested commands after the outer one and its
    // tails; the order of the results depends on this.
    for (const std::string& nested : unwrapped.nested) collectSegments(nested, depth + 1, into);
  }
}

std::vector<std::string> AgentCommandRules::segments(std::string_view commandLine) {
  std::vector<std::vector<std::string>> lists;
  collectSegments(commandLine, 0, lists);
  std::vector<std::string> texts;
  texts.reserve(lists.size());
  // The texts carry no quotes, so a word with a space in it reads like two; callers that need the
  // word borders use collectSegments().
  for (const std::vector<std::string>& words : lists) texts.push_back(joined(words));
  return texts;
}

}  // namespace vorlix
