/*
 * Compares printed type names with literal strings, both those typeName takes at compile time and
 * those unqualifiedTypeName takes from typeid. The samples sit in the application's namespace, a
 * nested one and an unnamed one.
 */
#include "base/TypeName.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vorlix {

struct NamedSample {};
namespace inner {
struct NestedSample {};
}  // namespace inner

namespace {

TEST(TypeName, PrintsTheTypeWithoutTheApplicationsNamespaceOrDefaultArguments) {
  EXPECT_EQ(typeName<int>(), "int");
  EXPECT_EQ(typeName<std::vector<NamedSample>>(), "std::vector<NamedSample>");
  // The extra parentheses keep the macro from splitting its arguments at the comma between the
  // template arguments.
  EXPECT_EQ((typeName<std::map<int, inner::NestedSample>>()), "std::map<int, inner::NestedSample>");
  EXPECT_EQ(withoutOwnNamespace("std::pair<vorlix::A, notvorlix::B>"), "std::pair<A, notvorlix::B>");
}

struct LocalSample {};
template <class T>
struct Holder {};

TEST(TypeName, UnqualifiedNamesDropEveryEnclosingScopeButKeepTemplateArguments) {
  EXPECT_EQ(unqualifiedTypeName(typeid(NamedSample)), "NamedSample");
  EXPECT_EQ(unqualifiedTypeName(typeid(inner::NestedSample)), "NestedSample");
  EXPECT_EQ(unqualifiedTypeName(typeid(LocalSample)), "LocalSample");
  // Only the scopes before Holder go, since separators within angle brackets do not count as its
  // qualification.
  EXPECT_EQ(unqualifiedTypeName(typeid(Holder<inner::NestedSample>)), "Holder<vorlix::inner::NestedSample>");
  EXPECT_EQ(unqualifiedTypeName(typeid(int)), "int");
}

}  // namespace
}  // namespace vorlix
