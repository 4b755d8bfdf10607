/*
 * Checks how adding and removing roots changes the two published lists and the defaults store.
 * Each test edits a sandbox whose home is "/home/u" and whose defaults live in a temporary folder,
 * then compares the lists with the stored value or looks for the defaults file. Both kinds of root
 * go through the same normalisation, but only persistent edits may reach the store.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent/safety/files/AgentSandbox.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct AgentSandboxRootsTest : ::testing::Test {
  // The body runs after the members are built, so the sandbox already exists when HOME is set; it
  // holds a pointer to the environment and sees the value on later calls.
  AgentSandboxRootsTest() { environment.variables["HOME"] = "/home/u"; }

  std::optional<DefaultsValue> stored() const { return defaults.object(AgentSandbox::persistentRootsKey); }
  bool defaultsFileExists() {
    // Flushed first, so that a missing file means nothing was set rather than a write still
    // pending.
    defaults.flush();
    return fs::exists(folder.path() / "defaults.json");
  }

  // The declaration order matters: defaults is built from folder and queue, and the sandbox from
  // defaults and environment, so each follows what it uses and is destroyed before it.
  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  Environment environment;
  Defaults defaults{folder.path(), queue};
  AgentSandbox sandbox{{.defaults = &defaults, .environment = &environment}};
};

TEST_F(AgentSandboxRootsTest, AnotherSpellingOfAPresentRootIsNotAdded) {
  ASSERT_TRUE(sandbox.addPersistentRoot("/home/u/work"));
  EXPECT_FALSE(sandbox.addPersistentRoot("~/work/"));
  // The "." drops out and "src/.." cancels, which leaves "/home/u/work" again.
  EXPECT_FALSE(sandbox.addPersistentRoot("/home/u/./src/../work"));
  // Letter case is kept, so "Work" and "work" are two roots.
  EXPECT_TRUE(sandbox.addPersistentRoot("/home/u/Work"));
  EXPECT_THAT(sandbox.persistentRoots.get(), ElementsAre("/home/u/work", "/home/u/Work"));
  EXPECT_EQ(stored(), DefaultsValue(DefaultsValue::Array{"/home/u/work", "/home/u/Work"}));
}

TEST_F(AgentSandboxRootsTest, AnEmptyPathIsNotAddedAndNothingIsSaved) {
  EXPECT_FALSE(sandbox.addPersistentRoot(""));
  EXPECT_FALSE(sandbox.addSessionRoot(""));
  EXPECT_THAT(sandbox.persistentRoots.get(), IsEmpty());
  EXPECT_THAT(sandbox.sessionRoots.get(), IsEmpty());
  EXPECT_FALSE(defaultsFileExists());
}

TEST_F(AgentSandboxRootsTest, AFolderCanBeASessionAndAPersistentRootOnceEach) {
  EXPECT_TRUE(sandbox.addSessionRoot("~/work"));
  EXPECT_TRUE(sandbox.addPersistentRoot("~/work"));
  // A duplicate is looked for in the one list being edited, so each list refuses only its own
  // second copy.
  EXPECT_FALSE(sandbox.addSessionRoot("/home/u/work"));
  EXPECT_FALSE(sandbox.addPersistentRoot("/home/u/work"));
  EXPECT_THAT(sandbox.sessionRoots.get(), ElementsAre("/home/u/work"));
  EXPECT_THAT(sandbox.persistentRoots.get(), ElementsAre("/home/u/work"));
}

TEST_F(AgentSandboxRootsTest, RemovingAPersistentRootSavesTheWholeListEvenWhenItWasAbsent) {
  ASSERT_TRUE(sandbox.addPersistentRoot("/a"));
  // Assigned, published and not saved.
  sandbox.persistentRoots.set({"/a", "/c"});
  EXPECT_EQ(stored(), DefaultsValue(DefaultsValue::Array{"/a"}));

  sandbox.removePersistentRoot("/b");
  EXPECT_EQ(stored(), DefaultsValue(DefaultsValue::Array{"/a", "/c"}));
  // From "/home/u" two steps up reach "/", so this spelling means "/a".
  sandbox.removePersistentRoot("~/../../a/");
  EXPECT_EQ(stored(), DefaultsValue(DefaultsValue::Array{"/c"}));
}

TEST_F(AgentSandboxRootsTest, SessionRootsNeverReachTheDefaults) {
  EXPECT_TRUE(sandbox.addSessionRoot("/s"));
  sandbox.removeSessionRoot("/s");
  sandbox.removeSessionRoot("/absent");
  EXPECT_THAT(sandbox.sessionRoots.get(), IsEmpty());
  EXPECT_FALSE(defaultsFileExists());
}

TEST_F(AgentSandboxRootsTest, ARemovalTakesEveryCopyAndKeepsTheOrderOfTheRest) {
  // Assigning skips the duplicate check of an add, which is how a list gets two copies here.
  sandbox.sessionRoots.set({"/a", "/b", "/a", "/c"});
  sandbox.persistentRoots.set({"/a", "/b", "/a"});
  sandbox.removeSessionRoot("/a");
  sandbox.removePersistentRoot("/a/");
  EXPECT_THAT(sandbox.sessionRoots.get(), ElementsAre("/b", "/c"));
  EXPECT_THAT(sandbox.persistentRoots.get(), ElementsAre("/b"));
  EXPECT_EQ(stored(), DefaultsValue(DefaultsValue::Array{"/b"}));
}

TEST_F(AgentSandboxRootsTest, EditsArePublished) {
  std::vector<std::vector<std::string>> seen;
  const Connection connection =
      sandbox.sessionRoots.changed.connect([&](const std::vector<std::string>& roots) { seen.push_back(roots); });
  ASSERT_TRUE(sandbox.addSessionRoot("/a"));
  ASSERT_FALSE(sandbox.addSessionRoot("/a"));
  sandbox.removeSessionRoot("/a");
  // Three calls give two entries, because the refused second add publishes nothing.
  EXPECT_THAT(seen, ElementsAre(ElementsAre("/a"), IsEmpty()));
}

}  // namespace
}  // namespace vorlix
