#pragma once

// A session store in a data folder of its own, with a clock the test moves
// and a marks store of the same folder, for the tests of whole-chat
// operations. Every pending write is on disk before the folder goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "agent/model/AgentMessageMetaStore.h"
#include "agent/store/AgentSessionStore.h"
#include "agent/testing/SessionStoreFolder.h"
#include "base/testing/ManualMainQueue.h"

namespace vorlix::testing {

struct ChatStoreFixture : ::testing::Test {
  ManualMainQueue queue;
  SessionStoreFolder folder;
  Date now = SessionStoreFolder::now;
  AgentMessageMetaStore marks{folder.environment()};
  AgentSessionStore store{folder.environment(), [this] { return now; }};

  ChatStoreFixture() { store.messageMetaStore = &marks; }
  ~ChatStoreFixture() override {
    store.flushPendingWrites();
    store.waitForPendingWrites();
  }

  void advanceClock(std::chrono::seconds by) { now = Date::fromSecondsSince1970(now.secondsSince1970() + by.count()); }
  // The index entry of the chat, which must have one.
  const AgentSessionMeta& entry(const UUID& id) const {
    const auto& list = store.metas.get();
    const auto found = std::ranges::find(list, id, &AgentSessionMeta::id);
    if (found == list.end()) throw std::logic_error("the chat has no index entry");
    return *found;
  }
  bool isMarked(const UUID& messageId) const { return marks.metas.get().contains(messageId); }
};

}  // namespace vorlix::testing
