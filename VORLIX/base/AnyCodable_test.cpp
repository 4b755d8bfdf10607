/*
 * Checks that JSON survives a trip through plain values, which C++ types those values have, and
 * what becomes of foreign types. A last test covers AnySortKey, giving keys comparators that
 * contradict each other so that the results tell which comparator was asked.
 */
#include "base/AnyCodable.h"

#include <gtest/gtest.h>

#include "base/AnySortKey.h"

namespace vorlix {
namespace {

std::string roundTrip(std::string_view json) { return nlohmann::json(nlohmann::json::parse(json).get<AnyCodable>()).dump(); }

TEST(AnyCodable, EveryJsonKindCodesBackAsItself) {
  // The results are compared as text, so the inputs are compact and their keys sorted, the way
  // dump writes them. 9223372036854775807 is the largest std::int64_t and would not survive as a
  // double.
  for (const std::string_view json : {"null", "true", "false", "0", "-7", "9223372036854775807", "1.5", "\"text\"",
                                      "[]", "{}", "[true,1,2.5,\"x\",null,[[false]]]",
                                      "{\"a\":{\"b\":[1,{\"c\":true}]},\"d\":null}"}) {
    EXPECT_EQ(roundTrip(json), json);
  }
}

TEST(AnyCodable, DecodesToPlainValues) {
  const auto decoded = nlohmann::json::parse(R"({"flag":true,"list":[1,[2.5,"x"]]})").get<AnyCodable>();
  const auto& dictionary = std::any_cast<const AnyCodable::Dictionary&>(decoded.value);
  EXPECT_TRUE(std::any_cast<bool>(dictionary.at("flag")));
  const auto& list = std::any_cast<const AnyCodable::List&>(dictionary.at("list"));
  // The cast names the exact stored type: asking for int here would throw std::bad_any_cast.
  EXPECT_EQ(std::any_cast<std::int64_t>(list.at(0)), 1);
  const auto& inner = std::any_cast<const AnyCodable::List&>(list.at(1));
  EXPECT_EQ(std::any_cast<double>(inner.at(0)), 2.5);
  EXPECT_EQ(std::any_cast<const std::string&>(inner.at(1)), "x");
  // Beyond a signed integer a number is kept as a double.
  EXPECT_EQ(nlohmann::json::parse("18446744073709551615").get<AnyCodable>().value.type(), typeid(double));
}

TEST(AnyCodable, ValuesOfAnyOtherKindEncodeAsNull) {
  struct Opaque {};
  EXPECT_EQ(nlohmann::json(AnyCodable{Opaque{}}).dump(), "null");
  // A foreign element becomes null in place, so the list keeps its length; 3 is an int, which the
  // encoder accepts beside std::int64_t.
  EXPECT_EQ(nlohmann::json(AnyCodable{AnyCodable::List{Opaque{}, 3}}).dump(), "[null,3]");
}

TEST(AnySortKey, EachComparisonAsksTheComparatorOfTheKeyGoingFirst) {
  // Two keys whose comparators disagree show which one each operator asks.
  const auto ascendingOrder = [](const std::any& a, const std::any& b) {
    const int x = std::any_cast<int>(a), y = std::any_cast<int>(b);
    return x < y ? ComparisonResult::ascending : x == y ? ComparisonResult::same : ComparisonResult::descending;
  };
  const auto alwaysAscending = [](const std::any&, const std::any&) { return ComparisonResult::ascending; };
  const AnySortKey one{1, ascendingOrder};
  const AnySortKey two{2, ascendingOrder};
  const AnySortKey eager{5, alwaysAscending};

  EXPECT_TRUE(one < two);
  EXPECT_FALSE(two < one);
  EXPECT_TRUE(two > one);
  EXPECT_TRUE(one <= two);
  // Equal values compare as same, which is not ascending, so <= holds. The extra parentheses keep
  // the comma in the braces from splitting the macro's arguments.
  EXPECT_TRUE((one <= AnySortKey{1, ascendingOrder}));
  EXPECT_TRUE(two >= one && !(one >= two));
  EXPECT_TRUE((one == AnySortKey{1, ascendingOrder}));

  EXPECT_TRUE(eager < one);  // eager's comparator
  EXPECT_TRUE(one < eager);  // one's comparator: 1 < 5, so each is less than the other
  EXPECT_TRUE(one > eager);  // eager's comparator, eager first
  EXPECT_FALSE(eager <= one);  // one's comparator: 1 vs 5 is ascending
  EXPECT_FALSE(eager >= one);  // eager's comparator
  // Both values are 5, yet eager's comparator, asked as the left one, says ascending, so they are
  // not equal; the other key's would say same.
  EXPECT_FALSE((eager == AnySortKey{5, ascendingOrder}));
}

}  // namespace
}  // namespace vorlix
