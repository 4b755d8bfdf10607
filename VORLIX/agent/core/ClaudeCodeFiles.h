#pragma once

// The file reading the coding-agent set-up shares: a text file read whole,
// telling a missing file from one that cannot be read or is not UTF-8.

#include <filesystem>
#include <string>

#include "base/AtomicWrite.h"

namespace vorlix::ClaudeCodeIntegration {

struct TextFile {
  enum class State { missing, unreadable, notUtf8, read };

  State state;
  // The contents when read; why not, when unreadable; else empty.
  std::string text;
};

TextFile readTextFile(const std::filesystem::path& path);

// Whether anything, a dangling link too, stands at `path`.
bool hasEntry(const std::filesystem::path& path);

// Without "." and ".." components or a trailing "/"; links are not followed.
std::filesystem::path standardizedFolder(const std::filesystem::path& path);

}  // namespace vorlix::ClaudeCodeIntegration
