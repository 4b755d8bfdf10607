/*
 * Reads and writes a pair of scroll factors. Reading first takes the text as a list of named
 * fields applied to a copy of the current value, and only if that yields nothing takes it as one
 * number for both factors. The object is assigned after a whole attempt has succeeded, so a bad
 * later field leaves it untouched.
 */
#include "config/MouseScrollMultiplier.h"

#include <algorithm>
#include <array>

#include "base/FieldList.h"
#include "base/NumberText.h"
#include "base/QuotedString.h"
#include "base/Writer.h"

namespace nimbrel::config {

namespace {

// Ties a field's name to the member it sets and to that member's default, so fromFields() needs no
// branch for each name.
struct FactorField {
  std::string_view name;
  double MouseScrollMultiplier::*factor;
  double default_value;
};

constexpr std::array<FactorField, 2> factor_fields = {{
    {"precision", &MouseScrollMultiplier::precision, MouseScrollMultiplier::default_precision},
    {"discrete", &MouseScrollMultiplier::discrete, MouseScrollMultiplier::default_discrete},
}};

// A field's number; an empty value is the field's default.
std::optional<double> fieldNumber(std::string_view value, double default_value) {
  if (value.empty()) return default_value;
  // Decoded numbers are short; a longer quoted value is no number.
  std::array<char, 128> buffer;
  // After decoding, `value` views `buffer`, which is why the buffer is declared outside this
  // block: it must live until the number is parsed.
  if (isQuoted(value)) {
    input::SpanWriter decoded(buffer);
    if (!QuotedString::decode(decoded, value)) return std::nullopt;
    value = decoded.written();
  }
  const Result<double> number = input::parseFloat<double>(value);
  if (!number) return std::nullopt;
  return *number;
}

// The value the field list gives; nothing when the text is not one, an error
// for a quoting fault.
Result<std::optional<MouseScrollMultiplier>> fromFields(MouseScrollMultiplier value, std::string_view text) {
  FieldList fields(text);
  // A quoting error leaves through TRY and ends parse() as well; it does not lead to the attempt
  // at a single number.
  while (const std::optional<std::string_view> raw = TRY(fields.next())) {
    const std::optional<Field> field = splitField(*raw);
    // A plain number such as "2" yields nothing here or at the name lookup below, which sends
    // parse() on to its second reading.
    if (!field) return std::nullopt;
    const auto known = std::ranges::find(factor_fields, field->name, &FactorField::name);
    if (known == factor_fields.end()) return std::nullopt;
    const std::optional<double> number = fieldNumber(field->value, known->default_value);
    if (!number) return std::nullopt;
    // Fields apply in order, so the last of a repeated name wins: "precision:1,precision:2" gives
    // 2.
    value.*(known->factor) = *number;
  }
  return value;
}

}  // namespace

Result<void> MouseScrollMultiplier::parse(std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  if (const std::optional<MouseScrollMultiplier> fields = TRY(fromFields(*this, *text))) {
    *this = *fields;
    return {};
  }
  const Result<double> both = input::parseFloat<double>(*text);
  if (!both) return fail(Error::InvalidValue);
  precision = discrete = *both;
  return {};
}

Result<void> MouseScrollMultiplier::format(input::Writer& out) const noexcept {
  TRY(out.write("precision:"));
  TRY(input::writeShortestFloat(out, precision));
  TRY(out.write(",discrete:"));
  return input::writeShortestFloat(out, discrete);
}

}  // namespace nimbrel::config
