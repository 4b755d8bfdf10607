/*
 * Pins down how the tagged JSON value compares, converts to and from JSON, and handles text that
 * does not parse, then checks the lenient writer against an outside reader. That last test writes
 * the text to a temporary file and runs python3 through the shell, so it needs python3 on the path
 * and a writable /tmp.
 */
#include "base/AgentJSONValue.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vorlix {
namespace {

using Json = nlohmann::json;

TEST(AgentJSONValue, EqualityIsOneCaseWithEqualPayloads) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    AgentJSONValue a, b;
    bool equal;
  };
  // Number 1 and boolean true differ because values of different cases are never equal; the two
  // spellings of the list differ because opaque values are compared as text, without parsing.
  const Case cases[] = {
      {AgentJSONValue::string("a"), AgentJSONValue::string("a"), true},
      {AgentJSONValue::string("a"), AgentJSONValue::string("b"), false},
      {AgentJSONValue::number(1), AgentJSONValue::number(1.0), true},
      {AgentJSONValue::number(nan), AgentJSONValue::number(nan), false},
      {AgentJSONValue::number(1), AgentJSONValue::boolean(true), false},
      {AgentJSONValue::string("1"), AgentJSONValue::number(1), false},
      {AgentJSONValue::opaque("[1,2]"), AgentJSONValue::opaque("[1,2]"), true},
      {AgentJSONValue::opaque("[1,2]"), AgentJSONValue::opaque("[1, 2]"), false},
      {AgentJSONValue::null(), AgentJSONValue::null(), true},
      {AgentJSONValue::null(), AgentJSONValue::string(""), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.toJson().dump() << " vs " << c.b.toJson().dump();
  }
}

TEST(AgentJSONValue, ParsedJsonComesBackAsTheSameJson) {
  // 42 comes back as the double 42.0 and still matches, since nlohmann compares integers and
  // floats by value.
  for (const char* text : {R"("naïve/ci")", "42", "-0.25", "true", "false", "null", R"([1,"two",{"three":3}])",
                           R"({"a":[],"b":{"c":null}})"}) {
    const Json parsed = Json::parse(text);
    EXPECT_EQ(AgentJSONValue::fromJson(parsed).toJson(), parsed) << text;
  }
}

TEST(AgentJSONValue, ArraysAndObjectsAreKeptAsCompactText) {
  const AgentJSONValue value = AgentJSONValue::fromJson(Json::parse(R"({ "path" : "a/b", "n" : [ 1 , 2 ] })"));
  ASSERT_NE(value.opaqueValue(), nullptr);
  // The keys change places because nlohmann's default object type keeps them sorted, so n precedes
  // path whatever the input order.
  EXPECT_EQ(value.opaqueValue()->json, R"({"n":[1,2],"path":"a/b"})");
  EXPECT_TRUE(AgentJSONValue::fromJson(Json::parse("true")).boolValue().value());
  EXPECT_EQ(AgentJSONValue::fromJson(Json::parse("7")).numberValue(), 7.0);
}

TEST(AgentJSONValue, AnOpaqueTextThatNoLongerParsesIsNull) {
  EXPECT_TRUE(AgentJSONValue::opaque("[1,").toJson().is_null());
  EXPECT_EQ(AgentJSONValue::opaque("\"fragment\"").toJson(), "fragment");
}

}  // namespace
}  // namespace vorlix

namespace vorlix {
namespace {

// Python's json module, an independent strict reader: what it makes of the
// text, printed with sorted keys, or "rejected".
std::string pythonReading(const std::string& text) {
  char path[] = "/tmp/vorlix-lenient-XXXXXX";
  // mkstemp overwrites the X characters in place, so path must be a writable array and names the
  // real file afterwards.
  const int fd = ::mkstemp(path);
  if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return "unwritten";
  ::close(fd);
  // The script stands in single quotes for the shell, so it uses only double quotes inside.
  // Undecodable bytes and malformed JSON both raise kinds of ValueError and print rejected.
  const std::string command = std::string("python3 -c 'import json, sys\n"
                                          "try: print(json.dumps(json.loads(open(sys.argv[1], \"rb\").read()), "
                                          "sort_keys=True))\n"
                                          "except ValueError: print(\"rejected\")' ") +
                              path;
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[512];
  while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  if (pipe != nullptr) ::pclose(pipe);
  std::filesystem::remove(path);
  return output;
}

TEST(JsonDataLenient, BadBytesAndNonFiniteNumbersStillGiveStrictJson) {
  // The literal is split after \xFF because b is a hex digit and would otherwise join the escape.
  const nlohmann::json body = {{"text", "a\xFF" "b"},
                               {"nan", std::nan("")},
                               {"inf", std::numeric_limits<double>::infinity()},
                               {"list", {1, "\xC3"}}};
  const std::optional<std::string> text = jsonDataLenient(body);
  ASSERT_TRUE(text);
  EXPECT_EQ(pythonReading(*text),
            "{\"inf\": null, \"list\": [1, \"\\ufffd\"], \"nan\": null, \"text\": \"a\\ufffdb\"}\n");
}

}  // namespace
}  // namespace vorlix
