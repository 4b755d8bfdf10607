#pragma once

// The parsers of the OSC command families. Each takes the captured text (what
// follows the first ";") and returns the command, or nullopt when the string
// fails. `Invalid` means the string yields no command without failing.
// Parsers that take the text as a span cut it in place with 0 bytes; they
// are called after the parser has written a 0 byte past the text.

#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "terminal/osc/Capture.h"
#include "terminal/osc/Command.h"
#include "terminal/osc/State.h"

namespace nimbrel::terminal::osc {

// OSC 4, 5, 10 to 19, 104 and 110 to 119. Malformed parts only shorten the list.
ColorOperation parseColorOperation(Allocator& alloc, State state, std::string_view text,
                                   Terminator terminator);
// OSC 21.
std::optional<Command> parseKittyColorProtocol(Allocator& alloc, std::string_view text,
                                               Terminator terminator);
// OSC 8.
std::optional<Command> parseHyperlink(std::span<char> text);
// OSC 52.
std::optional<Command> parseClipboard(std::string_view text);
// OSC 1337: only Copy and CurrentDir yield commands.
Command parseITerm2(std::span<char> text);
// OSC 5522.
Command parseKittyClipboard(std::string_view text, Terminator terminator);
// OSC 9. Writes the 0 byte itself, for the commands that carry a string.
std::optional<Command> parseConEmu(Capture& capture);
// OSC 777.
std::optional<Command> parseRxvtExtension(std::span<char> text);
// OSC 133.
std::optional<Command> parseSemanticPrompt(std::string_view text);
// OSC 3008.
std::optional<Command> parseContextSignal(std::string_view text);
// OSC 66.
std::optional<Command> parseTextSizing(std::string_view text);

inline std::string_view asView(std::span<const char> text) { return {text.data(), text.size()}; }

}  // namespace nimbrel::terminal::osc
