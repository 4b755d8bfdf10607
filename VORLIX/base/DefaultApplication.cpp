/*
 * Finds the desktop file that opens a given kind of file. An extension is first turned into a MIME
 * type by matching a made-up file name against the globs2 files of the XDG data folders; a type
 * identifier goes through a small table instead. The xdg-mime tool then names the default desktop
 * file for that type, and the first data folder that holds it supplies the file URL. A step that
 * finds nothing ends the search with an empty result, not an error.
 */
#include "base/DefaultApplication.h"

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <utility>

#include <fmt/core.h>

#include "base/Environment.h"
#include "base/ExecutableSearch.h"
#include "base/UserFolders.h"
#include "base/process/ProcessRunner.h"

namespace vorlix {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> mime_types = {{
    {"public.html", "text/html"},
    {"public.plain-text", "text/plain"},
    {"public.folder", "inode/directory"},
    {"public.png", "image/png"},
    {"public.jpeg", "image/jpeg"},
    {"com.adobe.pdf", "application/pdf"},
    {"public.json", "application/json"},
    {"public.shell-script", "application/x-shellscript"},
}};

// Keeps empty parts, so "a::b" gives three and empty text gives one empty part. For the last part
// the length computed from npos is larger than what is left, and substr cuts it to the end of the
// text.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string fileURL(const std::filesystem::path& path) {
  std::string url = "file://";
  for (const char c : path.string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || std::string_view("/-._~").find(c) != std::string_view::npos) {
      url.push_back(c);
    } else {
      // Works byte by byte, so a space becomes %20 and a character of several UTF-8 bytes becomes
      // several escapes. The slash is left alone to keep the path's structure.
      url += fmt::format("%{:02X}", byte);
    }
  }
  return url;
}

std::string lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

struct GlobMatch {
  int weight = 0;
  std::size_t length = 0;
  bool caseSensitive = false;
  std::string mimeType;

  // Tuples compare from left to right: weight decides first, then pattern length, then case
  // sensitivity. For "file.tar.gz" at equal weight, "*.tar.gz" with 8 characters beats "*.gz" with
  // 4.
  auto rank() const { return std::tuple(weight, length, caseSensitive); }
};

// "weight:type:pattern[:flags]" lines of one globs2 file.
void matchGlobs(const std::filesystem::path& file, const std::string& name, std::optional<GlobMatch>& best) {
  std::ifstream globs(file);
  for (std::string line; std::getline(globs, line);) {
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = split(line, ':');
    if (fields.size() < 3) continue;
    GlobMatch match;
    try {
      match.weight = std::stoi(std::string(fields[0]));
    } catch (const std::exception&) {
      // A weight that isn't a number, or is too large for an int, makes stoi throw; only that line
      // is skipped.
      continue;
    }
    const std::string pattern(fields[2]);
    if (fields.size() > 3) {
      const std::vector<std::string_view> flags = split(fields[3], ',');
      match.caseSensitive = std::ranges::find(flags, "cs") != flags.end();
    }
    // Without the "cs" flag both sides are lowered, so "*.HTML" and "file.html" match.
    const bool matches = match.caseSensitive ? ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0
                                             : ::fnmatch(lowered(pattern).c_str(), lowered(name).c_str(), 0) == 0;
    if (!matches) continue;
    match.length = pattern.size();
    match.mimeType = fields[1];
    // The strict comparison keeps the earlier match on a tie, so the order in which the files are
    // read matters.
    if (!best || match.rank() > best->rank()) best = std::move(match);
  }
}

}  // namespace

// The order is one of precedence: defaultApplicationURL takes the first folder that has the
// desktop file, and matchGlobs favours an earlier folder between equal matches.
std::vector<std::filesystem::path> xdgDataFolders(const Environment& environment) {
  std::vector<std::filesystem::path> folders;
  if (auto home = xdgFolder(environment, XdgFolder::data)) folders.push_back(*home);
  const auto dirs = environment.variable("XDG_DATA_DIRS");
  for (const std::string_view folder : split(dirs && !dirs->empty() ? *dirs : "/usr/local/share:/usr/share", ':')) {
    if (folder.starts_with('/')) folders.emplace_back(folder);
  }
  return folders;
}

std::optional<std::string> mimeTypeForTypeIdentifier(std::string_view type) {
  for (const auto& [identifier, mime] : mime_types) {
    if (identifier == type) return std::string(mime);
  }
  // Text with a slash passes through unchecked as a MIME type. defaultApplicationURLForExtension
  // relies on this when it hands its result to defaultApplicationURL.
  if (type.find('/') != std::string_view::npos) return std::string(type);
  return std::nullopt;
}

std::optional<std::string> defaultApplicationURL(std::string_view type, const Environment& environment) {
  const auto mime = mimeTypeForTypeIdentifier(type);
  const auto xdgMime = executableOnPath("xdg-mime", environment);
  if (!mime || !xdgMime) return std::nullopt;
  ProcessRunner::Spec spec;
  spec.launchPath = xdgMime->string();
  spec.arguments = {"query", "default", *mime};
  spec.extraEnvironment = {environment.variables.begin(), environment.variables.end()};
  // The tool sees only the given environment, so its answer rests on the same variables as the
  // folder lookup below.
  spec.replaceEnvironment = true;
  spec.stdin = "";
  spec.timeout = 2;
  spec.outputCap = 64 * 1024;
  const ProcessRunner::Result result = ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());
  // Output cut off at the cap could end in the middle of a name, so it is refused like a failure
  // or a timeout.
  if (result.exitCode != 0 || result.timedOut || result.truncated) return std::nullopt;
  std::string_view desktop = result.output;
  while (!desktop.empty() && std::isspace(static_cast<unsigned char>(desktop.back()))) desktop.remove_suffix(1);
  // A desktop file's name, never a path that leads out of the folders.
  if (!desktop.ends_with(".desktop") || desktop.find('/') != std::string_view::npos || desktop.starts_with('.')) {
    return std::nullopt;
  }
  for (const std::filesystem::path& folder : xdgDataFolders(environment)) {
    const std::filesystem::path file = folder / "applications" / desktop;
    std::error_code error;
    // The overload with an error code reports an absent or unreadable folder as false where the
    // other would throw, and the search moves on to the next folder.
    if (std::filesystem::is_regular_file(file, error)) return fileURL(file);
  }
  return std::nullopt;
}

std::optional<std::string> mimeTypeForExtension(std::string_view extension, const Environment& environment) {
  if (extension.empty()) return std::nullopt;
  const std::string name = "file." + std::string(extension);
  std::optional<GlobMatch> best;
  // One best match is carried through all the folders, so a heavier pattern in a later folder
  // still beats a lighter one found earlier.
  for (const std::filesystem::path& folder : xdgDataFolders(environment)) matchGlobs(folder / "mime" / "globs2", name, best);
  if (!best) return std::nullopt;
  return best->mimeType;
}

std::optional<std::string> defaultApplicationURLForExtension(std::string_view extension,
                                                             const Environment& environment) {
  const auto mime = mimeTypeForExtension(extension, environment);
  if (!mime) return std::nullopt;
  return defaultApplicationURL(*mime, environment);
}

}  // namespace vorlix
