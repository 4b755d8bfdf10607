/*
 * Turns dropped content into the text to type: dropText picks between link, files and plain text,
 * and leaves the quoting to shellEscaped or agentFileReference.
 */
#include "bridge/DropText.h"

#include "base/ShellWords.h"
#include "platform/UriList.h"

namespace vorlix {
namespace {

// The backslash first, so that the backslashes put before the others are
// not doubled.
constexpr std::string_view shell_special = "\\ ()[]{}<>\"'`!#$&;|*?\t";

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

}  // namespace

// A backslash cannot keep a line feed, since the shell removes the pair, so such texts take the
// quoted path.
std::string shellEscaped(std::string_view text) {
  // Single-quoted, as such a word is never one of safe characters alone.
  if (text.find_first_of("\n\r") != std::string_view::npos) return joinShellWords({std::string(text)});
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (shell_special.find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string agentFileReference(std::string_view path) {
  std::string reference = "@";
  for (const char c : path) {
    if (c == ' ') reference += '\\';
    reference += c;
  }
  return reference;
}

std::optional<std::string> dropText(const DroppedContent& content, bool optionHeld, bool agentPane) {
  // Only the first URL can make the drop a link; a non-file URL after a file is skipped below.
  if (!content.urls.empty() && !fileURLPath(content.urls.front())) return shellEscaped(content.urls.front());
  std::vector<std::string> paths;
  // Unequal means exactly one holds, so Option flips the form the pane would get by itself.
  const bool agentForm = optionHeld != agentPane;
  for (const std::string& url : content.urls) {
    if (const std::optional<std::string> path = fileURLPath(url)) {
      paths.push_back(agentForm ? agentFileReference(*path) : shellEscaped(*path));
    }
  }
  if (!paths.empty()) return joined(paths);
  return content.plainText;
}

}  // namespace vorlix
