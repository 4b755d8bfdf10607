/*
 * Splits a byte sequence into a JSON header and a list of items whose payloads are views into
 * those bytes, so the bytes must outlive the envelope. parseEnvelope reads the header line, then
 * calls takeItem until it reports the end; takeItem reads one item header and leaves the payload
 * to takePayload. They share one view, "rest", which shrinks from the front as text is consumed.
 * The first error abandons the whole envelope, including items already read.
 */
#include "crash/Envelope.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace nimbrel::crash {

namespace {

using nlohmann::json;

// The size must match the rows: a spare entry would have an empty name and the value event, so an
// empty type would be taken for an event.
constexpr std::array<std::pair<std::string_view, ItemType>, 13> item_types = {{
    {"event", ItemType::event},
    {"transaction", ItemType::transaction},
    {"attachment", ItemType::attachment},
    {"session", ItemType::session},
    {"sessions", ItemType::sessions},
    {"statsd", ItemType::statsd},
    {"metric_meta", ItemType::metric_meta},
    {"user_feedback", ItemType::user_feedback},
    {"client_report", ItemType::client_report},
    {"replay_event", ItemType::replay_event},
    {"replay_recording", ItemType::replay_recording},
    {"profile", ItemType::profile},
    {"check_in", ItemType::check_in},
}};

ItemType itemTypeNamed(std::string_view name) noexcept {
  const auto* found = std::find_if(item_types.begin(), item_types.end(), [&](const auto& entry) { return entry.first == name; });
  return found == item_types.end() ? ItemType::unknown : found->second;
}

// Only asks where a text that is not JSON went wrong: a text that stops too
// early is told from one that holds a wrong token.
struct FailureFinder {
  bool ended_early = false;

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(std::string&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) {
    // The library reports both faults through the same callback, so they are told apart by the
    // wording of its message; a change in that wording would turn early ends into SyntaxError.
    ended_early = std::string_view(failure.what()).find("unexpected end of input") != std::string_view::npos;
    return false;
  }
};

Result<json> parseJson(std::string_view text) noexcept {
  json value = json::parse(text, nullptr, false);
  if (!value.is_discarded()) return value;
  // Only text that failed is parsed a second time, so valid lines do not pay for finding the
  // cause.
  FailureFinder finder;
  json::sax_parse(text, &finder, nlohmann::detail::input_format_t::json, true, false);
  return fail(finder.ended_early ? Error::UnexpectedEndOfInput : Error::SyntaxError);
}

std::string_view trimBlanks(std::string_view text) noexcept {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Takes the text up to the next line feed (or the end) off `rest`, with the
// line feed.
std::string_view takeLine(std::string_view& rest) noexcept {
  const std::size_t end = std::min(rest.find('\n'), rest.size());
  const std::string_view line = rest.substr(0, end);
  // At the last line there is no line feed to skip, and the limit keeps remove_prefix within the
  // view.
  rest.remove_prefix(std::min(end + 1, rest.size()));
  return line;
}

Result<std::string_view> takePayload(const json& header, std::string_view& rest) noexcept {
  const auto length = header.find("length");
  if (length == header.end()) {
    // Measured before the line is taken; exactly max_envelope_line bytes are still accepted.
    if (std::min(rest.find('\n'), rest.size()) > max_envelope_line) return fail(Error::EnvelopeItemPayloadTooShort);
    return takeLine(rest);
  }
  // is_number_integer holds for signed and unsigned values alike but not for 1.5, so only a signed
  // value needs the test for being negative.
  if (!length->is_number_integer() || (!length->is_number_unsigned() && length->get<json::number_integer_t>() < 0)) {
    return fail(Error::EnvelopeItemLengthMalformed);
  }
  const auto size = length->get<json::number_unsigned_t>();
  // Must come before substr, which would quietly shorten the payload to what is left.
  if (size > rest.size()) return fail(Error::EnvelopeItemPayloadTooShort);
  const std::string_view payload = rest.substr(0, size);
  rest.remove_prefix(size);
  // A payload may end the input without a line feed. Otherwise exactly one must follow: with
  // length 2, "abc" fails at the "c".
  if (!rest.empty()) {
    if (rest.front() != '\n') return fail(Error::EnvelopeItemPayloadNoNewline);
    rest.remove_prefix(1);
  }
  return payload;
}

Result<std::optional<EnvelopeItem>> takeItem(std::string_view& rest) noexcept {
  if (rest.empty()) return std::nullopt;
  // Works on a copy, so "rest" moves only once the line is accepted as an item header.
  std::string_view after = rest;
  const std::string_view whole_line = takeLine(after);
  const std::string_view line = trimBlanks(whole_line);
  // The limit applies to the line before trimming, so blanks count towards it. Ending here is not
  // an error, and whatever follows is ignored.
  if (line.empty() || whole_line.size() > max_envelope_line) return std::nullopt;
  rest = after;
  json header = TRY(parseJson(line));
  if (!header.is_object()) return fail(Error::EnvelopeItemMalformedHeaders);
  const auto type = header.find("type");
  if (type == header.end() || !type->is_string()) return fail(Error::EnvelopeItemTypeMissing);
  const ItemType item_type = itemTypeNamed(type->get_ref<const std::string&>());
  const std::string_view payload = TRY(takePayload(header, rest));
  // Moving the header leaves the payload valid, as it points into the input and not into the JSON
  // value.
  return EnvelopeItem{.header = std::move(header), .type = item_type, .payload = payload};
}

}  // namespace

bool Envelope::hasEvent() const noexcept {
  return std::any_of(items.begin(), items.end(), [](const EnvelopeItem& item) { return item.type == ItemType::event; });
}

Result<Envelope> parseEnvelope(std::string_view bytes) noexcept {
  std::string_view rest = bytes;
  // An overlong first line is an error, unlike an overlong item header, which just ends the items.
  if (std::min(rest.find('\n'), rest.size()) > max_envelope_line) return fail(Error::StreamTooLong);
  // takeLine advances "rest" past the header here, before the loop reads items from it. An empty
  // first line fails as UnexpectedEndOfInput.
  Envelope envelope{.header = TRY(parseJson(takeLine(rest))), .items = {}};
  if (!envelope.header.is_object()) return fail(Error::EnvelopeMalformedHeaders);
  while (std::optional<EnvelopeItem> item = TRY(takeItem(rest))) envelope.items.push_back(std::move(*item));
  return envelope;
}

}  // namespace nimbrel::crash
