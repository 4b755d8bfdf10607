/*
 * Decides whether a value may be stored under a manifest key and in what form, and turns text
 * arguments into values. validate sends "progress" to a numeric check and each key listed in specs
 * to a string check, and hands any other key's value back as it came. The string check and clamp
 * share normalize, so both measure length on trimmed text, in user-perceived characters; the first
 * refuses text that is too long, the second shortens it. coerce and parsePercent share one strict
 * number reader. Nothing changes after set-up: the tables and the C locale are built on first use.
 */
#include "terminal/manifest/SurfaceManifestKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <vector>

#include <fmt/format.h>

#include "base/AsciiText.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"

namespace vorlix {
namespace {

bool isLineBreak(char32_t c) {
  return c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r' || c == U'\u0085' || c == U'\u2028' || c == U'\u2029';
}

// The text cut at every line break, empty pieces dropped.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, at);
    if (scalar.valid && isLineBreak(scalar.value)) {
      if (at > start) pieces.push_back(text.substr(start, at - start));
      start = at + scalar.length;
    }
    // Invalid bytes are stepped over and stay in their piece.
    at += scalar.length;
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

// Cuts matching characters from both ends and returns a view into the text. Bytes that don't
// decode stop the trimming, so they are kept.
template <typename Trimmed>
std::string_view trimmed(std::string_view text, Trimmed isTrimmed) {
  std::size_t start = 0;
  while (start < text.size()) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, start);
    if (!scalar.valid || !isTrimmed(scalar.value)) break;
    start += scalar.length;
  }
  std::size_t end = text.size();
  while (end > start) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte: for a no-break space, C2 A0,
    // it goes from A0 to C2. The scalar must then end exactly at the end, or stray bytes would be
    // cut with it.
    std::size_t first = end - 1;
    while (first > start && (static_cast<unsigned char>(text[first]) & 0xC0) == 0x80) --first;
    const Utf8Scalar scalar = decodeUtf8Scalar(text, first);
    if (!scalar.valid || first + scalar.length != end || !isTrimmed(scalar.value)) break;
    end = first;
  }
  return text.substr(start, end - start);
}

bool isBlank(char32_t c) { return isWhiteSpace(c) && !isLineBreak(c); }

// Takes one user-perceived character and judges it by its first scalar, so an "i" with a combining
// diaeresis counts as a letter.
bool isIdentifierCharacter(std::string_view character) {
  if (character.size() == 1 && std::string_view("-_./:").find(character[0]) != std::string_view::npos) return true;
  const Utf8Scalar first = decodeUtf8Scalar(character, 0);
  return first.valid && isLetterOrNumber(first.value);
}

SurfaceManifestError invalid(std::string_view key, std::string_view reason) {
  return {"reserved_key_invalid_type", fmt::format("`{}` {}", key, reason)};
}

std::expected<AgentJSONValue, SurfaceManifestError> validateProgress(const AgentJSONValue& value) {
  const std::optional<double> number = value.numberValue();
  if (!number) return std::unexpected(invalid(SurfaceManifestKeys::progress, "must be a number 0…1"));
  // NaN and the infinities must go before the arithmetic: clamping would turn infinity into a full
  // bar.
  if (!std::isfinite(*number)) return std::unexpected(invalid(SurfaceManifestKeys::progress, "must be finite"));
  double fraction = *number;
  // 1 stays a whole bar; 2 to 100 read as percentages.
  if (fraction == std::floor(fraction) && fraction >= 2 && fraction <= 100) fraction /= 100;
  // 50 has become 0.5 here; 1.5, 99.5 and 150 were not divided and end as 1, and -3 ends as 0.
  return AgentJSONValue::number(fraction <= 0 ? 0.0 : std::min(fraction, 1.0));
}

std::expected<AgentJSONValue, SurfaceManifestError> validateString(std::string_view key,
                                                                   const SurfaceManifestKeys::Spec& spec,
                                                                   const AgentJSONValue& value) {
  const std::string* text = value.stringValue();
  if (text == nullptr) return std::unexpected(invalid(key, "must be a string"));
  std::string normalized = SurfaceManifestKeys::normalize(*text, spec.singleLine);
  // These are views into the normalised text, which may be moved away only after their last use.
  const std::vector<std::string_view> characters = userCharacters(normalized);
  if (characters.size() > spec.maxLength) {
    return std::unexpected(
        invalid(key, fmt::format("must be ≤ {} characters (got {})", spec.maxLength, characters.size())));
  }
  // Empty text passes, since there is no character to fail.
  if (spec.kebab && !std::ranges::all_of(characters, isIdentifierCharacter)) {
    return std::unexpected(invalid(
        key, fmt::format("must be a short identifier — letters, digits, `-`, `_`, `.`, `/`, `:` (got \"{}\")",
                         normalized)));
  }
  return AgentJSONValue::string(std::move(normalized));
}

// strtod's reading in the C locale, whatever the process's locale is.
std::optional<double> readNumber(std::string_view text) {
  // strtod consumes nothing of empty text, so the end check below would pass and give 0.
  if (text.empty()) return std::nullopt;
  const Utf8Scalar first = decodeUtf8Scalar(text, 0);
  // strtod skips leading white space by itself; refusing it here keeps " 3" from reading as 3.
  if (first.value == 0 || isWhiteSpace(first.value)) return std::nullopt;
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  // strtod needs a terminating NUL, which a view doesn't promise.
  const std::string terminated(text);
  char* end = nullptr;
  const double number = strtod_l(terminated.c_str(), &end, c_locale);
  // The whole text must be used up, which refuses "3 " and "3x"; an overflow such as "1e999" comes
  // back infinite and is refused too.
  if (end != terminated.c_str() + terminated.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<bool> readBool(std::string_view text) {
  const std::string lower = asciiLowercased(text);
  if (lower == "true" || lower == "yes" || lower == "1") return true;
  if (lower == "false" || lower == "no" || lower == "0") return false;
  return std::nullopt;
}

}  // namespace

// Only builds the error; comparing the size with the cap is left to the caller.
SurfaceManifestError SurfaceManifestError::payloadTooLarge(std::size_t bytes) {
  return {"payload_too_large",
          fmt::format("manifest would be {} bytes; the cap is {}", bytes, SurfaceManifestKeys::maxPayloadBytes)};
}

const std::map<std::string, SurfaceManifestKeys::Spec, std::less<>>& SurfaceManifestKeys::specs() {
  // Each entry gives maxLength, kebab, singleLine in that order. "progress" has no entry because
  // validate handles it before looking here.
  static const std::map<std::string, Spec, std::less<>> table = {
      {"title", {256, false, true}},  {"description", {2048, false, false}}, {"role", {64, true, true}},
      {"status", {32, false, true}},  {"task", {128, false, true}},          {"model", {64, true, true}},
      {"agent", {32, true, true}},    {"activity", {16, false, true}},       {"branch", {64, false, true}},
      {"pwd", {4096, false, true}},
  };
  return table;
}

const std::set<std::string, std::less<>>& SurfaceManifestKeys::derived() {
  static const std::set<std::string, std::less<>> keys = {"activity", "branch", "pwd"};
  return keys;
}

std::expected<AgentJSONValue, SurfaceManifestError> SurfaceManifestKeys::validate(std::string_view key,
                                                                                  const AgentJSONValue& value) {
  if (key == progress) return validateProgress(value);
  const auto spec = specs().find(key);
  if (spec != specs().end()) return validateString(key, spec->second, value);
  return value;
}

// Only non-empty pieces are joined, so "a\n\nb" becomes "a b" with one blank. Blanks inside a
// piece stay as they are.
std::string SurfaceManifestKeys::normalize(std::string_view text, bool singleLine) {
  if (!singleLine) return std::string(trimmed(text, isWhiteSpace));
  std::string joined;
  for (const std::string_view line : lines(text)) {
    if (!joined.empty()) joined += ' ';
    joined += line;
  }
  return std::string(trimmed(joined, isWhiteSpace));
}

// Cuts by length alone; the identifier rule is not applied, so the result can still be refused by
// validate.
std::string SurfaceManifestKeys::clamp(std::string_view key, std::string_view text) {
  const auto spec = specs().find(key);
  if (spec == specs().end()) return std::string(text);
  std::string normalized = normalize(text, spec->second.singleLine);
  const std::vector<std::string_view> characters = userCharacters(normalized);
  if (characters.size() <= spec->second.maxLength) return normalized;
  // The ellipsis takes one place. For "title" the limit is 256, so index 254 is the 255th and last
  // character kept. This needs a limit of at least 2; the smallest in the table is 16.
  const std::string_view& last_kept = characters[spec->second.maxLength - 2];
  // Turns the end of that character into a byte count, so the cut never splits a character.
  const auto kept = static_cast<std::size_t>(last_kept.data() + last_kept.size() - normalized.data());
  return normalized.substr(0, kept) + "…";
}

std::optional<AgentJSONValue> SurfaceManifestKeys::coerce(std::string_view text,
                                                          std::optional<std::string_view> type) {
  const std::string name = asciiLowercased(type.value_or("string"));
  if (name == "string") return AgentJSONValue::string(std::string(text));
  // The integer names don't round or refuse fractions: "2.5" as "int" gives 2.5.
  if (name == "number" || name == "float" || name == "int" || name == "integer") {
    const std::optional<double> number = readNumber(text);
    return number ? std::optional(AgentJSONValue::number(*number)) : std::nullopt;
  }
  if (name == "bool" || name == "boolean") {
    const std::optional<bool> flag = readBool(text);
    return flag ? std::optional(AgentJSONValue::boolean(*flag)) : std::nullopt;
  }
  if (name == "json") {
    // With exceptions switched off, broken JSON comes back as a discarded value instead of
    // throwing.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    return parsed.is_discarded() ? std::nullopt : std::optional(AgentJSONValue::fromJson(parsed));
  }
  if (name == "null") return AgentJSONValue::null();
  return std::nullopt;
}

std::optional<double> SurfaceManifestKeys::parsePercent(std::string_view text) {
  // Blanks and tabs around the number are allowed, but a line break stays and makes readNumber
  // refuse the text.
  const std::optional<double> number = readNumber(trimmed(text, isBlank));
  if (!number) return std::nullopt;
  // Always divides, so "1" is 0.01 here, while a "progress" value of 1 means a full bar.
  return std::clamp(*number / 100, 0.0, 1.0);
}

}  // namespace vorlix
