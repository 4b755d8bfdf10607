/*
 * Carries out show-face from its arguments to its exit status. The options are parsed and their
 * problems reported before the configuration is loaded; the font grid is then built from that
 * configuration, and each requested code point is looked up in it. Through the lookup, an empty
 * optional means carry on and a status means the action ends there. Write errors travel
 * separately, as the Result's error, and so are never mistaken for a status.
 */
#include "cli/ShowFace.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "base/Arena.h"
#include "base/Utf8.h"
#include "cli/ActionOptions.h"
#include "cli/ShowFaceReport.h"
#include "config/Config.h"
#include "font/SharedGridSet.h"

namespace nimbrel::cli::showFace {

namespace {

using input::Writer;

// The fonts are measured as on a screen of 96 dots per inch.
constexpr std::uint16_t dpi = 96;

// The failure told, and the action ended with status 1.
Result<std::uint8_t> ended(Writer& messages, std::string_view what, Error error) noexcept {
  TRY(writeFailure(messages, what, error));
  return 1;
}

Result<void> writeDiagnostic(Writer& messages, const config::Diagnostic& diagnostic) noexcept {
  TRY(messages.write("config error: "));
  TRY(diagnostic.format(messages));
  return messages.write("\n");
}

// Matches by key alone, so a configuration key with the same name as an option matches as well;
// callers look at the location too.
bool namesAnOption(std::span<const args::Option> options, const config::Diagnostic& diagnostic) noexcept {
  return std::ranges::any_of(options, [&](const args::Option& option) { return option.key == diagnostic.key; });
}

// The command line's problems with this action's own options; whether
// there were any.
Result<bool> printOptionProblems(Writer& messages, std::span<const args::Option> options,
                                 const config::DiagnosticList& diagnostics) noexcept {
  bool printed = false;
  for (const config::Diagnostic& diagnostic : diagnostics.diagnostics()) {
    // Both conditions must hold: the problem comes from the command line and its key is one of
    // this action's. An unknown option such as "--bogus" therefore neither prints nor stops the
    // action.
    if (!std::holds_alternative<config::Diagnostic::Cli>(diagnostic.location)) continue;
    if (!namesAnOption(options, diagnostic)) continue;
    TRY(writeDiagnostic(messages, diagnostic));
    printed = true;
  }
  return printed;
}

// The configuration's problems, but for the ones this action's options
// caused when the configuration read the command line too.
Result<void> printConfigProblems(Writer& messages, std::span<const args::Option> options,
                                 const config::DiagnosticList& diagnostics) noexcept {
  for (const config::Diagnostic& diagnostic : diagnostics.diagnostics()) {
    // A problem from a file is printed even when its key matches an option, because the command
    // line did not cause it.
    const bool from_file = std::holds_alternative<config::Diagnostic::File>(diagnostic.location);
    if (!from_file && namesAnOption(options, diagnostic)) continue;
    TRY(writeDiagnostic(messages, diagnostic));
  }
  return {};
}

// Holds what stays the same from one code point to the next, so that "--cp" and "--string" share
// one lookup. It keeps references only and must not outlive the streams or the grid.
struct Lookup {
  Writer& out;
  Writer& messages;
  font::SharedGrid& grid;
  font::Style style;
  std::optional<font::Presentation> presentation;

  Result<std::optional<std::uint8_t>> operator()(char32_t codepoint) const noexcept {
    return printCodepoint(out, messages, grid, style, presentation, codepoint);
  }
};

// Each code point of the text in order, up to the first that ends the
// action.
Result<std::optional<std::uint8_t>> reportText(const Lookup& report, Writer& messages,
                                               std::string_view text) noexcept {
  // The whole text is checked before its first code point is reported, so a bad byte at the end
  // leaves no partial output. The check is also what lets the loop below use each decoded code
  // point without testing it.
  if (!unicode::isValidUtf8(text)) {
    const std::uint8_t status = TRY(ended(messages, "Unable to parse string as unicode: ", Error::InvalidUtf8));
    return std::optional(status);
  }
  while (!text.empty()) {
    // Removes the code point from the front of `text`, which is what brings the loop to its end.
    const std::optional<char32_t> codepoint = unicode::takeCodepoint(text);
    if (const std::optional<std::uint8_t> stop = TRY(report(*codepoint))) return stop;
  }
  return std::nullopt;
}

}  // namespace

Result<std::uint8_t> run(Allocator& allocator, platform::ArgIterator arguments, platform::fonts::FontCatalog& catalog,
                         Writer& out, Writer& messages) noexcept {
  // Declared ahead of the diagnostics and the parsing that use it, so it is released after them.
  config::Arena memory(allocator);
  config::DiagnosticList diagnostics(memory);
  ShowFaceOptions options;
  const auto table = options.options();
  if (const Result<void> parsed = args::parse(table, {.memory = memory, .diagnostics = &diagnostics},
                                              std::move(arguments));
      !parsed) {
    // A request for help is passed up with nothing written; any other parse error is told here and
    // becomes status 1.
    if (parsed.error() == Error::ActionHelpRequested) return fail(parsed.error());
    TRY(ended(messages, "Error parsing args: ", parsed.error()));
    // The failure text carries no line feed of its own.
    TRY(messages.write("\n"));
    return 1;
  }
  // Runs after parsing is complete, so several bad options are reported together, and before the
  // configuration is loaded.
  if (TRY(printOptionProblems(messages, table, diagnostics))) return 1;
  if (!options.cp.value && !options.string.value) {
    TRY(messages.write("You must specify a codepoint with --cp or a string with --string\n"));
    return 1;
  }

  const Result<std::unique_ptr<config::Config>> loaded = config::Config::load(allocator);
  if (!loaded) return ended(messages, "Unable to load config: ", loaded.error());
  const config::Config& config = **loaded;
  // These problems are only reported; the lookup goes on with the configuration as it was loaded.
  TRY(printConfigProblems(messages, table, config._diagnostics));

  // Declared before the grid's share, which goes back to it first.
  font::SharedGridSet grids(allocator, catalog);
  const Result<font::SharedGridSet::Ref> grid = grids.acquire(config, {config.font_size, dpi, dpi});
  if (!grid) return ended(messages, "Unable to get font grid: ", grid.error());

  // The chosen style and presentation are positions in their option's list of names, converted
  // directly to enumerators. The order of those names must therefore match the enumerations. A
  // presentation that was not given stays empty.
  const Lookup report{out, messages, grid->grid(), font::Style(*options.style.value),
                      options.presentation.value.transform([](std::size_t i) { return font::Presentation(i); })};
  // Both options may be given: the single code point is reported first, and the string follows
  // only if that did not end the action.
  if (options.cp.value) {
    if (const std::optional<std::uint8_t> stop = TRY(report(char32_t(*options.cp.value)))) return *stop;
  }
  if (options.string.value) {
    if (const std::optional<std::uint8_t> stop = TRY(reportText(report, messages, *options.string.value))) return *stop;
  }
  return 0;
}

}  // namespace nimbrel::cli::showFace
