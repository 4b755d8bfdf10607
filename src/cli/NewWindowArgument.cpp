/*
 * Rewrites one command-line word into the text forwarded for it. rewriteArgument picks the case by
 * prefix: a class word ends up in the options and yields nothing, a directory word has its path
 * resolved, and other words are copied. The returned texts and the stored class name own one byte
 * more than their size, so whoever frees one must count the terminator.
 */
#include "cli/NewWindowArgument.h"

#include <array>
#include <climits>
#include <initializer_list>

#include "base/Blanks.h"
#include "platform/HomeDir.h"

namespace nimbrel::cli::newWindow {

namespace {

constexpr std::string_view class_flag = "--class=";
constexpr std::string_view working_directory_flag = "--working-directory=";
constexpr std::size_t path_capacity = 1024;

// The pieces joined into one zero-terminated text from `allocator`.
Result<std::string_view> copyJoined(Allocator& allocator, std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  const std::span<char> text = TRY(allocator.allocArray<char>(size + 1));
  std::size_t written = 0;
  for (const std::string_view piece : pieces) written += piece.copy(text.data() + written, piece.size());
  text[size] = '\0';
  return std::string_view(text.data(), size);
}

void release(Allocator& allocator, std::string_view text) {
  allocator.free(const_cast<char*>(text.data()), text.size() + 1, alignof(char));
}

Result<std::optional<std::string_view>> rewriteWorkingDirectory(Options& options, Allocator& allocator,
                                                                std::string_view argument,
                                                                const Surroundings& surroundings) {
  std::string_view path = config::trimWhiteSpace(argument.substr(working_directory_flag.size()));
  // The value is compared trimmed, but the whole argument is copied, so "--working-directory= home
  // " goes out with its blanks.
  if (path == "home" || path == "inherit") return copyJoined(allocator, {argument});
  // Declared outside the branch below, because `path` may point into it until realPath has read
  // it.
  std::array<char, path_capacity> composed;
  if (path.starts_with("~/")) path = TRY(platform::underHome(path, surroundings.environment, composed));
  if (path.size() >= path_capacity) return fail(Error::NameTooLong);
  std::array<char, PATH_MAX> resolved;
  const std::string_view absolute = TRY(surroundings.working_directory.realPath(path, resolved));
  const std::string_view forwarded = TRY(copyJoined(allocator, {working_directory_flag, absolute}));
  // Set last, so that a failed resolution or copy leaves the flag as it was.
  options.working_directory_forwarded = true;
  return forwarded;
}

}  // namespace

Result<std::optional<std::string_view>> rewriteArgument(Options& options, Allocator& allocator,
                                                        std::string_view argument,
                                                        const Surroundings& surroundings) noexcept {
  if (argument.starts_with(class_flag)) {
    const std::string_view value = config::trimWhiteSpace(argument.substr(class_flag.size()));
    // Copied before the earlier name is released, so running out of memory keeps that name valid
    // in the options.
    const std::string_view name = TRY(copyJoined(allocator, {value}));
    if (options.class_) release(allocator, *options.class_);
    options.class_ = name;
    return std::nullopt;
  }
  if (argument.starts_with(working_directory_flag)) {
    return rewriteWorkingDirectory(options, allocator, argument, surroundings);
  }
  return copyJoined(allocator, {argument});
}

}  // namespace nimbrel::cli::newWindow
