/*
 * Drives receiveLater with a hand-run queue, so the test decides when a posted notice lands, and
 * checks both the delay and the cancellation.
 */
#include "agent/store/ReceiveLater.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "agent/store/AgentSessionStore.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Update = AgentSessionStore::SessionUpdate;

TEST(ReceiveLater, DeliversOnALaterTurnWhileItsHandleLives) {
  testing::ManualMainQueue queue;
  Signal<const Update&> subject;
  std::vector<UUID> received;
  std::optional<LaterConnection> receiver =
      receiveLater<Update>(subject, queue, [&](const Update& update) { received.push_back(update.sessionId); });
  const UUID first, second;
  subject.emit({first, std::nullopt});
  EXPECT_THAT(received, IsEmpty());
  queue.runUntilIdle();
  EXPECT_THAT(received, ElementsAre(first));
  // This notice is already posted when the handle goes. The queued task then finds its weak
  // pointer expired and drops it, so second never arrives.
  subject.emit({second, std::nullopt});
  receiver.reset();
  queue.runUntilIdle();
  EXPECT_THAT(received, ElementsAre(first));
}

}  // namespace
}  // namespace vorlix
