#include "platform/DeliveredNotifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

NotificationRequest named(std::string identifier) { return {std::move(identifier), {}}; }

TEST(DeliveredNotifications, FindsEachEntryBothWaysAndForgetsWhatWasTaken) {
  DeliveredNotifications table;
  table.insert(7, named("a"));
  table.insert(9, named("b"));
  ASSERT_NE(table.find(9), nullptr);
  EXPECT_EQ(table.find(9)->identifier, "b");
  EXPECT_EQ(table.idOf("a"), 7u);
  EXPECT_EQ(table.take(7)->identifier, "a");
  EXPECT_EQ(table.take(7), std::nullopt);
  EXPECT_EQ(table.idOf("a"), std::nullopt);
  // The same request shown again under a new id is one entry.
  table.insert(11, named("b"));
  EXPECT_EQ(table.find(9), nullptr);
  EXPECT_EQ(table.takeAll(), std::vector<DeliveredNotifications::ServerId>{11});
  EXPECT_EQ(table.size(), 0u);
}

// A model of the table, an ordered list of (id, identifier) where the
// oldest goes past the capacity, against the table for a long run of
// inserts and takes.
TEST(DeliveredNotifications, PastItsCapacityTheOldestEntryGoesFirst) {
  DeliveredNotifications table;
  std::vector<DeliveredNotifications::ServerId> model;
  for (DeliveredNotifications::ServerId id = 1; id <= 600; ++id) {
    table.insert(id, named("n" + std::to_string(id)));
    model.push_back(id);
    if (model.size() > DeliveredNotifications::defaultCapacity) model.erase(model.begin());
    if (id % 7 == 0) {
      (void)table.take(model[model.size() / 2]);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(model.size() / 2));
    }
    ASSERT_EQ(table.size(), model.size());
  }
  EXPECT_EQ(table.find(model.front() - 1), nullptr);
  EXPECT_EQ(table.idOf("n600"), 600u);
  const std::vector<NotificationRequest> shown = table.requests();
  ASSERT_EQ(shown.size(), model.size());
  EXPECT_EQ(shown.front().identifier, "n" + std::to_string(model.front()));
  EXPECT_EQ(table.takeAll(), model);
}

}  // namespace
}  // namespace vorlix
