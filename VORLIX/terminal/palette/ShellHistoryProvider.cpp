/*
 * Gathers the shells' history files into one list, newest first. `sources` pairs each file with
 * its parser; `load` reads and parses the files it can open and replaces `commands_` with what
 * `merge` returns. The parsers share `utf8Lines` to split and validate and `appendCommand` to trim
 * and filter, so they differ in how they find the command. Zsh text goes through `unmetafy` before
 * splitting, because its stored bytes need not be valid UTF-8 until decoded.
 */
#include "terminal/palette/ShellHistoryProvider.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <unordered_set>

#include "base/TrimmedText.h"
#include "base/UserFolders.h"
#include "base/Utf8.h"

namespace vorlix {

namespace {

constexpr unsigned char zshMeta = 0x83;

// The length of the line break at `at`, 0 when there is none: LF, CR, CR LF,
// VT, FF, and the UTF-8 of U+0085, U+2028 and U+2029.
std::size_t lineBreakLength(std::string_view text, std::size_t at) {
  // Past the end this gives 0, which matches none of the cases, so a sequence cut off by the end
  // of the text is no line break.
  const auto byte = [&](std::size_t offset) {
    return at + offset < text.size() ? static_cast<unsigned char>(text[at + offset]) : 0;
  };
  switch (byte(0)) {
    case '\n':
    case '\v':
    case '\f':
      return 1;
    case '\r':
      return byte(1) == '\n' ? 2 : 1;
    case 0xC2:
      return byte(1) == 0x85 ? 2 : 0;
    case 0xE2:
      return byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9) ? 3 : 0;
    default:
      return 0;
  }
}

// The non-empty lines that are valid UTF-8; one bad line leaves the others.
std::vector<std::string_view> utf8Lines(std::string_view text) {
  // These are views into `text`, which must outlive them.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // Reads `start` by reference, so a line must be taken before `start` moves past its break.
  const auto take = [&](std::size_t end) {
    const std::string_view line = text.substr(start, end - start);
    if (!line.empty() && isValidUtf8(line)) lines.push_back(line);
  };
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t length = lineBreakLength(text, at)) {
      take(at);
      at += length;
      start = at;
    } else {
      // Moving by single bytes cannot find a break inside a character: the bytes tested first are
      // ASCII or lead bytes, which never occur as continuation bytes.
      ++at;
    }
  }
  // The last line may have no break after it; if it has one, this line is empty and is dropped.
  take(text.size());
  return lines;
}

// Trimmed, and kept unless blank or continued on the next line.
void appendCommand(std::vector<std::string>& commands, std::string_view candidate) {
  // Trimming comes first, so a backslash followed by spaces also counts as a continuation.
  std::optional<std::string> command = trimmedNonEmpty(candidate);
  if (command && !command->ends_with('\\')) commands.push_back(std::move(*command));
}

std::optional<std::string> readHistoryFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return std::move(bytes).str();
}

}  // namespace

ShellHistoryProvider& ShellHistoryProvider::shared() {
  static ShellHistoryProvider provider;
  return provider;
}

ShellHistoryProvider::ShellHistoryProvider(const Environment& environment) : environment_(&environment) {}

std::vector<ShellHistoryProvider::Source> ShellHistoryProvider::sources() const {
  const std::optional<std::filesystem::path> home = homeFolder(*environment_);
  if (!home) return {};
  // fish keeps its history in its data folder; older layouts had it in ~/.config.
  std::filesystem::path fish = *home / ".config/fish/fish_history";
  if (const auto data = xdgFolder(*environment_, XdgFolder::data)) {
    std::error_code error;
    // With an error code, a path that cannot be examined counts as absent instead of throwing, and
    // the ~/.config file stays chosen.
    if (std::filesystem::exists(*data / "fish/fish_history", error)) fish = *data / "fish/fish_history";
  }
  return {{*home / ".zsh_history", parseZsh}, {*home / ".bash_history", parseBash}, {fish, parseFish}};
}

void ShellHistoryProvider::load() {
  std::vector<std::vector<std::string>> parsed;
  for (const Source& source : sources()) {
    if (const std::optional<std::string> text = readHistoryFile(source.path)) parsed.push_back(source.parse(*text));
  }
  // Assigned even when no file was read, so a reload drops commands whose file has gone.
  commands_ = merge(parsed);
}

std::vector<std::string> ShellHistoryProvider::parseZsh(std::string_view text) {
  // Held in a local because the lines below are views into it.
  const std::string decoded = unmetafy(text);
  std::vector<std::string> commands;
  for (const std::string_view line : utf8Lines(decoded)) {
    const std::size_t semicolon = line.find(';');
    // Only the first semicolon ends the prefix: ": 1:0;cd /tmp; ls" gives "cd /tmp; ls". A line
    // with a colon but no semicolon is kept whole.
    const bool extended = line.starts_with(':') && semicolon != std::string_view::npos;
    appendCommand(commands, extended ? line.substr(semicolon + 1) : line);
  }
  return commands;
}

std::vector<std::string> ShellHistoryProvider::parseBash(std::string_view text) {
  std::vector<std::string> commands;
  for (const std::string_view line : utf8Lines(text)) appendCommand(commands, line);
  return commands;
}

std::vector<std::string> ShellHistoryProvider::parseFish(std::string_view text) {
  static constexpr std::string_view marker = "- cmd:";
  std::vector<std::string> commands;
  for (const std::string_view line : utf8Lines(text)) {
    // The marker must open the line, so indented lines such as "  when:" are passed over.
    if (line.starts_with(marker)) appendCommand(commands, line.substr(marker.size()));
  }
  return commands;
}

std::string ShellHistoryProvider::unmetafy(std::string_view bytes) {
  std::string decoded;
  decoded.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (static_cast<unsigned char>(bytes[at]) != zshMeta) {
      decoded.push_back(bytes[at]);
    } else if (at + 1 < bytes.size()) {
      // The bytes 0x83 0x89 become 0xA9. The increment consumes the second byte, and a marker with
      // nothing after it is dropped.
      decoded.push_back(static_cast<char>(static_cast<unsigned char>(bytes[++at]) ^ 0x20));
    }
  }
  return decoded;
}

std::vector<std::string> ShellHistoryProvider::merge(const std::vector<std::vector<std::string>>& sources,
                                                     std::size_t perSource) {
  std::vector<std::string> merged;
  // Views into `sources`, which does not change here; views into `merged` could dangle when it
  // grows.
  std::unordered_set<std::string_view> seen;
  for (const std::vector<std::string>& source : sources) {
    std::size_t taken = 0;
    // The lists are oldest first, so walking backwards takes the newest and leaves out the oldest
    // at the limit.
    for (auto command = source.rbegin(); command != source.rend() && taken < perSource; ++command) {
      // Skipped before counting, so repeats do not use up a source's share.
      if (!seen.insert(*command).second) continue;
      merged.push_back(*command);
      ++taken;
    }
  }
  return merged;
}

}  // namespace vorlix
