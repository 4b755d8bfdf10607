/*
 * Sends a sample struct through the bridge and back by way of JSON text, then feeds the decoder
 * entries that are broken in different places. The second test builds some of its archives
 * directly, to reach states that encode would not produce for this struct.
 */
#include "base/CodableBridge.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/KeyedArchive.h"

namespace {

using vorlix::CodableBridge;

struct PickerState {
  std::string title;
  std::vector<std::int64_t> sessions;
  double split = 0;
  bool pinned = false;

  friend bool operator==(const PickerState&, const PickerState&) = default;
};

// The generated from_json throws when a member is missing or has the wrong type, and decode turns
// that into nothing.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PickerState, title, sessions, split, pinned)

TEST(CodableBridge, AValueComesBackThroughTheRestorationText) {
  // The text goes beyond ASCII, the list is unsorted so that a change of order would show, and
  // 0.25 is exact in binary.
  const PickerState state{"Compare sessions — «é»", {3, 1, 2}, 0.25, true};
  const nlohmann::json entry = CodableBridge(state).encode();
  // The restoration file is written and read again as text.
  const nlohmann::json reread = nlohmann::json::parse(entry.dump());
  const auto back = CodableBridge<PickerState>::decode(reread);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->value, state);

  // "data" is the compact text of a keyed archive holding the value.
  ASSERT_TRUE(entry["data"].is_string());
  const std::string data = entry["data"];
  const nlohmann::json inner = nlohmann::json::parse(data);
  // Equality with its own reparsed dump shows that the text has no extra whitespace.
  EXPECT_EQ(data, inner.dump());
  EXPECT_EQ(inner["value"], nlohmann::json(state));
  EXPECT_TRUE(vorlix::unarchiveKeyed(data, "CodableBridge"));
}

TEST(CodableBridge, EntriesWithoutADecodableValueGiveNothing) {
  const std::string withoutValue = vorlix::archiveKeyed("CodableBridge", {{"other", 1}});
  const std::string wrongType = vorlix::archiveKeyed("CodableBridge", {{"value", "not a picker state"}});
  // A whole bridge archive with another class name.
  nlohmann::json otherClass = nlohmann::json::parse(CodableBridge(PickerState{}).encode()["data"].get<std::string>());
  // Only the class name changes, so nothing else can explain the refusal.
  otherClass["$class"] = "StoredPermission";
  // The rows fail at different depths: "value of another type" is a readable archive and fails
  // only when the text is converted to PickerState.
  const std::vector<std::pair<const char*, nlohmann::json>> cases = {
      {"no data", nlohmann::json::object()},
      {"data is no text", {{"data", 42}}},
      {"data is no archive", {{"data", "{\"value\":{}}"}}},
      {"data is no JSON", {{"data", "\x01not json"}}},
      {"archive of another class", {{"data", otherClass.dump()}}},
      {"archive without value", {{"data", withoutValue}}},
      {"value of another type", {{"data", wrongType}}},
      {"no object", nlohmann::json::array()},
  };
  for (const auto& [name, entry] : cases) {
    EXPECT_EQ(CodableBridge<PickerState>::decode(entry), std::nullopt) << name;
  }
}

}  // namespace
