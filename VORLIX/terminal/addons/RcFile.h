#pragma once

// A shell start-up file of the user's, read as text and replaced whole.
// A replacement goes to "<file>.vorlix-tmp" beside the file, reaches the
// disk, takes the file's mode and is renamed over it, so that the file is
// either as it was or entirely new. A file that is a symbolic link (as
// dotfile managers make them) is replaced at the end of its links, which
// stay as they are.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/AppError.h"

namespace vorlix {

inline constexpr std::string_view rcFileTemporaryExtension = ".vorlix-tmp";

// The file's text; nothing when there is no file (a dangling link neither).
// An error when it exists but cannot be read, or is not UTF-8 text.
Expected<std::optional<std::string>> readRcFile(const std::filesystem::path& file);

// The path `file` names once its symbolic links are followed; itself when
// it is none. Its target need not exist.
Expected<std::filesystem::path> rcFileTarget(const std::filesystem::path& file);

// Makes the file hold `text`, creating it when missing (in a folder that
// exists); on an error the file is untouched and no temporary file is left.
Expected<void> replaceRcFile(const std::filesystem::path& file, std::string_view text);

}  // namespace vorlix
