/*
 * Finds the directory that all checkouts of a repository share, and sorts changes below it into
 * those that matter and those that don't. The lookup goes from the folder to its ".git" entry,
 * through a "gitdir:" line if that entry is a file, then through "commondir", and ends with a
 * canonical path. The change filter works on the text of the path alone and reads nothing from
 * disk.
 */
#include "projects/git/GitMetadataPaths.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ranges>
#include <span>
#include <vector>

#include "base/TrimmedText.h"
#include "projects/git/ProjectGitProbe.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

// The directory a ".git" file's first "gitdir:" line names.
std::optional<fs::path> gitDirectoryOfFile(const fs::path& entry) {
  std::optional<std::string> text = readText(entry);
  if (!text) return std::nullopt;
  // Makes "\r\n" and a lone "\r" end a line too; the empty lines this adds match no key.
  std::ranges::replace(*text, '\r', '\n');
  for (const auto line : std::views::split(*text, '\n')) {
    const std::string_view view(line.begin(), line.end());
    constexpr std::string_view key = "gitdir:";
    if (!view.starts_with(key)) continue;
    std::string_view value = view.substr(key.size());
    const auto first = value.find_first_not_of(" \t");
    // The first "gitdir:" line decides: when it is blank, later lines are not tried.
    if (first == std::string_view::npos) return std::nullopt;
    value = value.substr(first, value.find_last_not_of(" \t") - first + 1);
    if (value.empty()) return std::nullopt;
    // A relative value counts from the folder that holds the ".git" file, not from the working
    // directory.
    return value.starts_with('/') ? fs::path(value) : entry.parent_path() / value;
  }
  return std::nullopt;
}

// A linked worktree's directory, such as ".git/worktrees/side", holds a "commondir" of "../..",
// which leads back to ".git". Without that file, or with a blank one, the directory is its own
// common one.
fs::path commonDirectory(const fs::path& gitDirectory) {
  const std::optional<std::string> text = readText(gitDirectory / "commondir");
  const std::optional<std::string> common = text ? trimmedNonEmpty(*text) : std::nullopt;
  if (!common) return gitDirectory;
  return common->starts_with('/') ? fs::path(*common) : gitDirectory / *common;
}

std::string resolvedPath(const fs::path& path) {
  std::string standardized = path.lexically_normal().string();
  if (standardized.size() > 1 && standardized.ends_with('/')) standardized.pop_back();
  char resolved[PATH_MAX];
  // realpath fails for a path that does not exist; the normalized text is the answer then.
  return ::realpath(standardized.c_str(), resolved) != nullptr ? std::string(resolved) : standardized;
}

}  // namespace

std::optional<std::string> gitMetadataDirectory(std::string_view folder) {
  const std::optional<std::string> entry = ProjectGitProbe::locateGitEntry(folder);
  if (!entry) return std::nullopt;
  std::error_code error;
  // With the error code, a failed status does not throw; it fits neither branch below and ends in
  // no answer.
  const fs::file_status status = fs::status(*entry, error);
  std::optional<fs::path> gitDirectory;
  if (fs::is_directory(status)) {
    gitDirectory = *entry;
  } else if (fs::exists(status)) {
    gitDirectory = gitDirectoryOfFile(*entry);
  }
  if (!gitDirectory) return std::nullopt;
  return resolvedPath(commonDirectory(*gitDirectory));
}

bool isGitStateChange(std::string_view relative) {
  if (relative.ends_with(".lock")) return false;
  std::vector<std::string_view> components;
  for (const auto part : std::views::split(relative, '/')) {
    if (!part.empty()) components.emplace_back(part.begin(), part.end());
  }
  std::span<const std::string_view> rest(components);
  // Drops "worktrees" and the worktree's name, so "worktrees/side/logs/HEAD" is judged as
  // "logs/HEAD". For "worktrees/logs" nothing is left, which counts: there "logs" is a name.
  if (rest.size() >= 2 && rest[0] == "worktrees") rest = rest.subspan(2);
  return rest.empty() || (rest[0] != "objects" && rest[0] != "logs");
}

}  // namespace vorlix
