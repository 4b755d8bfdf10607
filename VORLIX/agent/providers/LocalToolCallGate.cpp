/*
 * Decides, chunk by chunk, whether a streamed reply may be shown or must be held because it could
 * be a tool call written as text. `feed` collects text while undecided and has `classify` judge
 * all of it again each time, so an opening split between chunks is still recognised. A pass
 * releases everything collected and lets later chunks straight through; a hold keeps the rest of
 * the reply until `finish` reads it as calls or `flush` hands it back. Both ending methods leave
 * the gate finished, after which `feed` returns chunks unchanged.
 */
#include "agent/providers/LocalToolCallGate.h"

#include <initializer_list>
#include <utility>

#include "base/TextCase.h"
#include "base/TrimmedText.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"

namespace vorlix {

namespace {

using Verdict = LocalToolCallGate::Verdict;

constexpr std::string_view toolCallsMarker = "[TOOL_CALLS]";
constexpr std::string_view toolCallTag = "<tool_call>";
constexpr std::string_view pythonTag = "<|python_tag|>";
constexpr std::string_view bareFence = "```";
// "```json" with a few blanks fits; a longer fence line without its line
// feed is some other code block.
constexpr std::size_t longestUndecidedFenceLine = 12;

bool isWhiteSpaceCharacter(std::string_view character) {
  // Only the first scalar counts, so a line break of two scalars, "\r\n", is still white space.
  return isWhiteSpace(decodeUtf8Scalar(character, 0).value);
}

// The first character that is not white space, none at the end.
std::optional<std::string_view> firstAfterBlanks(UserCharacterReader& reader) {
  while (const auto character = reader.next()) {
    if (!isWhiteSpaceCharacter(*character)) return character;
  }
  return std::nullopt;
}

// After an opening that may begin a call: what follows its blanks decides.
Verdict verdictAfterOpening(UserCharacterReader& reader, std::initializer_list<std::string_view> openers) {
  const auto next = firstAfterBlanks(reader);
  if (!next) return Verdict::undecided;
  // Compares one whole character, so the openers must be single characters.
  for (const std::string_view opener : openers) {
    if (*next == opener) return Verdict::hold;
  }
  return Verdict::pass;
}

Verdict eitherMarker(Verdict first, Verdict second) {
  // A hold outranks undecided, which outranks pass: after "<t" the tool tag is still possible
  // though the Python tag is ruled out, so the text stays held.
  if (first == Verdict::hold || second == Verdict::hold) return Verdict::hold;
  if (first == Verdict::undecided || second == Verdict::undecided) return Verdict::undecided;
  return Verdict::pass;
}

// A code fence holds when its info string is empty or "json" and a call's
// opening follows its line.
Verdict fenceVerdict(std::string_view fromFence) {
  const Verdict marker = LocalToolCallGate::markerVerdict(fromFence, bareFence);
  // Past this point the text is known to begin with three backticks, which the `substr` below
  // relies on when it skips them.
  if (marker != Verdict::hold) return marker;
  UserCharacterReader reader(fromFence);
  std::size_t characters = 0;
  std::optional<std::size_t> lineFeed;
  while (const auto character = reader.next()) {
    ++characters;
    if (*character == "\n") {
      // The reader's characters are views into `fromFence`, so the pointer difference is the line
      // feed's byte offset.
      lineFeed = static_cast<std::size_t>(character->data() - fromFence.data());
      break;
    }
  }
  // Without a line feed the count covers the whole text, backticks included: "```json" has 7
  // characters and stays undecided, while a 13th character lets the text through.
  if (!lineFeed) return characters <= longestUndecidedFenceLine ? Verdict::undecided : Verdict::pass;
  const std::string info = lowercased(trimmingBlanks(fromFence.substr(bareFence.size(), *lineFeed - bareFence.size())));
  if (!info.empty() && info != "json") return Verdict::pass;
  return verdictAfterOpening(reader, {"{", "[", "<"});
}

// The held text, leaving none; nothing when it was empty.
std::optional<std::string> takeHeld(std::string& held) {
  std::string text = std::exchange(held, {});
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

LocalToolCallGate::LocalToolCallGate(LocalToolCallText::TextSet offered)
    : offered_(std::move(offered)), state_(offered_.empty() ? State::passing : State::undecided) {}

std::optional<std::string> LocalToolCallGate::feed(std::string_view chunk) {
  if (state_ == State::passing || state_ == State::finished) return std::string(chunk);
  held_ += chunk;
  if (state_ == State::holding) return std::nullopt;
  switch (classify(held_)) {
    case Verdict::undecided:
      return std::nullopt;
    case Verdict::hold:
      state_ = State::holding;
      return std::nullopt;
    case Verdict::pass:
      state_ = State::passing;
      // Returns the earlier chunks together with this one, so no text is lost when the gate opens.
      return takeHeld(held_);
  }
  return std::nullopt;
}

LocalToolCallGate::Outcome LocalToolCallGate::finish() {
  const State was = std::exchange(state_, State::finished);
  // In these states nothing is held, so a second `finish` gives `None`.
  if (was == State::passing || was == State::finished) return None{};
  std::string text = std::exchange(held_, {});
  if (!offered_.empty()) {
    // Offered calls are tried first; only if that fails can the text count as tool-like, and then
    // as prose.
    if (auto calls = LocalToolCallText::offeredCalls(text, offered_)) return Calls{std::move(*calls)};
  }
  if (LocalToolCallText::looksLikeToolCall(text)) return ToolLikeText{std::move(text)};
  if (!text.empty()) return Text{std::move(text)};
  return None{};
}

std::optional<std::string> LocalToolCallGate::flush() {
  state_ = State::finished;
  return takeHeld(held_);
}

LocalToolCallGate::Verdict LocalToolCallGate::classify(std::string_view text) {
  UserCharacterReader reader(text);
  const auto first = firstAfterBlanks(reader);
  if (!first) return Verdict::undecided;
  const std::string_view fromFirst = text.substr(static_cast<std::size_t>(first->data() - text.data()));
  if (*first == "{") return Verdict::hold;
  if (*first == "[") {
    const Verdict marker = markerVerdict(fromFirst, toolCallsMarker);
    // A lone "[" or "[TO" is still undecided here. "[1" rules the marker out, and the check below
    // then passes it because no "{" follows the bracket.
    if (marker != Verdict::pass) return marker;
    return verdictAfterOpening(reader, {"{"});
  }
  if (*first == "<") return eitherMarker(markerVerdict(fromFirst, toolCallTag), markerVerdict(fromFirst, pythonTag));
  if (*first == "`") return fenceVerdict(fromFirst);
  return Verdict::pass;
}

LocalToolCallGate::Verdict LocalToolCallGate::markerVerdict(std::string_view text, std::string_view marker) {
  // The piece is cut to the marker's length in characters, so longer text can still equal it.
  // Shorter text gives a shorter piece: "<tool" is a prefix of "<tool_call>" and stays undecided,
  // while "<table" passes.
  const std::string piece = lowercased(firstUserCharacters(text, userCharacters(marker).size()));
  const std::string loweredMarker = lowercased(marker);
  if (piece == loweredMarker) return Verdict::hold;
  if (loweredMarker.starts_with(piece)) return Verdict::undecided;
  return Verdict::pass;
}

}  // namespace vorlix
