/*
 * Turns the captured text of the xterm colour OSCs into a ColorOperation. parseColorOperation maps
 * the parser state to an OSC number, and addRequests picks the grammar for that number: index and
 * colour pairs, a run of dynamic colours, palette resets or a bare reset. The grammars append to
 * one request list passed down by reference. Malformed input ends or thins the list without an
 * error; the Result carries only a failed append, after which the list is released and comes back
 * empty.
 */
#include "terminal/osc/ColorOperation.h"

#include "platform/log/Log.h"
#include "terminal/color/TextReading.h"
#include "terminal/osc/CommandParsers.h"
#include "terminal/osc/Tokens.h"

namespace nimbrel::terminal::osc {

namespace {

using namespace parsers::color;
using terminal::color::RGB;
using Op = ColorOperation::Op;

constexpr std::uint64_t max_index = 511;  // indexes are read as 9-bit numbers
constexpr unsigned special_count = 5;

// Precondition: `number` is 4, 5, 10 to 19, 104 or 110 to 119. The comparisons lean on it, and 4
// and 5 must be tested before `<= 19`, which would take them too.
Op opOf(unsigned number) {
  if (number == 4) return Op::osc_4;
  if (number == 5) return Op::osc_5;
  // Needs osc_10 to osc_19 to be consecutive in Op: 12 gives osc_10 + 2, which is osc_12. The last
  // line needs the same of osc_110 to osc_119.
  if (number <= 19) return Op(unsigned(Op::osc_10) + number - 10);
  if (number == 104) return Op::osc_104;
  return Op(unsigned(Op::osc_110) + number - 110);
}

// An OSC 4 or OSC 104 index: 0 to 255 a palette entry, the next five the
// special colours.
std::optional<Target> paletteTarget(std::string_view token) {
  const std::optional<std::uint64_t> index = terminal::color::parseUnsignedWithSign(token, max_index);
  // 256 + 5 = 261 is the first index refused; 260 becomes Special{4}. The bound also keeps both
  // casts below within 8 bits.
  if (!index || *index >= 256 + special_count) return std::nullopt;
  if (*index < 256) return Palette{std::uint8_t(*index)};
  return Special{std::uint8_t(*index - 256)};
}

std::optional<Target> specialTarget(std::string_view token) {
  const std::optional<std::uint64_t> index = terminal::color::parseUnsignedWithSign(token, max_index);
  if (!index || *index >= special_count) return std::nullopt;
  return Special{std::uint8_t(*index)};
}

// "?" queries the target; a colour sets it. None for anything else.
std::optional<Request> setOrQuery(Target target, std::string_view token) {
  if (token == "?") return Query{target};
  const Result<RGB> color = RGB::parse(token);
  if (!color) return std::nullopt;
  return Set{target, *color};
}

// Index and colour pairs, up to the first malformed one.
Result<void> addIndexedRequests(Allocator& alloc, Tokens tokens, bool special_only, Requests& requests) {
  while (true) {
    const std::optional<std::string_view> index = tokens.nextNonEmpty();
    // Both halves are taken before either is checked, so "1;red;2" sets entry 1 and drops the lone
    // 2.
    const std::optional<std::string_view> color = tokens.nextNonEmpty();
    if (!index || !color) return {};
    const std::optional<Target> target = special_only ? specialTarget(*index) : paletteTarget(*index);
    if (!target) return {};
    const std::optional<Request> request = setOrQuery(*target, *color);
    if (!request) return {};
    TRY(requests.append(alloc, *request));
  }
}

// One colour each for the dynamic colour `first` and those after it, up to 19.
Result<void> addDynamicRequests(Allocator& alloc, Tokens tokens, unsigned first, Requests& requests) {
  // Position picks the colour: from 10, "red;blue;?" sets 10 and 11 and queries 12. Tokens left
  // after 19 are not read.
  for (unsigned number = first; number <= unsigned(Dynamic::highlight_foreground); ++number) {
    const std::optional<std::string_view> token = tokens.nextNonEmpty();
    if (!token) return {};
    const std::optional<Request> request = setOrQuery(Dynamic(number), *token);
    if (!request) return {};
    TRY(requests.append(alloc, *request));
  }
  return {};
}

Result<void> addPaletteResets(Allocator& alloc, Tokens tokens, Requests& requests) {
  while (const std::optional<std::string_view> token = tokens.nextNonEmpty()) {
    // A bad index is passed over here rather than ending the list: "1;x;3" resets 1 and 3.
    if (const std::optional<Target> target = paletteTarget(*token))
      TRY(requests.append(alloc, Reset{*target}));
  }
  // Holds for no arguments and for no valid ones, so "104" and "104;x" both reset the whole
  // palette.
  if (requests.empty()) TRY(requests.append(alloc, ResetPalette{}));
  return {};
}

Result<void> addRequests(Allocator& alloc, unsigned number, std::string_view text, Requests& requests) {
  const Tokens tokens(text, ';');
  if (number == 4 || number == 5) return addIndexedRequests(alloc, tokens, number == 5, requests);
  if (number <= 19) return addDynamicRequests(alloc, tokens, number, requests);
  if (number == 104) return addPaletteResets(alloc, tokens, requests);
  // 110 to 119 reset their dynamic colour, and take no arguments.
  if (text.find_first_not_of(';') != std::string_view::npos) return {};
  // A reset is numbered 100 above the OSC that sets the colour: 112 - 100 = 12, the cursor.
  return requests.append(alloc, Reset{Dynamic(number - 100)});
}

}  // namespace

ColorOperation parseColorOperation(Allocator& alloc, State state, std::string_view text,
                                   Terminator terminator) {
  const unsigned number = stateNumber(state);
  ColorOperation operation{.op = opOf(number), .requests = {}, .terminator = terminator};
  if (const Result<void> added = addRequests(alloc, number, text, operation.requests); !added) {
    // Requests appended before the failure are dropped too, so the caller sees all of them or
    // none; `op` and `terminator` stay set.
    operation.requests.release(alloc);
    log(Level::info, "osc_color", "failed to parse OSC {} color request err={} data={}", stateName(state),
        added.error(), text);
  }
  return operation;
}

}  // namespace nimbrel::terminal::osc
