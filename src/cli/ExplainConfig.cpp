/*
 * Turns the words of the command line into a request for one name and prints that name's help
 * text, or says that it is unknown. readWords gathers the words, nameToExplain picks the name that
 * counts, and explain looks it up and writes to whatever writer it is given. run joins them and
 * lets the pager supply the writer.
 */
#include "cli/ExplainConfig.h"

#include <unistd.h>

#include "cli/Pager.h"
#include "help/ActionText.h"
#include "help/ConfigText.h"
#include "platform/BufferedFileWriter.h"

namespace nimbrel::cli::explainConfig {

namespace {

// The rest of `word` after `prefix`, when it begins with it.
std::optional<std::string_view> after(std::string_view word, std::string_view prefix) noexcept {
  if (!word.starts_with(prefix)) return std::nullopt;
  return word.substr(prefix.size());
}

Result<void> keep(std::optional<AllocatedText>& kept, std::string_view text, Allocator& allocator) noexcept {
  // The earlier text is released before the new one is copied; should the copy fail, nothing is
  // kept and the error ends the reading.
  kept.reset();
  kept.emplace(TRY(AllocatedText::copy(allocator, text)));
  return {};
}

std::optional<std::string_view> viewOf(const std::optional<AllocatedText>& text) noexcept {
  if (!text) return std::nullopt;
  return text->view();
}

Result<std::uint8_t> writeUsage() noexcept {
  platform::BufferedFileWriter err(STDERR_FILENO);
  TRY(err.write(
      "Usage: nimbrel +explain-config <option>\n"
      "       nimbrel +explain-config --option=<option>\n"
      "       nimbrel +explain-config --keybind=<action>\n"));
  TRY(err.flush());
  return 1;
}

}  // namespace

Result<Request> readWords(platform::ArgIterator& words, Allocator& allocator) noexcept {
  Request request;
  while (const std::optional<std::string_view> word = words.next()) {
    if (word->starts_with('+')) continue;
    if (*word == "-h" || *word == "--help") return fail(Error::ActionHelpRequested);
    // The prefix includes "=", so a bare "--option" matches nothing here and is passed over, while
    // "--option=" keeps an empty name.
    if (const auto name = after(*word, "--option=")) {
      TRY(keep(request.option, *name, allocator));
    } else if (const auto action = after(*word, "--keybind=")) {
      TRY(keep(request.keybind, *action, allocator));
    } else if (*word == "--no-pager") {
      // Only the exact word counts; "--no-pager=1" is passed over.
      request.no_pager = true;
    } else if (!word->starts_with('-')) {
      // An empty word does not begin with "-" and is therefore kept as a plain word.
      TRY(keep(request.word, *word, allocator));
    }
  }
  return request;
}

const Lookups& helpTexts() noexcept {
  // Static, so the returned reference stays valid after the call.
  static constexpr Lookups lookups{help::configText, help::actionText};
  return lookups;
}

std::optional<std::string_view> nameToExplain(const Request& request) noexcept {
  // The order must match the branches in explain, or a name would be looked up in the wrong table.
  if (request.keybind) return request.keybind->view();
  if (request.option) return request.option->view();
  return viewOf(request.word);
}

Result<std::uint8_t> explain(const Request& request, std::string_view name, const Lookups& lookups,
                             input::Writer& out) noexcept {
  std::optional<std::string_view> text;
  if (request.keybind) {
    text = lookups.action(name);
  } else if (request.option) {
    text = lookups.option(name);
  } else {
    text = lookups.option(name);
    // A name that is both a key and an action gives the key's text.
    if (!text) text = lookups.action(name);
  }
  if (!text) {
    // Goes to the same writer as a help text would, not to standard error.
    TRY(input::writeAll(out, {"Unknown: '", name, "'.\n"}));
    return 1;
  }
  TRY(input::writeAll(out, {*text, "\n"}));
  return 0;
}

Result<std::uint8_t> run(platform::ArgIterator& words, const platform::Environment& environment) noexcept {
  const Request request = TRY(readWords(words, heapAllocator()));
  const std::optional<std::string_view> name = nameToExplain(request);
  // Decided before paged is called, so the usage never passes through the pager.
  if (!name) return writeUsage();
  // `name` is a view into `request`, so the request has to stay alive until paged returns.
  return paged(request.no_pager, environment,
               [&](input::Writer& out) { return explain(request, *name, helpTexts(), out); });
}

}  // namespace nimbrel::cli::explainConfig
