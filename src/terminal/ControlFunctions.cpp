#include "terminal/ControlFunctions.h"

#include <algorithm>
#include <string_view>

#include "platform/log/Log.h"
#include "terminal/ControlFunctionTable.h"
#include "terminal/Modes.h"
#include "terminal/TextForms.h"

namespace nimbrel::terminal {
namespace control {
namespace {

constexpr Scope stream_scope = "stream";

// The rows of each key, which lie next to each other in the table.
struct RowRange {
  std::uint8_t first = 0;
  std::uint8_t count = 0;
};

static_assert(std::size(rows) <= 0xFF);

constexpr std::array<RowRange, 256> row_ranges = [] {
  std::array<RowRange, 256> ranges{};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    RowRange& range = ranges[rows[i].key()];
    if (range.count == 0) range.first = std::uint8_t(i);
    // A key's rows must follow one another: they are tried in order.
    if (range.first + range.count != i) throw "rows of one final byte are apart";
    ++range.count;
  }
  return ranges;
}();

// A sequence as the table reads it; an ESC sequence has no parameters.
struct Sequence {
  Kind kind;
  Parser::CsiRecord record;
  std::uint32_t packed;  // its intermediates, as ids pack them

  std::uint16_t read(Subject subject, const Row& row) const {
    switch (subject) {
      case Subject::count:
        return std::uint16_t(record.params.size());
      case Subject::first:
        return param(0, row);
      case Subject::second:
        return param(1, row);
      case Subject::unused:
      case Subject::refusal:
        break;
    }
    return 0;
  }
  std::uint16_t param(std::size_t i, const Row& row) const {
    return i < record.params.size() ? record.params[i] : row.defaults[i];
  }
};

constexpr std::uint32_t intermediateAt(std::uint32_t packed, std::size_t i) { return (packed >> (6 * i)) & 0x3F; }

bool matches(const Row& row, const Sequence& sequence) {
  const std::uint32_t wanted = row.id >> 8;
  const std::size_t given = sequence.record.intermediates.size();
  switch (row.match) {
    case Match::exact:
      return sequence.packed == wanted;
    case Match::one:
      return given == 1;
    case Match::many:
      return given >= 2;
    case Match::leader:
      return given >= 2 && intermediateAt(sequence.packed, 0) == intermediateAt(wanted, 0);
    case Match::one_of:
      if (given != 1) return false;
      for (std::size_t i = 0; i < 4; ++i) {
        if (intermediateAt(wanted, i) == sequence.packed) return true;
      }
      return false;
    case Match::others:
      return true;
  }
  return false;
}

bool passes(const Test& test, std::uint16_t value) {
  if (test.subject == Subject::refusal) return false;
  if (value < test.low || value > test.high) return false;
  return test.mask == 0 || (value < 32 && ((test.mask >> value) & 1) != 0);
}

void logLine(const Line& line, const Sequence& sequence, std::uint16_t value) {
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

const Row* findRow(const Sequence& sequence) {
  if (sequence.record.final >= 0x80) return nullptr;
  const RowRange range = row_ranges[keyOf(sequence.kind, sequence.record.final)];
  for (const Row& row : std::span(rows).subspan(range.first, range.count)) {
    if (!matches(row, sequence)) continue;
    if (row.when.subject != Subject::unused && !passes(row.when, sequence.read(row.when.subject, row))) continue;
    return &row;
  }
  return nullptr;
}

// The checks of `row` in order; the first that fails logs its line.
bool checksPass(const Row& row, const Sequence& sequence) {
  for (const Check& check : row.checks) {
    if (check.test.subject == Subject::unused) break;
    const std::uint16_t value = sequence.read(check.test.subject, row);
    if (!passes(check.test, value)) {
      logLine(check.line, sequence, value);
      return false;
    }
  }
  if (row.each_mode != ModeSet::none) {
    const bool ansi = row.each_mode == ModeSet::ansi;
    for (const std::uint16_t number : sequence.record.params) {
      if (!modes::modeFromInt(number, ansi)) logLine(row.each_mode_line, sequence, number);
    }
  }
  return true;
}

ControlCall callOf(const Row& row, const Sequence& sequence) {
  ControlCall call{.op = row.op, .args = row.defaults, .params = {}, .separators = {}};
  if (row.reads == every_param) {
    call.params = sequence.record.params;
    call.separators = sequence.record.params_sep;
  } else {
    const std::size_t given = std::min<std::size_t>(row.reads, sequence.record.params.size());
    for (std::size_t i = 0; i < given; ++i) call.args[i] = sequence.record.params[i];
  }
  if (row.match == Match::one_of) {
    for (std::uint16_t i = 0; i < 4; ++i) {
      if (intermediateAt(row.id >> 8, i) == sequence.packed) call.args[0] = i;
    }
  }
  for (std::uint16_t& arg : call.args) arg = std::max(arg, row.at_least);
  return call;
}

std::optional<ControlCall> accept(const Sequence& sequence) {
  const Row* row = findRow(sequence);
  if (row == nullptr) {
    logLine(sequence.kind == Kind::csi ? unimplemented_csi : unimplemented_esc, sequence, 0);
    return std::nullopt;
  }
  if (!checksPass(*row, sequence)) return std::nullopt;
  return callOf(*row, sequence);
}

}  // namespace
}  // namespace control

std::optional<ControlCall> acceptCsi(const Parser::CsiRecord& csi) noexcept {
  using namespace control;
  return accept({Kind::csi, csi, packIntermediates(csi.intermediates)});
}

std::optional<ControlCall> acceptEsc(const Parser::EscRecord& esc) noexcept {
  using namespace control;
  return accept({Kind::esc, {esc.intermediates, {}, {}, esc.final}, packIntermediates(esc.intermediates)});
}

}  // namespace nimbrel::terminal
