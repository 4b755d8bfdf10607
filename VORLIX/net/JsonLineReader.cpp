/*
 * Cuts a byte stream or a finished buffer into lines and hands the JSON objects found in them to a
 * handler. Both readers collect bytes in a LineState and pass each completed line to handleLine,
 * which also joins the data lines of one event until they parse. A JSON body is gathered whole and
 * goes through the buffer reader instead. Parsing falls back to a repaired copy of the text when
 * the first attempt yields no object. Reading ends early at "[DONE]" or when the handler returns
 * false, and the stream reader also ends on failure or cancellation.
 */
#include "net/JsonLineReader.h"

#include <charconv>
#include <cstdint>

#include "base/Utf8.h"

namespace vorlix::StreamingHTTP {
namespace {

constexpr std::size_t kLineCapacity = 4096;
constexpr std::size_t kCancelCheckBytes = 4096;

std::string_view trimSpacesAndTabs(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The result is a view into the line and is valid only until the line is cleared. Other event
// fields, comments and empty payloads give nullopt.
std::optional<std::string_view> linePayload(std::string_view line, LineMode mode) {
  std::string_view payload;
  if (mode == LineMode::rawLines) {
    payload = trimSpacesAndTabs(line);
  } else {
    if (!line.starts_with("data:")) return std::nullopt;
    payload = trimSpacesAndTabs(line.substr(5));
  }
  if (payload.empty()) return std::nullopt;
  return payload;
}

std::optional<std::uint16_t> parseHex4(std::string_view bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return std::nullopt;
  std::uint16_t value = 0;
  const char* first = bytes.data() + at;
  const auto [end, error] = std::from_chars(first, first + 4, value, 16);
  if (error != std::errc() || end != first + 4) return std::nullopt;
  return value;
}

bool isHighSurrogate(std::uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(std::uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// One reading's line and the pending payloads of the current event.
struct LineState {
  // clear() keeps the capacity in practice, so lines up to this length reuse one buffer.
  LineState() { line.reserve(kLineCapacity); }

  std::string line;
  std::string pending;
};

// The line is cleared whatever the outcome.
JsonReadEnd handleLine(LineState& state, LineMode mode, const JsonObjectHandler& handler) {
  // The payload below is a view into the line, so clearing has to wait until parsing and the
  // handler are through; a destructor does that on each return path.
  struct ClearLine {
    std::string& line;
    ~ClearLine() { line.clear(); }
  } const clear{state.line};

  // A blank line closes the event, and an unfinished payload must not leak into the next one.
  if (mode == LineMode::serverSentEvents && trimSpacesAndTabs(state.line).empty()) {
    state.pending.clear();
    return JsonReadEnd::endOfBody;
  }
  const auto payload = linePayload(state.line, mode);
  if (!payload) return JsonReadEnd::endOfBody;
  if (*payload == "[DONE]") {
    state.pending.clear();
    return JsonReadEnd::done;
  }
  // A payload that parses alone wins over whatever was pending, which is dropped.
  if (auto object = parseJSONObject(*payload)) {
    state.pending.clear();
    return handler(std::move(*object)) ? JsonReadEnd::endOfBody : JsonReadEnd::stoppedByHandler;
  }
  if (mode == LineMode::rawLines) return JsonReadEnd::endOfBody;
  if (!state.pending.empty()) state.pending.push_back('\n');
  state.pending.append(*payload);
  // Exactly 4 MiB is still kept. Swapping with a new string gives the memory back, where clear()
  // would normally hold on to it.
  if (state.pending.size() > kMaxPendingBytes) {
    std::string().swap(state.pending);
    return JsonReadEnd::endOfBody;
  }
  if (auto object = parseJSONObject(state.pending)) {
    state.pending.clear();
    return handler(std::move(*object)) ? JsonReadEnd::endOfBody : JsonReadEnd::stoppedByHandler;
  }
  return JsonReadEnd::endOfBody;
}

// endOfBody from handleLine means "go on".
bool stops(JsonReadEnd end) { return end != JsonReadEnd::endOfBody; }

}  // namespace

std::expected<JsonReadEnd, StreamFailure> forEachJSONObject(ByteStream& bytes, std::optional<std::string_view> mimeType,
                                                            LineMode mode, const JsonObjectHandler& handler) {
  if (mimeType && *mimeType == "application/json") {
    std::string body;
    while (true) {
      auto chunk = bytes.next();
      if (!chunk) return std::unexpected(chunk.error());
      // An empty optional marks the regular end of the body, unlike the error above.
      if (!*chunk) break;
      body.append(**chunk);
    }
    return forEachJSONObjectInData(body, mode, handler);
  }
  LineState state;
  std::size_t sinceCheck = 0;
  while (true) {
    auto chunk = bytes.next();
    if (!chunk) return std::unexpected(chunk.error());
    if (!*chunk) break;
    for (const char byte : **chunk) {
      // Dropping these bytes anywhere makes CRLF work even when a chunk ends between the two. JSON
      // strings cannot hold a raw carriage return, so no valid payload loses content.
      if (byte == '\r') continue;
      if (byte == '\n') {
        sinceCheck = 0;
        if (bytes.isCancelled()) return std::unexpected(StreamCanceled{});
        if (const JsonReadEnd end = handleLine(state, mode, handler); stops(end)) return end;
        continue;
      }
      state.line.push_back(byte);
      // A long line without a line feed would otherwise go unchecked for cancellation; the count
      // restarts at each line feed, where a check takes place anyway.
      if (++sinceCheck == kCancelCheckBytes) {
        sinceCheck = 0;
        if (bytes.isCancelled()) return std::unexpected(StreamCanceled{});
      }
    }
  }
  // The last line may lack its line feed and is still handled.
  return handleLine(state, mode, handler);
}

JsonReadEnd forEachJSONObjectInData(std::string_view data, LineMode mode, const JsonObjectHandler& handler) {
  // Trying the whole text first lets an object printed over several lines be read in either mode.
  if (auto object = parseJSONObject(data)) {
    return handler(std::move(*object)) ? JsonReadEnd::endOfBody : JsonReadEnd::stoppedByHandler;
  }
  LineState state;
  for (const char byte : data) {
    if (byte == '\r') continue;
    if (byte == '\n') {
      if (const JsonReadEnd end = handleLine(state, mode, handler); stops(end)) return end;
      continue;
    }
    state.line.push_back(byte);
  }
  return handleLine(state, mode, handler);
}

std::optional<nlohmann::json> parseJSONObject(std::string_view bytes) {
  nlohmann::json value = nlohmann::json::parse(bytes, nullptr, false);
  if (!value.is_discarded() && value.is_object()) return value;
  const std::string repaired = repairLoneSurrogates(bytes);
  // An unchanged text would fail again in the same way, so the second parse is skipped.
  if (repaired == bytes) return std::nullopt;
  value = nlohmann::json::parse(repaired, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

std::string repairLoneSurrogates(std::string_view bytes) {
  const std::string text = replacingInvalidUtf8(bytes);
  constexpr std::string_view kReplacement = "\\uFFFD";
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] != '\\' || at + 1 >= text.size()) {
      out.push_back(text[at++]);
      continue;
    }
    const auto unit = text[at + 1] == 'u' ? parseHex4(text, at + 2) : std::nullopt;
    if (!unit) {
      out.append(text, at, 2);
      at += 2;
      continue;
    }
    if (isLowSurrogate(*unit)) {
      out.append(kReplacement);
      at += 6;
    } else if (isHighSurrogate(*unit)) {
      // A pair spans 12 characters: the low half needs its own backslash and "u" at offsets 6 and
      // 7 and four hex digits from 8.
      const bool paired = at + 7 < text.size() && text[at + 6] == '\\' && text[at + 7] == 'u' &&
                          parseHex4(text, at + 8).transform(isLowSurrogate).value_or(false);
      if (paired) {
        out.append(text, at, 12);
        at += 12;
      } else {
        out.append(kReplacement);
        // Only the high half is consumed, so the escape after it is judged on its own.
        at += 6;
      }
    } else {
      out.append(text, at, 6);
      at += 6;
    }
  }
  return out;
}

}  // namespace vorlix::StreamingHTTP
