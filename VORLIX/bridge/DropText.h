#pragma once

// What a drop onto a pane types into it. A web link is typed escaped for
// the shell; files are typed as their paths, escaped for the shell or in
// the file-reference form of a command-line coding agent ("@" and the path);
// plain text is typed as it is. Nothing is executed: no line feed is added.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The drop's content, as the pane's drop target reads it.
struct DroppedContent {
  // The URLs of its URL list, in order; empty without one.
  std::vector<std::string> urls;
  std::optional<std::string> plainText;
};

// Every shell-special character with a backslash before it. A text with a
// line feed or a carriage return, either of which would end the command
// line and run it, is single-quoted whole instead.
std::string shellEscaped(std::string_view text);

// "@" and the path, every space with a backslash before it.
std::string agentFileReference(std::string_view path);

// The text to type: a first URL that is no local file, escaped; else the
// paths of the local files, joined by single spaces, in the agent form when
// exactly one of `optionHeld` and `agentPane` holds; else the plain text.
// None when the drop holds none of these.
std::optional<std::string> dropText(const DroppedContent& content, bool optionHeld, bool agentPane);

}  // namespace vorlix
