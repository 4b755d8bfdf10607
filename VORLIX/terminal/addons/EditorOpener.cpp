/*
 * Splits a token into path, line and column, finds the file, and builds the shell command that
 * opens it in the user's editor. parse() turns the token into a FileLocation; open() turns that
 * back into a path, lets editorArguments() choose the word order for the editor, quotes the words
 * and hands them to the launch function. The default application is the fallback when no editor is
 * named or the launch fails. The environment, account lookup, opener and launch function come in
 * through Lookup and Opening, so callers can replace them.
 */
#include "terminal/addons/EditorOpener.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "base/AsciiText.h"
#include "base/HomeRelativePath.h"
#include "base/process/ProcessStreaming.h"
#include "platform/UriList.h"

namespace vorlix::EditorOpener {
namespace {

constexpr std::string_view fileScheme = "file://";

// A decimal integer with an optional sign that fits 64 bits.
std::optional<std::int64_t> decimalInteger(std::string_view text) {
  // The parser takes a minus sign but no plus sign.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    // Without this check "+-5" would lose its plus sign and then be read as -5.
    if (text.starts_with('-')) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that is not a digit, so "4x" yields 4 with the end short
  // of the text and is refused. Empty text and values beyond 64 bits set the error instead.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Strips any mix of the given characters from both ends, in whatever order they come. The result
// is a view into the caller's text and must not outlive it.
std::string_view trimmedOf(std::string_view text, std::string_view characters) {
  const auto first = text.find_first_not_of(characters);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// Gives at least one part, even for empty text, so callers may use back(). Empty parts are kept:
// "a.c:42:" gives "a.c", "42" and "".
std::vector<std::string_view> splitAtColons(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto colon = text.find(':', start);
    // After the last colon the count is huge, and substr cuts it down to what remains.
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string_view::npos) return parts;
    start = colon + 1;
  }
}

// The first `count` parts, joined again.
std::string joinedWithColons(const std::vector<std::string_view>& parts, std::size_t count) {
  std::string joined;
  for (std::size_t index = 0; index < count; ++index) {
    if (index > 0) joined += ':';
    joined += parts[index];
  }
  return joined;
}

bool isHexDigit(char c) { return std::string_view("0123456789abcdefABCDEF").find(c) != std::string_view::npos; }

// Only characters a URL may hold, and each "%" followed by two hex digits.
bool readsAsURL(std::string_view text) {
  static constexpr std::string_view forbidden = " \"<>\\^`{|}";
  for (std::size_t index = 0; index < text.size(); ++index) {
    // A plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparison with 0x7F.
    const auto byte = static_cast<unsigned char>(text[index]);
    if (byte <= 0x20 || byte >= 0x7F || forbidden.find(text[index]) != std::string_view::npos) return false;
    // The length test comes first, so a "%" with fewer than two characters after it is refused
    // without reading past the end.
    if (text[index] == '%' && (index + 2 >= text.size() || !isHexDigit(text[index + 1]) ||
                               !isHexDigit(text[index + 2]))) {
      return false;
    }
  }
  return true;
}

// "~" and "~/…" below the environment's home, "~user" and "~user/…" below
// that account's; an unknown account leaves the path as written.
std::filesystem::path expandedTilde(std::string_view path, const Lookup& lookup) {
  if (path == "~" || path.starts_with("~/")) return expandingTilde(path, lookup.environment);
  const auto slash = path.find('/');
  const std::string_view user = path.substr(1, slash - 1);
  const std::optional<std::string> home = lookup.homeOfUser(user);
  if (!home) return std::filesystem::path(path);
  if (slash == std::string_view::npos) return std::filesystem::path(*home);
  // The slash is left out because appending a path that begins with one would replace the home
  // folder instead of extending it.
  return std::filesystem::path(*home) / path.substr(slash + 1);
}

std::filesystem::path resolved(std::string_view path, std::optional<std::string_view> relativeTo,
                               const Lookup& lookup) {
  if (path.starts_with('~')) return expandedTilde(path, lookup);
  if (path.starts_with('/') || !relativeTo || relativeTo->empty()) return std::filesystem::path(path);
  return std::filesystem::path(*relativeTo) / path;
}

// The last path component, as a path library names it ("code" of
// "/usr/bin/code/").
std::string_view lastComponent(std::string_view command) {
  while (command.size() > 1 && command.ends_with('/')) command.remove_suffix(1);
  const auto slash = command.rfind('/');
  // A lone "/" is returned as it is, since cutting after its slash would leave nothing.
  return slash == std::string_view::npos || command.size() == 1 ? command : command.substr(slash + 1);
}

enum class EditorForm { gotoFlag, pathLineColumn, plusLine, plusLineColumn, pathLine };

struct EditorRow {
  std::string_view name;
  EditorForm form;
};

// Names must be in lower case, because formOf() lowercases the command before comparing.
constexpr std::array editorTable{
    EditorRow{"code", EditorForm::gotoFlag},         EditorRow{"code-insiders", EditorForm::gotoFlag},
    EditorRow{"cursor", EditorForm::gotoFlag},       EditorRow{"windsurf", EditorForm::gotoFlag},
    EditorRow{"subl", EditorForm::pathLineColumn},   EditorRow{"sublime_text", EditorForm::pathLineColumn},
    EditorRow{"vim", EditorForm::plusLine},          EditorRow{"nvim", EditorForm::plusLine},
    EditorRow{"vi", EditorForm::plusLine},           EditorRow{"mvim", EditorForm::plusLine},
    EditorRow{"emacs", EditorForm::plusLineColumn},  EditorRow{"emacsclient", EditorForm::plusLineColumn},
};

EditorForm formOf(std::string_view command) {
  const std::string name = asciiLowercased(lastComponent(command));
  for (const EditorRow& row : editorTable) {
    if (row.name == name) return row.form;
  }
  return EditorForm::pathLine;
}

}  // namespace

bool launchWithoutWaiting(const ProcessRunner::Spec& spec) { return ProcessRunner::runMerged(spec, {}).has_value(); }

std::optional<std::string> accountDatabaseHomeOfUser(std::string_view user) {
  const std::string name(user);
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit, hence the fixed size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // An unknown account is not an error for getpwnam_r: it returns 0 and leaves found null, so both
  // are checked.
  if (getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  if (found->pw_dir == nullptr || *found->pw_dir == '\0') return std::nullopt;
  // The entry's strings live in the buffer, so the folder is copied out before the buffer goes
  // away.
  return std::string(found->pw_dir);
}

std::optional<FileLocation> parse(std::string_view token, std::optional<std::string_view> relativeTo,
                                  const Lookup& lookup) {
  const std::string_view trimmed = trimmedOf(token, "()'\"<>");
  const std::vector<std::string_view> parts = splitAtColons(trimmed);
  std::string path(trimmed);
  std::optional<std::int64_t> line;
  std::optional<std::int64_t> column;
  if (const std::optional<std::int64_t> last = parts.size() >= 2 ? decimalInteger(parts.back()) : std::nullopt) {
    const std::optional<std::int64_t> before =
        parts.size() >= 3 ? decimalInteger(parts[parts.size() - 2]) : std::nullopt;
    if (before) {
      line = before;
      column = last;
      path = joinedWithColons(parts, parts.size() - 2);
    } else {
      line = last;
      path = joinedWithColons(parts, parts.size() - 1);
    }
  }
  if (path.starts_with(fileScheme) && readsAsURL(path)) return FileLocation{path, line, column};
  const std::filesystem::path file = resolved(path, relativeTo, lookup);
  std::error_code error;
  // The overload with an error code does not throw; a path that cannot be examined counts as
  // missing.
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  // A file URL names an absolute path; a relative one is below our own folder.
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  if (error) return std::nullopt;
  return FileLocation{fileURL(absolute), line, column};
}

std::vector<std::string> editorArguments(std::string_view command, std::string_view path,
                                         const FileLocation& location) {
  // A column without a line is ignored.
  if (!location.line) return {std::string(path)};
  const std::string line = std::to_string(*location.line);
  // Carries its own colon, so appending it adds nothing when there is no column.
  const std::string column = location.column ? ":" + std::to_string(*location.column) : "";
  const std::string at_line = std::string(path) + ":" + line;
  switch (formOf(command)) {
    case EditorForm::gotoFlag: return {"--goto", at_line + column};
    case EditorForm::pathLineColumn: return {at_line + column};
    case EditorForm::plusLine: return {"+" + line, std::string(path)};
    case EditorForm::plusLineColumn: return {"+" + line + column, std::string(path)};
    case EditorForm::pathLine: return {at_line};
  }
  return {at_line};
}

std::string quotedCommandLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    // Even an empty word adds two quotes, so the line is empty only before the first word.
    if (!line.empty()) line += ' ';
    line += '\'';
    for (const char c : word) {
      if (c == '\'') {
        // Nothing can be escaped inside single quotes, so this closes them, adds an escaped quote
        // and opens them again: it's becomes 'it'\''s'.
        line += "'\\''";
      } else {
        line += c;
      }
    }
    line += '\'';
  }
  return line;
}

std::string pathOf(const FileLocation& location) {
  return fileURLPath(location.url).value_or(location.url);
}

void open(const FileLocation& location, const Opening& opening) {
  const auto openWithDefaultApplication = [&] {
    if (opening.opener != nullptr) opening.opener->openWithDefaultHandler(location.url);
  };
  std::optional<std::string_view> chosen = opening.environment.variable("VISUAL");
  // EDITOR is read only when VISUAL gives no value; a VISUAL of blanks still counts as the choice
  // and leads to the default application.
  if (!chosen) chosen = opening.environment.variable("EDITOR");
  const std::string command(trimmedOf(chosen.value_or(""), " \t"));
  if (command.empty()) return openWithDefaultApplication();

  std::vector<std::string> words{command};
  std::vector<std::string> arguments = editorArguments(command, pathOf(location), location);
  words.insert(words.end(), arguments.begin(), arguments.end());

  ProcessRunner::Spec spec;
  spec.launchPath = "/bin/sh";
  spec.arguments = {"-l", "-c", quotedCommandLine(words)};
  spec.timeout = 60;
  spec.outputCap = 65'536;
  spec.mergeStderr = true;
  if (!opening.launch(spec)) openWithDefaultApplication();
}

// True means that the token named a location, not that an editor started.
bool openToken(std::string_view token, std::optional<std::string_view> relativeTo, const Lookup& lookup,
               const Opening& opening) {
  const std::optional<FileLocation> location = parse(token, relativeTo, lookup);
  if (!location) return false;
  open(*location, opening);
  return true;
}

}  // namespace vorlix::EditorOpener
