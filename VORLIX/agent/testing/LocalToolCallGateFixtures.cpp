/*
 * Supplies fixed inputs for the written-call gate and turns its outcome into one line of text, so
 * that a test can compare outcomes as plain strings. The replies are written around the two
 * offered tools, and one of them names a tool outside that set.
 */
#include "agent/testing/LocalToolCallGateFixtures.h"

#include "base/Overloaded.h"

namespace vorlix::testing {

LocalToolCallText::TextSet offeredTools() { return {"read_file", "list"}; }

// Two calls come out as "calls list {} | read_file {}". The input JSON is written just as the gate
// gave it, so differences in its spacing show.
std::string describe(const LocalToolCallGate::Outcome& outcome) {
  return std::visit(Overloaded{[](const LocalToolCallGate::Calls& found) {
                                 std::string text = "calls";
                                 for (const LocalToolCallText::Call& call : found.calls) {
                                   // Comparing addresses with the first element puts the separator
                                   // before every call but the first.
                                   if (&call != found.calls.data()) text += " |";
                                   text += " " + call.name + " " + call.inputJSON;
                                 }
                                 return text;
                               },
                               [](const LocalToolCallGate::ToolLikeText& held) { return "toolLikeText " + held.text; },
                               [](const LocalToolCallGate::Text& held) { return "text " + held.text; },
                               [](const LocalToolCallGate::None&) { return std::string("none"); }},
                    outcome);
}

// The calls vary in how they give their input: as an object, as a string holding JSON, as null,
// under "parameters", or not at all. The fenced one hides a brace, a bracket and an escaped quote
// inside a string, which would mislead a scanner that counts brackets without tracking strings.
// Among the near misses are a schema in place of arguments, an array with a number in it and a
// brace that opens no JSON. Line ends come as both \n and \r\n.
std::vector<std::string> gateReplies() {
  const std::string fence = "```";
  return {
      R"(<tool_call>{"name": "read_file", "arguments": {"path": "a.txt"}}</tool_call>)",
      "\n\n<tool_call>\n{\"name\": \"list\", \"arguments\": \"{}\"}\n</tool_call>\n",
      R"([TOOL_CALLS] [{"name": "list", "arguments": {}}, {"name": "read_file", "arguments": {"path": "é"}}])",
      R"(<|python_tag|>{"name": "read_file", "parameters": {"path": "b"}})",
      fence + "json\n{\"name\": \"list\", \"arguments\": {\"deep\": [[{\"x\": \"}]\\\"\"}]]}}\n" + fence + "\n",
      R"({"type": "function", "function": {"name": "list", "arguments": null}})",
      R"({"name": "list"}, {"name": "read_file", "arguments": {}})",
      R"(<tool_call>{"name": "rm", "arguments": {"path": "/"}}</tool_call>)",
      R"({"name": "list", "parameters": {"type": "object", "properties": {"a": {}}}})",
      R"([{"name": "list"}, 2])",
      "{ not json at all",
      "Hello! How can I help you today?",
      "  \n\nSure, here is the file:\n" + fence + "python\nprint('hi')\n" + fence + "\n",
      "[link](https://example.com) and more",
      "<div>markup</div>",
      "Caf\u00e9 \u2615 \U0001F468\u200D\U0001F469\u200D\U0001F467 done",
      "\r\n\r\n{\"name\": \"list\", \"id\": \"1\"}",
      fence + "json\r\n{\"name\": \"list\"}\r\n" + fence,
      " \t\n",
  };
}

}  // namespace vorlix::testing
