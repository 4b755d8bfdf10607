/*
 * Reads a text file whole and sorts the result into four states, so that callers can create a
 * missing file yet leave alone one they could not read or decode. Two path helpers go with it.
 */
#include "agent/core/ClaudeCodeFiles.h"

#include <fcntl.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "agent/safety/files/AgentFilePaths.h"
#include "base/FileDescriptor.h"
#include "base/Utf8.h"

namespace vorlix::ClaudeCodeIntegration {

TextFile readTextFile(const std::filesystem::path& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  std::optional<std::string> bytes;
  if (file.valid()) bytes = readAll(file.get());
  if (!bytes) {
    // Taken at once, before another call can change `errno`; it covers a failed open and a failed
    // read alike.
    const int error = errno;
    if (error == ENOENT) return {TextFile::State::missing, {}};
    return {TextFile::State::unreadable, "cannot read " + path.string() + ": " + errorText(error)};
  }
  if (!isValidUtf8(*bytes)) return {TextFile::State::notUtf8, {}};
  return {TextFile::State::read, std::move(*bytes)};
}

bool hasEntry(const std::filesystem::path& path) {
  std::error_code error;
  // An error other than absence, such as a folder that may not be searched, also gives false.
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error;
}

std::filesystem::path standardizedFolder(const std::filesystem::path& path) {
  return AgentFilePaths::standardized(path.string());
}

}  // namespace vorlix::ClaudeCodeIntegration
