#pragma once

// Tool calls that small local models write out as text (a JSON object,
// perhaps in a tag or a code fence) instead of the interface's structured
// calls. The gate holds a streamed reply back while its first characters
// could begin such a call and lets prose through at once; at the end of the
// reply the held text is read as calls. Only tools the request offered can
// be called this way, and a call found here takes the one tool path like
// any other: nothing here runs anything.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorlix {

namespace LocalToolCallText {

// Tool names offered, or call ids given out in one reply.
using TextSet = std::set<std::string, std::less<>>;

struct Call {
  // Trimmed, never empty.
  std::string name;
  // The arguments as the compact JSON text of one object.
  std::string inputJSON;
  friend bool operator==(const Call&, const Call&) = default;
};

struct Marker {
  std::string_view text;
  // ASCII lower case, what the text is matched against.
  std::string lowered;
};

// The tags and fences models put around written calls, longest in bytes
// first (the given order between equal lengths), so that the "json" fence
// wins over the bare one.
const std::vector<Marker>& markers();

// The text read as a run of JSON objects and arrays, separated by blanks,
// commas and markers; none when anything else stands between them, a value
// is cut off, does not parse or nests deeper than `maxJSONDepth`.
inline constexpr int maxJSONDepth = 512;
std::optional<std::vector<nlohmann::json>> jsonValues(std::string_view text);

// One value as a call: {"name", "arguments"|"parameters"} or the same inside
// "function"; a bare {"name"} (with "type" or "id") has no arguments. A
// tool's own schema is not a call.
std::optional<Call> call(const nlohmann::json& value);
// The same when the name is among `offered`, exactly.
std::optional<Call> offeredCall(const nlohmann::json& value, const TextSet& offered);

// Every value of the text (arrays flattened one level) as a call; none
// unless all of them are calls and there is at least one.
std::optional<std::vector<Call>> calls(std::string_view text);
std::optional<std::vector<Call>> offeredCalls(std::string_view text, const TextSet& offered);

// Calls that a marker announces or that carry their arguments; a bare name
// alone is too common in prose answers to count.
bool looksLikeToolCall(std::string_view text);

// False for an assistant message (chat-completions form) without
// structured calls whose text is a written call: sent back to the model,
// it would teach it to write calls as text again.
bool isReplayableMessage(const nlohmann::json& message);
std::vector<nlohmann::json> filterHistory(std::vector<nlohmann::json> messages);

// `candidate` when it is new in this reply, else it with "_2", "_3", …; no
// candidate becomes `prefix` and 32 hexadecimal digits. The answer is
// added to `used`.
std::string uniqueCallID(std::optional<std::string_view> candidate, std::string_view prefix, TextSet& used);

}  // namespace LocalToolCallText

class LocalToolCallGate {
 public:
  enum class State : std::uint8_t { undecided, holding, passing, finished };
  enum class Verdict : std::uint8_t { undecided, hold, pass };

  struct Calls {
    // Not empty; every name offered.
    std::vector<LocalToolCallText::Call> calls;
    friend bool operator==(const Calls&, const Calls&) = default;
  };
  // Looks like a written call but yields none of an offered tool.
  struct ToolLikeText {
    std::string text;
    friend bool operator==(const ToolLikeText&, const ToolLikeText&) = default;
  };
  // Held text that was prose after all.
  struct Text {
    std::string text;
    friend bool operator==(const Text&, const Text&) = default;
  };
  struct None {
    friend bool operator==(const None&, const None&) = default;
  };
  using Outcome = std::variant<Calls, ToolLikeText, Text, None>;

  // Without offered names the gate passes everything from the start.
  explicit LocalToolCallGate(LocalToolCallText::TextSet offered);

  // What to show now: nothing while undecided or holding, everything held
  // so far when it starts passing, then each chunk as it comes.
  std::optional<std::string> feed(std::string_view chunk);
  // The end of a reply without structured calls: the held text settled.
  Outcome finish();
  // The held text as it stands, for a reply that turned out otherwise
  // (structured calls, a failure); none when nothing is held.
  std::optional<std::string> flush();

  // Whether held text may still begin a written call, judged on its first
  // characters (grapheme clusters) after blanks.
  static Verdict classify(std::string_view text);
  // Whether the text begins with the marker (any letter case), may still,
  // or cannot.
  static Verdict markerVerdict(std::string_view text, std::string_view marker);

  State state() const { return state_; }
  const std::string& held() const { return held_; }
  const LocalToolCallText::TextSet& offered() const { return offered_; }

 private:
  LocalToolCallText::TextSet offered_;
  State state_;
  std::string held_;
};

}  // namespace vorlix
