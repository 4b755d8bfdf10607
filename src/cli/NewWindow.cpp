/*
 * Turns the words of a new-window command line into a request, then reports that the action is not
 * supported and exits with status 1. `collect` sorts out the words, and addWorkingDirectory
 * completes the request from the options that `collect` filled, so it has to run second.
 */
#include "cli/NewWindow.h"

#include <algorithm>

namespace nimbrel::cli::newWindow {

Result<Request> collect(config::Arena& memory, platform::ArgIterator& words,
                        const Surroundings& surroundings) noexcept {
  Request request;
  bool command = false;
  while (const std::optional<std::string_view> word = words.next()) {
    // Stays true once "-e" is seen: that word and the rest are copied unchanged. From "+a -e +b"
    // the request keeps "-e" and "+b".
    command = command || *word == "-e";
    if (command) {
      TRY(request.arguments.append(memory, TRY(copyText(memory, *word))));
    } else if (!word->starts_with('+')) {
      const std::optional<std::string_view> forwarded =
          TRY(rewriteArgument(request.options, memory, *word, surroundings));
      if (forwarded) TRY(request.arguments.append(memory, *forwarded));
    }
  }
  return request;
}

Result<void> addWorkingDirectory(config::Arena& memory, Request& request, const Surroundings& surroundings) noexcept {
  if (request.options.working_directory_forwarded) return {};
  const std::optional<std::string_view> word =
      TRY(rewriteArgument(request.options, memory, "--working-directory=.", surroundings));
  TRY(request.arguments.append(memory, *word));
  const std::span<std::string_view> arguments = request.arguments.items();
  // Moves the appended word to the front: [x, -e, y, d] becomes [d, x, -e, y]. Left at the end, it
  // would count as part of the command after "-e".
  std::rotate(arguments.begin(), arguments.end() - 1, arguments.end());
  return {};
}

Result<std::uint8_t> run(platform::ArgIterator& words, const Surroundings& surroundings, input::Writer& err) noexcept {
  config::Arena memory;
  Result<Request> request = collect(memory, words, surroundings);
  if (!request) {
    TRY(input::writeAll(err, {"Error parsing args: error.", errorName(request.error()), "\n"}));
    return 1;
  }
  TRY(addWorkingDirectory(memory, *request, surroundings));
  // No running instance is reached from here.
  TRY(err.write("new-window is not supported on this platform.\n"));
  return 1;
}

}  // namespace nimbrel::cli::newWindow
