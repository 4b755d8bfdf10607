#pragma once

// A GitHub repository named however the user pastes it (owner/repo, a web
// link to it or to anything inside it, an HTTPS clone address, an SSH
// address) read as its owner/repo slug, and cloned with git into a new
// folder that becomes a project. Parsing is pure; the clone suspends while
// git runs and touches no shared state.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/Task.h"

namespace vorlix::GitHubProjectLinker {

// The public web host the parser's prefixes and the clone address use.
inline constexpr std::string_view host = "github.com";

class LinkError final : public std::exception {
 public:
  enum class Kind : std::uint8_t {
    // Carries the input as typed.
    unrecognized,
    // Carries the input as typed, or the folder name refused.
    invalidName,
    // Carries the destination's path.
    destinationExists,
    // Carries git's message.
    cloneFailed,
  };

  LinkError(Kind kind, std::string carried);

  Kind kind() const { return kind_; }
  const std::string& carried() const { return carried_; }
  // What the user is shown.
  const std::string& description() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

  friend bool operator==(const LinkError& a, const LinkError& b) {
    return a.kind_ == b.kind_ && a.carried_ == b.carried_;
  }

 private:
  Kind kind_;
  std::string carried_;
  std::string description_;
};

// The owner/repo slug, with the letter case as typed. Throws LinkError.
std::string parse(std::string_view input);

// Not empty, not dots only, and every character a Unicode letter or number,
// ".", "-" or "_".
bool isValidName(std::string_view name);

// The slug's repository part.
std::string defaultFolderName(std::string_view slug);

struct ClonedRepository {
  std::string folderPath;
  std::string slug;

  friend bool operator==(const ClonedRepository&, const ClonedRepository&) = default;
};

// Clones the repository into a new folder of `parent`, named `folderName`
// (trimmed) or, when that is blank, after the repository. Refuses a
// destination that exists; leaves whatever a failed git run left. Throws
// LinkError.
Task<ClonedRepository> clone(std::string input, std::filesystem::path parent,
                             std::optional<std::string> folderName = std::nullopt);

}  // namespace vorlix::GitHubProjectLinker
