#include "base/AgentJSONValue.h"

#include <cmath>
#include <limits>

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
  for (const char* text : {R"("naïve/ci")", "42", "-0.25", "true", "false", "null", R"([1,"two",{"three":3}])",
                           R"({"a":[],"b":{"c":null}})"}) {
    const Json parsed = Json::parse(text);
    EXPECT_EQ(AgentJSONValue::fromJson(parsed).toJson(), parsed) << text;
  }
}

TEST(AgentJSONValue, ArraysAndObjectsAreKeptAsCompactText) {
  const AgentJSONValue value = AgentJSONValue::fromJson(Json::parse(R"({ "path" : "a/b", "n" : [ 1 , 2 ] })"));
  ASSERT_NE(value.opaqueValue(), nullptr);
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
