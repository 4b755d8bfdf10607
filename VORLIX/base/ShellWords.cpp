/*
 * Splitting walks the text one UTF-8 scalar at a time through a three-state quoting machine.
 * Joining and quoting go the other way: both ask the same helper whether a word can stand bare and
 * otherwise wrap it in single quotes, differing only in how a single quote inside is written. What
 * joining writes, splitting reads back as the same words.
 */
#include "base/ShellWords.h"

#include <unicode/uchar.h>

#include "base/Utf8.h"

namespace vorlix {

namespace {

constexpr std::string_view plain_punctuation = "-_.,:/=@+%";
// Inside double quotes, a backslash escapes only these.
constexpr std::string_view double_quote_escapes = "\"\\$`\n";

bool isWordSeparator(char32_t scalar) { return scalar == ' ' || scalar == '\t' || scalar == '\n'; }

bool staysUnquoted(const Utf8Scalar& scalar) {
  if (!scalar.valid) return false;
  // The bound comes before the cast, which keeps only the low byte: U+202F, a narrow space, would
  // otherwise turn into 0x2F and pass as a slash.
  if (scalar.value < 0x80 && plain_punctuation.find(static_cast<char>(scalar.value)) != std::string_view::npos) {
    return true;
  }
  return (U_GET_GC_MASK(static_cast<UChar32>(scalar.value)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

// `quote` stands for each single quote inside.
std::string singleQuoted(std::string_view word, std::string_view quote = "'\\''") {
  std::string result = "'";
  for (const char c : word) {
    if (c == '\'') {
      result += quote;
    } else {
      result += c;
    }
  }
  return result + "'";
}

bool staysUnquoted(std::string_view word) {
  for (std::size_t offset = 0; offset < word.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(word, offset);
    if (!staysUnquoted(scalar)) return false;
    offset += scalar.length;
  }
  // An empty word passes the loop without a check, yet it needs quotes to be seen at all.
  return !word.empty();
}

}  // namespace

std::vector<std::string> splitShellWords(std::string_view text) {
  enum class Quoting { none, single, double_ };
  std::vector<std::string> words;
  std::string word;
  // Tells an empty quoted word from no word: `a '' b` gives three words, separators alone none.
  bool started = false;
  Quoting quoting = Quoting::none;
  for (std::size_t offset = 0; offset < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, offset);
    const std::string_view bytes = text.substr(offset, scalar.length);
    offset += scalar.length;
    const bool is_backslash = scalar.value == '\\' && scalar.valid;
    const std::size_t next_length = offset < text.size() ? decodeUtf8Scalar(text, offset).length : 0;
    const std::string_view next = text.substr(offset, next_length);
    switch (quoting) {
      case Quoting::single:
        if (bytes == "'") {
          quoting = Quoting::none;
        } else {
          word += bytes;
        }
        break;
      case Quoting::double_:
        if (bytes == "\"") {
          quoting = Quoting::none;
        } else if (is_backslash && next.empty()) {
          word += bytes;
        } else if (is_backslash) {
          // The backslash goes only before one of the four listed characters. The next character
          // is consumed either way, so an escaped double quote does not close the quoting.
          if (next.size() != 1 || double_quote_escapes.find(next[0]) == std::string_view::npos) word += bytes;
          word += next;
          offset += next.size();
        } else {
          word += bytes;
        }
        break;
      case Quoting::none:
        if (bytes == "'") {
          quoting = Quoting::single;
          started = true;
        } else if (bytes == "\"") {
          quoting = Quoting::double_;
          started = true;
        } else if (is_backslash) {
          // A backslash at the very end is dropped.
          word += next;
          offset += next.size();
          started = started || !next.empty();
        } else if (scalar.valid && isWordSeparator(scalar.value)) {
          if (started) words.push_back(std::move(word));
          // A moved-from string has no specified content, so it is emptied before the next word.
          word.clear();
          started = false;
        } else {
          word += bytes;
          started = true;
        }
        break;
    }
  }
  if (started) words.push_back(std::move(word));
  return words;
}

std::string joinShellWords(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    // Compares addresses, not text, so a repeat of the first word still gets its space: {"a", "a"}
    // gives `a a`.
    if (&word != &words.front()) line += ' ';
    line += word.empty() ? "''" : staysUnquoted(word) ? word : singleQuoted(word);
  }
  return line;
}

std::string shellQuote(std::string_view word) {
  if (word.empty()) return "''";
  return staysUnquoted(word) ? std::string(word) : singleQuoted(word, "'\"'\"'");
}

}  // namespace vorlix
