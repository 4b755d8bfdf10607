/*
 * Peels pasted text from the outside in until an owner/repo slug is left, then has git clone that
 * slug. parse trims, drops scheme and host, a closing .git and any query or fragment, and keeps
 * the first two path components once isValidName accepts them. clone calls parse, settles and
 * checks the folder name, and looks for a taken destination before it awaits git, so those
 * refusals come before anything is written. Refusals and a failed git run are thrown as LinkError,
 * whose text describe builds at construction.
 */
#include "projects/GitHubProjectLinker.h"

#include <array>
#include <system_error>
#include <utility>
#include <vector>

#include "base/AsciiText.h"
#include "base/TrimmedText.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"
#include "base/process/ProcessRunner.h"

namespace vorlix::GitHubProjectLinker {

namespace {

namespace fs = std::filesystem;

std::string describe(LinkError::Kind kind, const std::string& carried) {
  switch (kind) {
    case LinkError::Kind::unrecognized:
      return "Couldn't read \"" + carried + "\" as a GitHub repository. Use owner/repo or a " + std::string(host) +
             " URL.";
    case LinkError::Kind::invalidName:
      return "\"" + carried + "\" has characters that aren't valid in a GitHub repository name.";
    case LinkError::Kind::destinationExists:
      return carried + " already exists. Choose a different folder name.";
    case LinkError::Kind::cloneFailed:
      return carried;
  }
  // Each enumerator returns inside the switch, so this is reached only by a value outside them.
  return carried;
}

// The prefixes are ASCII, so comparing the ASCII-lowered text is comparing
// the lowered text.
bool startsWithFolded(std::string_view text, std::string_view prefix) {
  // Only the text is folded, so a prefix must be passed in lowercase or it cannot match.
  return text.size() >= prefix.size() && asciiLowercased(text.substr(0, prefix.size())) == prefix;
}

std::string_view droppingScheme(std::string_view text) {
  for (const std::string_view scheme : {"git+", "https://", "http://"}) {
    if (startsWithFolded(text, scheme)) text.remove_prefix(scheme.size());
  }
  return text;
}

std::string_view droppingHost(std::string_view text) {
  const std::string h(host);
  const std::array<std::string, 4> prefixes = {"www." + h + "/", h + "/", "git@" + h + ":", "ssh://git@" + h + "/"};
  for (const std::string& prefix : prefixes) {
    if (startsWithFolded(text, prefix)) return text.substr(prefix.size());
  }
  return text;
}

std::vector<std::string_view> nonEmptyComponents(std::string_view text) {
  // The components are views into the caller's text and live no longer than it does. Leading,
  // doubled and closing slashes give empty pieces that are dropped: "/owner//repo/" yields owner
  // and repo.
  std::vector<std::string_view> components;
  while (!text.empty()) {
    const std::size_t slash = text.find('/');
    const std::string_view component = text.substr(0, slash);
    if (!component.empty()) components.push_back(component);
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
  }
  return components;
}

bool isNameCharacter(std::string_view character) {
  if (character == "." || character == "-" || character == "_") return true;
  // A letter or number with its combining marks counts as that letter.
  return isLetterOrNumber(decodeUtf8Scalar(character, 0).value);
}

bool failed(const ProcessRunner::Result& result) {
  return result.startFailed || result.timedOut || result.canceled || result.exitCode != 0;
}

}  // namespace

// description_ is built from the members because the parameter has been moved from. That needs the
// class to declare kind_ and carried_ before description_.
LinkError::LinkError(Kind kind, std::string carried)
    : kind_(kind), carried_(std::move(carried)), description_(describe(kind_, carried_)) {}

std::string parse(std::string_view input) {
  // text and components below point into this string, so it has to stay alive until the slug is
  // built.
  const std::string trimmed = trimmedNonEmpty(input).value_or("");
  std::string_view text = droppingHost(droppingScheme(trimmed));
  // Without the length check, a text of three characters would make size() - 4 wrap around and
  // substr throw.
  if (text.size() >= 4 && asciiLowercased(text.substr(text.size() - 4)) == ".git") text.remove_suffix(4);
  // Cutting before the split keeps slashes in a query from counting: "owner?x=/repo" leaves one
  // component and is unrecognized. With neither mark, npos keeps the whole text.
  text = text.substr(0, text.find_first_of("?#"));
  const std::vector<std::string_view> components = nonEmptyComponents(text);
  if (components.size() < 2) throw LinkError(LinkError::Kind::unrecognized, std::string(input));
  if (!isValidName(components[0]) || !isValidName(components[1])) {
    throw LinkError(LinkError::Kind::invalidName, std::string(input));
  }
  return std::string(components[0]) + "/" + std::string(components[1]);
}

bool isValidName(std::string_view name) {
  // The search finds nothing both for an empty name and for dots alone. Refusing ".." also keeps
  // clone's folder from resolving to the parent's own parent.
  if (name.find_first_not_of('.') == std::string_view::npos) return false;
  const std::vector<std::string_view> characters = userCharacters(name);
  return std::ranges::all_of(characters, isNameCharacter);
}

std::string defaultFolderName(std::string_view slug) {
  const std::vector<std::string_view> components = nonEmptyComponents(slug);
  return components.empty() ? std::string() : std::string(components.back());
}

Task<ClonedRepository> clone(std::string input, fs::path parent, std::optional<std::string> folderName) {
  std::string slug = parse(input);
  // " mine " becomes "mine"; a missing or blank name falls back to "repo" for the slug owner/repo.
  std::string name = trimmedNonEmpty(folderName.value_or("")).value_or(defaultFolderName(slug));
  if (!isValidName(name)) throw LinkError(LinkError::Kind::invalidName, name);
  const fs::path destination = parent / name;
  std::error_code ignored;
  // symlink_status does not follow links, so a link whose target is gone still counts as taken.
  if (fs::exists(fs::symlink_status(destination, ignored))) {
    throw LinkError(LinkError::Kind::destinationExists, destination.string());
  }

  ProcessRunner::Spec spec;
  spec.launchPath = "/usr/bin/git";
  // The address is HTTPS whatever form was pasted, an SSH address included.
  spec.arguments = {"clone", "https://" + std::string(host) + "/" + slug + ".git", destination.string()};
  spec.cwd = parent.string();
  // git fails instead of waiting at a login prompt nobody sees.
  spec.extraEnvironment = {{"GIT_TERMINAL_PROMPT", "0"}};
  spec.timeout = 600;
  spec.outputCap = 65536;
  // git reports progress and errors on stderr; merged, they reach result.output, which becomes the
  // cloneFailed text.
  spec.mergeStderr = true;
  const ProcessRunner::Result result =
      co_await ProcessRunner::runAsync(std::move(spec), ProcessRunner::OutputHandling::collect(), nullptr);
  if (failed(result)) {
    // A git that never started said nothing; the runner's own words about
    // the launch are not git's.
    const std::string said = result.startFailed ? std::string() : result.output;
    throw LinkError(LinkError::Kind::cloneFailed, said.empty() ? "git clone failed." : said);
  }
  co_return ClonedRepository{destination.string(), std::move(slug)};
}

}  // namespace vorlix::GitHubProjectLinker
