/*
 * Follows one registered change through undo, redo and undo again, watching both the value and the
 * lifetime of its target.
 */
#include "base/AppUndo.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using testing::ManualMainQueue;

struct RecentFolders {
  std::vector<std::string> folders;
};

// The owner lets go of its store; the registered steps keep it until they go.
TEST(AppUndo, TheStepsKeepTheirTargetAliveAndAlternateUnderOneName) {
  ManualMainQueue queue;
  UndoManager manager(queue);
  auto store = std::make_shared<RecentFolders>(RecentFolders{{"/b"}});
  // A weak pointer sees the store without keeping it alive, so it expires as soon as the last
  // registered step is gone.
  const std::weak_ptr<RecentFolders> watched = store;
  const std::vector<std::string> before{"/a"};
  const std::vector<std::string> after{"/b"};
  // The store already holds "/b": registering records the change but does not apply it.
  AppUndo::registerChange(
      manager, std::move(store), "Forget Folder", before, after,
      [](std::shared_ptr<RecentFolders>& target, const std::vector<std::string>& folders) {
        target->folders = folders;
      });
  ASSERT_FALSE(watched.expired());
  manager.undo();
  EXPECT_THAT(watched.lock()->folders, ElementsAre("/a"));
  EXPECT_EQ(manager.redoActionName(), "Forget Folder");
  manager.redo();
  EXPECT_THAT(watched.lock()->folders, ElementsAre("/b"));
  EXPECT_EQ(manager.undoActionName(), "Forget Folder");
  // Redoing used up the redo step and registered an undo step in its place.
  EXPECT_FALSE(manager.canRedo());
  manager.undo();
  ASSERT_FALSE(watched.expired());
  // The pending redo step holds the last references to the box, so clearing the steps frees the
  // store.
  manager.removeAllActions();
  EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace vorlix
