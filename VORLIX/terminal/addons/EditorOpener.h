#pragma once

// Turns a file reference shown in a pane ("src/main.c:42:7", as compilers,
// linters and test runners print them) into a file location, and opens it in
// the editor named by VISUAL or EDITOR at that line and column, through a
// login shell so that the user's PATH applies. Without an editor, or when
// the shell cannot be launched, the file opens with its default
// application. Every word given to the shell is single-quoted, so a path
// never changes what the shell runs. Main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Environment.h"
#include "base/process/ProcessRunner.h"
#include "bridge/OpenURL.h"

namespace vorlix {

namespace EditorOpener {

struct FileLocation {
  // A file URL, or the URL written in the token when it began with "file://".
  std::string url;
  std::optional<std::int64_t> line;
  std::optional<std::int64_t> column;

  friend bool operator==(const FileLocation&, const FileLocation&) = default;
};

// The home folder of the named account in the system's account database.
std::optional<std::string> accountDatabaseHomeOfUser(std::string_view user);

// What parsing consults; the process's own unless a test gives others.
struct Lookup {
  const Environment& environment = Environment::process();
  // The home folder of the account named (for "~user"); nothing when there
  // is no such account.
  std::function<std::optional<std::string>(std::string_view user)> homeOfUser = accountDatabaseHomeOfUser;
};

// Starts the command with its output read and dropped, without waiting for
// it; false when it could not start.
bool launchWithoutWaiting(const ProcessRunner::Spec& spec);

// What opening consults; the process's own unless a test gives others.
struct Opening {
  const Environment& environment = Environment::process();
  // Null: nothing opens with a default application.
  URLOpener* opener = URLOpener::installed();
  std::function<bool(const ProcessRunner::Spec&)> launch = launchWithoutWaiting;
};

// The location of an existing file or folder the token names (a "file://"
// token need not exist); a relative path is taken below `relativeTo`, or
// as written without one. Nothing when no such file exists.
std::optional<FileLocation> parse(std::string_view token, std::optional<std::string_view> relativeTo,
                                  const Lookup& lookup = {});

// The words after the editor command that open `path` at the location's
// line and column, in the form the editor `command` understands.
std::vector<std::string> editorArguments(std::string_view command, std::string_view path,
                                         const FileLocation& location);

// The words single-quoted for the shell (each ' written '\'') and joined
// with one space.
std::string quotedCommandLine(const std::vector<std::string>& words);

// The local path of the location's URL.
std::string pathOf(const FileLocation& location);

void open(const FileLocation& location, const Opening& opening = {});

// Parses and opens the token; false when it names no file.
bool openToken(std::string_view token, std::optional<std::string_view> relativeTo, const Lookup& lookup = {},
               const Opening& opening = {});

}  // namespace EditorOpener
}  // namespace vorlix
