#include "terminal/ControlFunctions.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/log/Log.h"
#include "terminal/ControlFunctionTable.h"
#include "terminal/Modes.h"
#include "terminal/TextForms.h"

namespace nimbrel::terminal {
namespace control {
namespace {

constexpr Scope stream_scope = "stream";

// -- The table compiled for the stream's hot path ---------------------------

constexpr bool contains(const Test& test, std::uint16_t value) {
  if (value < test.low || value > test.high) return false;
  return test.mask == 0 || (value < 32 && ((test.mask >> value) & 1) != 0);
}

// What passes both tests of one subject.
constexpr Test intersect(Test a, const Test& b) {
  a.low = std::max(a.low, b.low);
  a.high = std::min(a.high, b.high);
  if (b.mask == 0) return a;
  const bool disjoint = a.mask != 0 && (a.mask & b.mask) == 0;
  a.mask = a.mask == 0 ? b.mask : a.mask & b.mask;
  if (disjoint) {  // no value passes
    a.low = 1;
    a.high = 0;
  }
  return a;
}

// All of a form's checks as one test per subject: a sequence that passes it
// passes every check, so nothing is logged.
struct Gate {
  Test count;
  Test first;
  Test second;
  bool refuses = false;
};

using Defaults = std::array<std::uint16_t, 2>;

// A form without its lines, in the order the hot path reads it.
struct Entry {
  Id id = 0;
  Match match = Match::exact;
  Op op = Op::string_terminator;
  std::uint8_t reads = 0;
  ModeSet each_mode = ModeSet::none;
  Test when;
  Gate gate;
  Defaults defaults{};
  std::uint16_t at_least = 0;
};

constexpr Entry compile(const Form& form) {
  Entry entry{.id = form.id,
              .match = form.match,
              .op = form.op,
              .reads = form.reads,
              .each_mode = form.each_mode,
              .when = form.when,
              .gate = {},
              .defaults = form.defaults,
              .at_least = form.at_least};
  for (const Check& check : form.checks) {
    switch (check.test.subject) {
      case Subject::count:
        entry.gate.count = intersect(entry.gate.count, check.test);
        break;
      case Subject::first:
        entry.gate.first = intersect(entry.gate.first, check.test);
        break;
      case Subject::second:
        entry.gate.second = intersect(entry.gate.second, check.test);
        break;
      case Subject::refusal:
        entry.gate.refuses = true;
        break;
      case Subject::unused:
        break;
    }
  }
  return entry;
}

constexpr std::array<Entry, std::size(forms)> entries = [] {
  std::array<Entry, std::size(forms)> compiled{};
  for (std::size_t i = 0; i < compiled.size(); ++i) compiled[i] = compile(forms[i]);
  return compiled;
}();

// The forms of each key, which lie next to each other in the table.
struct FormRange {
  std::size_t first = 0;
  std::size_t count = 0;
};

constexpr std::array<FormRange, 256> form_ranges = [] {
  std::array<FormRange, 256> ranges{};
  for (std::size_t i = 0; i < std::size(forms); ++i) {
    FormRange& range = ranges[forms[i].key()];
    if (range.count == 0) range.first = i;
    // A key's forms must follow one another: they are tried in order.
    if (range.first + range.count != i) throw "forms of one final byte are apart";
    ++range.count;
  }
  return ranges;
}();

// What isPlainSgr promises: the first form of CSI m takes a sequence without
// intermediates, checks nothing, and hands every parameter to SGR.
constexpr bool acceptsEveryPlainSgr() {
  const Entry& entry = entries[form_ranges[keyOf(Kind::csi, 'm')].first];
  const auto open = [](const Test& test) { return test.low == 0 && test.high == 0xFFFF && test.mask == 0; };
  return entry.id == idOf(Kind::csi, "", 'm') && entry.match == Match::exact && entry.when.subject == Subject::unused &&
         !entry.gate.refuses && open(entry.gate.count) && open(entry.gate.first) && open(entry.gate.second) &&
         entry.each_mode == ModeSet::none && entry.op == Op::select_graphic_rendition && entry.reads == every_param;
}
static_assert(acceptsEveryPlainSgr());

// -- Matching ---------------------------------------------------------------

constexpr std::uint32_t intermediateAt(std::uint32_t packed, std::size_t i) { return (packed >> (6 * i)) & 0x3F; }

// Where the single intermediate `packed` stands among a one-of form's bytes.
std::uint16_t positionIn(std::uint32_t wanted, std::uint32_t packed) {
  for (std::uint16_t i = 0; i < 4; ++i) {
    if (intermediateAt(wanted, i) == packed) return i;
  }
  return 4;
}

[[gnu::always_inline]] inline bool matches(const Entry& entry, std::uint32_t packed, std::string_view intermediates) {
  const std::uint32_t wanted = entry.id >> 8;
  const std::size_t given = intermediates.size();
  switch (entry.match) {
    case Match::exact:
      return packed == wanted;
    case Match::one:
      return given == 1;
    case Match::many:
      return given >= 2;
    case Match::leader:
      return given >= 2 && std::uint8_t(intermediates[0]) == intermediateAt(wanted, 0) + 0x1F;
    case Match::one_of:
      return given == 1 && positionIn(wanted, packed) < 4;
    case Match::others:
      return true;
  }
  return false;
}

// What a test reads: parameters left out are the form's defaults.
[[gnu::always_inline]] inline std::uint16_t read(Subject subject, const Parser::CsiRecord& record,
                                                  const Defaults& defaults) {
  const auto param = [&](std::size_t i) { return i < record.params.size() ? record.params[i] : defaults[i]; };
  switch (subject) {
    case Subject::count:
      return std::uint16_t(record.params.size());
    case Subject::first:
      return param(0);
    case Subject::second:
      return param(1);
    case Subject::unused:
    case Subject::refusal:
      break;
  }
  return 0;
}

[[gnu::always_inline]] inline bool passes(const Gate& gate, const Parser::CsiRecord& record, const Defaults& defaults) {
  const std::size_t count = record.params.size();
  const std::uint16_t first = count > 0 ? record.params[0] : defaults[0];
  const std::uint16_t second = count > 1 ? record.params[1] : defaults[1];
  return !gate.refuses && contains(gate.count, std::uint16_t(count)) &&
         contains(gate.first, first) && contains(gate.second, second);
}

// -- Refusals ---------------------------------------------------------------

// A sequence as the lines print it; an ESC sequence has no parameters.
struct Sequence {
  Kind kind;
  const Parser::CsiRecord& record;
};

void logLine(const Line& line, const Sequence& sequence, std::uint16_t value) {
  if (line.error_message != nullptr) return line.error_message(sequence.record);
  if (line.text.empty()) return;
  const std::string_view intermediates = sequence.record.intermediates;
  switch (line.arg) {
    case Arg::sequence:
      if (sequence.kind == Kind::esc) {
        const Parser::EscRecord record{intermediates, sequence.record.final};
        return log(line.level, stream_scope, "{}{}", line.text, record);
      }
      return log(line.level, stream_scope, "{}{}", line.text, sequence.record);
    case Arg::intermediates:
      return log(line.level, stream_scope, "{}{}", line.text, intermediates);
    case Arg::number:
      return log(line.level, stream_scope, "{}{}", line.text, value);
    case Arg::byte:
      return log(line.level, stream_scope, "{}{}", line.text, unsigned(std::uint8_t(intermediates[0])));
    case Arg::enum_number:
      return log(line.level, stream_scope, "{}{}", line.text, EnumText{{}, value});
    case Arg::byte_list:
      return log(line.level, stream_scope, "{}{}", line.text, ByteList{intermediates});
  }
}

// Logs the line of the first check of `form` that the sequence fails.
[[gnu::cold]] void logRefusal(const Form& form, const Sequence& sequence) {
  if (!logDestinations().any()) return;  // nothing to find the line for
  for (const Check& check : form.checks) {
    const std::uint16_t value = read(check.test.subject, sequence.record, form.defaults);
    if (check.test.subject == Subject::refusal || !contains(check.test, value)) {
      return logLine(check.line, sequence, value);
    }
  }
}

void warnUnknownModes(const Form& form, const Sequence& sequence) {
  if (!logDestinations().any()) return;
  const bool ansi = form.each_mode == ModeSet::ansi;
  for (const std::uint16_t number : sequence.record.params) {
    if (!modes::modeFromInt(number, ansi)) logLine(form.each_mode_line, sequence, number);
  }
}

// -- Accepting --------------------------------------------------------------
//
// The forms are compiled into code: one function per key tries that key's
// forms in order, each with its tests, counts and defaults as constants, so a
// sequence costs about what a hand-written switch would.

[[gnu::always_inline]] inline ControlCall callOf(const Entry& entry, const Parser::CsiRecord& record,
                                                  std::uint32_t packed) {
  if (entry.reads == every_param) return {entry.op, entry.defaults};
  const std::size_t count = record.params.size();
  std::uint16_t first = entry.reads >= 1 && count >= 1 ? record.params[0] : entry.defaults[0];
  const std::uint16_t second = entry.reads >= 2 && count >= 2 ? record.params[1] : entry.defaults[1];
  if (entry.match == Match::one_of) first = positionIn(entry.id >> 8, packed);
  return {entry.op, {std::max(first, entry.at_least), std::max(second, entry.at_least)}};
}

// A form's verdict on a sequence.
enum class Verdict : std::uint8_t { not_mine, refused, accepted };

// What form `index` makes of the sequence; `call` is set when it accepts it.
template <std::size_t index>
Verdict judge(Kind kind, const Parser::CsiRecord& record, std::uint32_t packed, ControlCall& call) {
  constexpr const Entry& entry = entries[index];
  if (!matches(entry, packed, record.intermediates)) return Verdict::not_mine;
  if (entry.when.subject != Subject::unused &&
      !contains(entry.when, read(entry.when.subject, record, entry.defaults))) {
    return Verdict::not_mine;
  }
  if (!passes(entry.gate, record, entry.defaults)) {
    logRefusal(forms[index], {kind, record});
    return Verdict::refused;
  }
  if (entry.each_mode != ModeSet::none) warnUnknownModes(forms[index], {kind, record});
  call = callOf(entry, record, packed);
  return Verdict::accepted;
}

template <std::size_t key, std::size_t... form>
bool acceptForms(const Parser::CsiRecord& record, ControlCall& call, std::index_sequence<form...>) {
  constexpr Kind kind = key & 0x80 ? Kind::esc : Kind::csi;
  constexpr std::size_t first = form_ranges[key].first;
  [[maybe_unused]] const std::uint32_t packed = packIntermediates(record.intermediates);  // unused without forms
  Verdict verdict = Verdict::not_mine;
  (void)(((verdict = judge<first + form>(kind, record, packed, call)) != Verdict::not_mine) || ...);
  if (verdict == Verdict::not_mine) {
    logLine(kind == Kind::csi ? unimplemented_csi : unimplemented_esc, {kind, record}, 0);
  }
  return verdict == Verdict::accepted;
}

template <std::size_t key>
bool acceptKey(const Parser::CsiRecord& record, ControlCall& call) {
  return acceptForms<key>(record, call, std::make_index_sequence<form_ranges[key].count>());
}

using AcceptKey = bool (*)(const Parser::CsiRecord&, ControlCall&);

constexpr std::array<AcceptKey, 256> accept_by_key = []<std::size_t... key>(std::index_sequence<key...>) {
  return std::array<AcceptKey, 256>{&acceptKey<key>...};
}(std::make_index_sequence<256>());

bool accept(Kind kind, const Parser::CsiRecord& record, ControlCall& call) {
  // Parsers end sequences with final bytes below 0x80; others have no forms.
  const std::uint8_t final = record.final < 0x80 ? record.final : 0;
  return accept_by_key[keyOf(kind, final)](record, call);
}

}  // namespace
}  // namespace control

bool acceptCsi(const Parser::CsiRecord& csi, ControlCall& call) noexcept {
  return control::accept(control::Kind::csi, csi, call);
}

bool acceptEsc(const Parser::EscRecord& esc, ControlCall& call) noexcept {
  return control::accept(control::Kind::esc, {esc.intermediates, {}, {}, esc.final}, call);
}

}  // namespace nimbrel::terminal
