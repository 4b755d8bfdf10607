/*
 * Exercises a gate that reads a streamed model reply and decides whether its text may be shown at
 * once or has to wait because it may be a written tool call. The static verdicts on a text's first
 * characters come first, then gates fed chunk by chunk, then what finish() makes of held text, and
 * last how a gate behaves once it is over. A gate starts undecided, moves to passing or holding as
 * chunks arrive, and ends finished. Results are compared as strings from describe(); among the
 * tools offered by the fixtures are list and read_file, while delete_all and rm are not.
 */
#include "agent/providers/LocalToolCallGate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agent/testing/LocalToolCallGateFixtures.h"

namespace vorlix {
namespace {

using Gate = LocalToolCallGate;
using Verdict = Gate::Verdict;
using testing::describe;
using testing::offeredTools;

// `why` goes into the failure message, because several texts are blank or differ only in
// characters that don't show when printed.
struct ClassifyCase {
  std::string text;
  Verdict verdict;
  const char* why;
};

// Undecided means that the text so far still fits both answers. The rows grow a prefix to show
// where the answer falls: "<tool" is open, "<tool_call>" holds and "<div>" passes.
TEST(LocalToolCallGate, ClassifiesHeldTextByItsFirstCharacters) {
  const std::string fence = "```";
  // Lengths count whole characters, not bytes. The fence and "123456789" make 3 + 9 = 12 and stay
  // open; one more digit makes 13 and passes without a line feed. With CRLF as one character, the
  // fence, "json", CRLF and "{" make 3 + 4 + 1 + 1 = 9, still open, and the longer row reaches 3 +
  // 4 + 1 + 5 = 13 and passes.
  const ClassifyCase cases[] = {
      {"", Verdict::undecided, "nothing yet"},
      {"\n\n \t\r\n", Verdict::undecided, "blank lines"},
      {"\u3000\u00A0", Verdict::undecided, "white space beyond ASCII"},
      {"\n\nHello", Verdict::pass, "a letter after blanks"},
      {"{", Verdict::hold, "an object"},
      {" \n {\"name\"", Verdict::hold, "an object after blanks"},
      {"{\u0301", Verdict::pass, "a brace with a combining mark is another character"},
      {"<", Verdict::undecided, "may begin either tag"},
      {"<tool", Verdict::undecided, "begins the call tag"},
      {"<tool_call>", Verdict::hold, "the call tag"},
      {"<TOOL_Call>{", Verdict::hold, "the tag in any case"},
      {"<div>", Verdict::pass, "an HTML tag"},
      {"<|pyth", Verdict::undecided, "begins the python tag"},
      {"<|python_tag|>", Verdict::hold, "the python tag"},
      {"[", Verdict::undecided, "may begin the marker or an array"},
      {"[TOOL", Verdict::undecided, "begins the marker"},
      {"[tool_calls]", Verdict::hold, "the marker, lower case"},
      {"[TOOL_CALLS]", Verdict::hold, "the marker"},
      {"[ \n", Verdict::undecided, "an array not begun"},
      {"[ {", Verdict::hold, "an array of objects"},
      {"[1", Verdict::pass, "an array of numbers"},
      {"[link](x)", Verdict::pass, "a markdown link"},
      {"`", Verdict::undecided, "may begin a fence"},
      {"`x`", Verdict::pass, "inline code"},
      {fence, Verdict::undecided, "a bare fence"},
      {fence + "json\n{", Verdict::hold, "a json fence and an object"},
      {fence + " JSON \t\n [", Verdict::hold, "the info string trimmed and folded"},
      {fence + "\n\n", Verdict::undecided, "a bare fence line, nothing after"},
      {fence + "\n<tool_call>", Verdict::hold, "a bare fence and a tag"},
      {fence + "\nprint()", Verdict::pass, "a bare fence and code"},
      {fence + "python", Verdict::undecided, "a fence line not ended"},
      {fence + "python\n", Verdict::pass, "another language, at its line feed"},
      {fence + "123456789", Verdict::undecided, "a fence line of 12 characters"},
      {fence + "1234567890", Verdict::pass, "a fence line of 13 characters"},
      {fence + "json\r\n{", Verdict::undecided, "CRLF is one character that is not a line feed"},
      {fence + "json\r\n{\"a\":", Verdict::pass, "so the line stays open past 12 characters"},
      {"e\u0301", Verdict::pass, "an accented letter"},
  };
  // EXPECT instead of ASSERT lets the remaining rows run after one fails.
  for (const ClassifyCase& c : cases) EXPECT_EQ(Gate::classify(c.text), c.verdict) << c.why << ": " << c.text;
}

// Only as many characters as the marker has are compared, so the " x" after the 12 characters of
// "[Tool_Calls]" has no effect on the verdict.
TEST(LocalToolCallGate, MarkerVerdictComparesTheFirstCharactersFolded) {
  EXPECT_EQ(Gate::markerVerdict("[Tool_Calls] x", "[TOOL_CALLS]"), Verdict::hold);
  // A text that agrees as far as it goes but is shorter than the marker stays open; the empty text
  // below is the shortest such case.
  EXPECT_EQ(Gate::markerVerdict("[tool_", "[TOOL_CALLS]"), Verdict::undecided);
  EXPECT_EQ(Gate::markerVerdict("", "<tool_call>"), Verdict::undecided);
  // The eighth character differs, "e" against "a", and one mismatch is enough to pass.
  EXPECT_EQ(Gate::markerVerdict("<tool_cell>", "<tool_call>"), Verdict::pass);
  // The carriage return and line feed are one character, so the piece of
  // three characters reaches past them.
  EXPECT_EQ(Gate::markerVerdict("`\r\n`", "```"), Verdict::pass);
}

// Blanks can't be shown early, since a call may still follow them, and can't be dropped, since
// they belong to the reply.
TEST(LocalToolCallGate, FeedHoldsBlankLinesAndReleasesThemWithTheFirstLetter) {
  Gate gate(offeredTools());
  EXPECT_EQ(gate.feed("\n"), std::nullopt);
  EXPECT_EQ(gate.feed("  \n"), std::nullopt);
  EXPECT_EQ(gate.state(), Gate::State::undecided);
  // The release joins the held chunks in order with the new one: "\n", "  \n" and "Hi" come out as
  // a single piece.
  EXPECT_EQ(gate.feed("Hi"), "\n  \nHi");
  EXPECT_EQ(gate.feed(" there"), " there");
  EXPECT_EQ(gate.state(), Gate::State::passing);
  // Everything was already delivered, so finish() has nothing to hand back; a second copy here
  // would show the text twice.
  EXPECT_EQ(describe(gate.finish()), "none");
}

// The tag is cut between two chunks, so the verdict has to come from the joined text and not from
// either chunk alone.
TEST(LocalToolCallGate, FeedHoldsAWrittenCallToTheEnd) {
  Gate gate(offeredTools());
  EXPECT_EQ(gate.feed("<tool"), std::nullopt);
  EXPECT_EQ(gate.feed("_call>"), std::nullopt);
  EXPECT_EQ(gate.state(), Gate::State::holding);
  // Holding lasts until the end: prose after the call doesn't release the text, and held() keeps
  // the tag along with the rest.
  EXPECT_EQ(gate.feed("{\"name\": \"list\"} and then prose"), std::nullopt);
  EXPECT_EQ(gate.held(), "<tool_call>{\"name\": \"list\"} and then prose");
}

// The info string "python" rules out a JSON fence only once its line ends, as "```python" has 9
// characters and is within the limit of 12. The line feed settles it and the whole text comes out
// together.
TEST(LocalToolCallGate, FeedPassesAnotherFenceAtItsLineFeed) {
  Gate gate(offeredTools());
  EXPECT_EQ(gate.feed("```"), std::nullopt);
  EXPECT_EQ(gate.feed("python"), std::nullopt);
  EXPECT_EQ(gate.feed("\nprint(1)"), "```python\nprint(1)");
}

// With no tools there is nothing to call, so the gate is passing before its first chunk and even a
// well-formed call goes straight through.
TEST(LocalToolCallGate, WithoutOfferedToolsEverythingPasses) {
  Gate gate({});
  EXPECT_EQ(gate.state(), Gate::State::passing);
  EXPECT_EQ(gate.feed("{\"name\": \"list\"}"), "{\"name\": \"list\"}");
  EXPECT_EQ(describe(gate.finish()), "none");
}

// `outcome` is the describe() form: the kind first, then either the text unchanged or each call as
// its name and input JSON, with " | " between calls.
struct OutcomeCase {
  std::string held;
  std::string outcome;
  const char* why;
};

// Three endings are covered. Calls need each element to be a call of an offered tool. Text that
// reads as a call but can't be run becomes toolLikeText, as with delete_all inside a tag or rm
// with arguments. The rest is plain text, such as a list and rm pair that has neither a marker nor
// arguments.
TEST(LocalToolCallGate, FinishSettlesTheHeldText) {
  const std::string fence = "```";
  const OutcomeCase cases[] = {
      {R"(<tool_call>{"name": "read_file", "arguments": {"path": "a"}}</tool_call>)",
       R"(calls read_file {"path":"a"})", "a tagged call of an offered tool"},
      {R"(<tool_call>{"name": "delete_all", "arguments": {}}</tool_call>)",
       R"(toolLikeText <tool_call>{"name": "delete_all", "arguments": {}}</tool_call>)", "a tool not offered"},
      {R"({"name": " list\n", "id": "7"})", "calls list {}", "a bare name with an id, trimmed"},
      {R"({"name": "list", "id": "7", "path": "a"})", R"(text {"name": "list", "id": "7", "path": "a"})",
       "another member and no arguments"},
      {R"({"name": "list", "parameters": {"type": "object", "properties": {}}})",
       R"(text {"name": "list", "parameters": {"type": "object", "properties": {}}})", "a tool's schema"},
      {R"({"name": "list", "parameters": {"type": "object"}})", R"(calls list {"type":"object"})",
       "parameters without properties are arguments"},
      {R"({"name": "read_file", "arguments": "{\"path\": \"b\"}"})", R"(calls read_file {"path":"b"})",
       "arguments as JSON text"},
      {R"({"name": "read_file", "arguments": " \n"})", "calls read_file {}", "blank arguments text"},
      {R"({"name": "read_file", "arguments": null})", "calls read_file {}", "null arguments"},
      {R"({"name": "read_file", "arguments": 5})", R"(text {"name": "read_file", "arguments": 5})",
       "arguments as a number"},
      {R"({"name": "read_file", "arguments": "[1]"})", R"(text {"name": "read_file", "arguments": "[1]"})",
       "arguments text that is not an object"},
      {R"({"name": "list"}{"name": "read_file", "arguments": {}})", "calls list {} | read_file {}", "two in a row"},
      {"{\"name\": \"read_file\", \"arguments\": {}},\n {\"name\": \"list\"}", "calls read_file {} | list {}",
       "separated by a comma"},
      {R"([{"name": "list"}, {"name": "read_file", "arguments": {"path": "c"}}])",
       R"(calls list {} | read_file {"path":"c"})", "an array of calls"},
      {R"([{"name": "list"}, 1])", R"(text [{"name": "list"}, 1])", "an array holding a number"},
      {R"({"name": "list"} {"name": "rm"})", R"(text {"name": "list"} {"name": "rm"})",
       "one call of a tool not offered spoils all"},
      {R"({"type": "function", "function": {"name": "list", "arguments": {"a": [1]}}})", R"(calls list {"a":[1]})",
       "a call inside function"},
      {fence + "json\n{\"name\": \"list\", \"arguments\": {}}\n" + fence, "calls list {}", "a fenced call"},
      {R"([TOOL_CALLS] [{"name": "list", "arguments": {}}])", "calls list {}", "the marker before an array"},
      {R"(<|python_tag|>{"name": "read_file", "parameters": {"path": "d"}})", R"(calls read_file {"path":"d"})",
       "the python tag with parameters"},
      {R"({"name": "List"})", R"(text {"name": "List"})", "names match exactly"},
      {R"({"name": "rm", "arguments": {}})", R"(toolLikeText {"name": "rm", "arguments": {}})",
       "a call with arguments of a tool not offered"},
      {"{ not json", "text { not json", "a brace that is not JSON"},
      {R"({"name": "list"} and prose)", R"(text {"name": "list"} and prose)", "prose after a call"},
      {" \n\t", "text  \n\t", "blanks only"},
  };
  for (const OutcomeCase& c : cases) {
    Gate gate(offeredTools());
    gate.feed(c.held);
    // A gate that had passed the text would leave finish() nothing to settle. The check isn't for
    // holding, because the row of blanks is still undecided at this point.
    EXPECT_NE(gate.state(), Gate::State::passing) << c.why;
    EXPECT_EQ(describe(gate.finish()), c.outcome) << c.why;
    EXPECT_EQ(gate.state(), Gate::State::finished);
  }
}

// Never being fed differs from being fed blanks: the last row above gets its blanks back as text,
// while here there is no text at all.
TEST(LocalToolCallGate, NeverFedFinishesWithNothing) {
  Gate gate(offeredTools());
  EXPECT_EQ(describe(gate.finish()), "none");
}

// Once over, the gate is transparent. Even "{" and the call tag, which a new gate would hold, come
// straight back, and a repeated finish() reports none.
TEST(LocalToolCallGate, AfterFinishOrFlushNothingIsHeldAndChunksPass) {
  Gate finished(offeredTools());
  finished.feed("<tool_call>");
  // A lone tag contains no value to call, so it returns as text.
  EXPECT_EQ(describe(finished.finish()), "text <tool_call>");
  EXPECT_EQ(finished.flush(), std::nullopt);
  EXPECT_EQ(finished.feed("{"), "{");
  EXPECT_EQ(describe(finished.finish()), "none");

  // flush() hands the held text back as a plain string rather than settling it into an outcome. It
  // works from the undecided state too, as "[" shows.
  Gate flushed(offeredTools());
  flushed.feed("[");
  EXPECT_EQ(flushed.flush(), "[");
  EXPECT_EQ(flushed.state(), Gate::State::finished);
  // The second flush() gives no value instead of an empty string, so the same text can't be
  // delivered twice.
  EXPECT_EQ(flushed.flush(), std::nullopt);
  EXPECT_EQ(flushed.feed("<tool_call>"), "<tool_call>");
  EXPECT_EQ(describe(flushed.finish()), "none");
}

}  // namespace
}  // namespace vorlix
