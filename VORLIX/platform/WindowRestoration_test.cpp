/*
 * Exercises saving and restoring against a fake window system, a queue advanced by hand and a
 * temporary folder. The usual path opens windows in a Desktop, saves through one
 * WindowRestoration, closes everything, restores through a second one and compares grouping() with
 * the original frames. Both objects use the Desktop's environment and so the same file, which
 * carries the state from one simulated launch to the next. Delayed saves wait for the test to
 * advance the queue, so they can be counted exactly.
 */
#include "platform/WindowRestoration.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/FakeWindowSystem.h"

namespace vorlix {
namespace {

using namespace std::chrono_literals;
using testing::FakePlatformWindow;

// Used both for the windows open() makes and for the class registered below; were they to differ,
// restoreTabs() would find no class and skip the tab.
constexpr std::string_view tab_class = "TestTab";

// A desktop whose tabs save their title and come back from it; a title of
// "broken" refuses to come back.
struct Desktop {
  // Members are initialized in this order, and `root` and `environment` build on the ones before
  // them. A restoration keeps references into the Desktop, so each test declares the Desktop first
  // and it is destroyed last.
  testing::TemporaryFolder tmp;
  std::filesystem::path root = tmp.path();
  Environment environment{.variables = {{"XDG_DATA_HOME", (root / "data").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = root / "tmp"};
  testing::ManualMainQueue queue;
  testing::FakeWindowSystem system;
  std::vector<std::unique_ptr<FakePlatformWindow>> windows;
  int saves = 0;
  nlohmann::json decodedApplication;

  std::unique_ptr<WindowRestoration> restoration(bool placesWindows = false) {
    auto made = std::make_unique<WindowRestoration>(WindowRestoration::Hooks
        {.encodeWindow = [](PlatformWindow& window, nlohmann::json& coder) { coder["title"] = window.title(); },
         .encodeApplication =
             [this](nlohmann::json& coder) {
               // Every save calls this hook once, even with no window open, so counting here
               // counts saves.
               ++saves;
               coder["quick"] = true;
             },
         .decodeApplication = [this](const nlohmann::json& coder) { decodedApplication = coder; }},
        placesWindows, environment, queue);
    made->registerClass(std::string(tab_class), [this](const nlohmann::json& coder) -> Expected<PlatformWindow*> {
      const std::string title = coder.at("title").get<std::string>();
      if (title == "broken") return std::unexpected(AppError{.domain = "Test", .code = 1, .message = "pane gone", .underlying = nullptr});
      // `windows` owns the new window; the restoration gets a bare pointer.
      return &open(title);
    });
    return made;
  }

  FakePlatformWindow& open(const std::string& title, Rect frame = {{0, 0}, {800, 600}}) {
    auto window = std::make_unique<FakePlatformWindow>();
    window->windowTitle = title;
    window->windowFrame = frame;
    window->restorable = true;
    window->windowIdentifier = std::string(tab_class);
    // The frames the tests choose fit this screen, so constraining them changes nothing: the
    // farthest reaches 900 + 600 = 1500 across and 300 + 400 = 700 up.
    window->onScreen = testing::fakeScreen({1920, 1080}, 30);
    system.add(*window);
    // Held through pointers, so the references given to the window system and the tests stay valid
    // as the vector grows.
    windows.push_back(std::move(window));
    return *windows.back();
  }

  // A frame of `count` tabs titled PREFIX0, PREFIX1, …, tab `selected` key.
  void openFrame(const std::string& prefix, std::size_t count, std::size_t selected) {
    FakePlatformWindow& first = open(prefix + "0");
    // Starting with the first tab covers a selection of 0, which the loop, beginning at 1, never
    // meets.
    FakePlatformWindow* key = &first;
    for (std::size_t tab = 1; tab < count; ++tab) {
      FakePlatformWindow& next = open(prefix + std::to_string(tab));
      // The newest window is last, so size() - 2 is the one opened just before it, and each tab
      // joins its predecessor.
      windows[windows.size() - 2]->addTabbedWindow(next, TabOrdering::above);
      if (tab == selected) key = &next;
    }
    // Done once the frame is complete, so that this tab is the one left selected.
    key->makeKey();
  }

  void closeAll() {
    for (const auto& window : windows) {
      window->close();
      // Taken out of the system before clear() destroys the window, since the system was given a
      // reference to it.
      system.remove(*window);
    }
    windows.clear();
  }

  // Each frame's tab titles, the selected one marked with "*".
  std::vector<std::vector<std::string>> grouping() const {
    // Walks the windows as encode() does: the first tab met lists its whole group and the others
    // are skipped. A window without a group counts as selected, so a lone c reads "c*".
    std::vector<std::vector<std::string>> frames;
    std::set<WindowId> seen;
    for (PlatformWindow* const window : system.windows()) {
      if (seen.contains(window->id())) continue;
      std::vector<std::string> titles;
      const TabGroup* const group = window->tabGroup();
      const std::vector<WindowId> ids = group ? group->windows() : std::vector{window->id()};
      for (const WindowId id : ids) {
        seen.insert(id);
        const bool selected = group ? group->selectedWindow() == id : true;
        titles.push_back(system.window(id)->title() + (selected ? "*" : ""));
      }
      frames.push_back(titles);
    }
    return frames;
  }
};

TEST(WindowRestoration, BringsBackEachFrameWithItsTabsOrderSelectionAndPlace) {
  Desktop desktop;
  FakePlatformWindow& a = desktop.open("a", {{100, 200}, {700, 500}});
  FakePlatformWindow& b = desktop.open("b");
  a.addTabbedWindow(b, TabOrdering::above);
  b.makeKey();
  desktop.open("c", {{900, 300}, {600, 400}});
  desktop.restoration()->flush();
  desktop.closeAll();

  // A new object restores here, so what comes back can only have come through the file.
  EXPECT_EQ(desktop.restoration()->restoreSavedWindows(), 2U);

  EXPECT_EQ(desktop.grouping(), (std::vector<std::vector<std::string>>{{"a", "b*"}, {"c*"}}));
  EXPECT_EQ(desktop.windows[0]->frame(), (Rect{{100, 200}, {700, 500}}));
  // Windows are remade in the file's order, a, b, c, so index 2 is c, the only tab of the second
  // frame.
  EXPECT_EQ(desktop.windows[2]->frame(), (Rect{{900, 300}, {600, 400}}));
  EXPECT_EQ(desktop.decodedApplication, (nlohmann::json{{"quick", true}}));
}

TEST(WindowRestoration, FileIsPrivateAndWritesOnlyRestorableWindows) {
  Desktop desktop;
  desktop.open("kept");
  desktop.open("quick").restorable = false;
  const std::unique_ptr<WindowRestoration> restoration = desktop.restoration();
  restoration->flush();

  struct stat status{};
  ASSERT_EQ(::stat(restoration->url().c_str(), &status), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(status.st_mode & 0777, 0600U);
  const nlohmann::json saved = nlohmann::json::parse(*testing::readFile(restoration->url()));
  ASSERT_EQ(saved.at("windows").size(), 1U);
  EXPECT_EQ(saved.at("windows")[0].at("tabs"),
            (nlohmann::json::array({{{"identifier", tab_class}, {"coder", {{"title", "kept"}}}}})));
}

TEST(WindowRestoration, BurstOfInvalidationsSavesOnceASecondAfterTheFirst) {
  Desktop desktop;
  desktop.open("a");
  const std::unique_ptr<WindowRestoration> restoration = desktop.restoration();
  // Ten changes 90 ms apart take 900 ms, so the save set by the first is still 100 ms away. Had
  // each change restarted the delay, the last one, at 810 ms, would have put it off to 1810 ms and
  // the count after the next advance would still be 0.
  for (int change = 0; change < 10; ++change) {
    restoration->invalidateRestorableState();
    desktop.queue.advance(90ms);
  }
  EXPECT_EQ(desktop.saves, 0);
  desktop.queue.advance(100ms);
  EXPECT_EQ(desktop.saves, 1);
  // Long enough for a second save to show, had the later changes scheduled one.
  desktop.queue.advance(5s);
  EXPECT_EQ(desktop.saves, 1);
}

TEST(WindowRestoration, FlushSavesAtOnceInPlaceOfTheWaitingSave) {
  Desktop desktop;
  const std::unique_ptr<WindowRestoration> restoration = desktop.restoration();
  restoration->invalidateRestorableState();
  restoration->flush();
  // Runs well past saveDelay, so a waiting save that flush() had failed to cancel would raise the
  // count to 2.
  desktop.queue.advance(5s);
  EXPECT_EQ(desktop.saves, 1);
}

TEST(WindowRestoration, AfterTheLastSaveClosingWindowsSavesNothing) {
  Desktop desktop;
  desktop.open("kept");
  const std::unique_ptr<WindowRestoration> restoration = desktop.restoration();
  restoration->finish();
  // Closing after finish() stands for the application ending: neither the change reported next nor
  // the second finish() may write the now empty desktop over the saved window.
  desktop.closeAll();
  restoration->invalidateRestorableState();
  restoration->finish();
  desktop.queue.advance(5s);
  EXPECT_EQ(desktop.saves, 1);
  const nlohmann::json saved = nlohmann::json::parse(*testing::readFile(restoration->url()));
  EXPECT_EQ(saved.at("windows").size(), 1U);
}

TEST(WindowRestoration, FileCutInTheMiddleIsBackedUpAndGivesNoWindow) {
  Desktop desktop;
  desktop.open("a");
  const std::unique_ptr<WindowRestoration> restoration = desktop.restoration();
  restoration->flush();
  desktop.closeAll();
  const std::string whole = *testing::readFile(restoration->url());
  // The document is one object closed by its last brace, so any shorter piece of it fails to
  // parse.
  const std::string cut = whole.substr(0, whole.size() / 2);
  testing::writeFile(restoration->url(), cut);

  EXPECT_EQ(restoration->restoreSavedWindows(), 0U);

  EXPECT_TRUE(desktop.system.windows().empty());
  std::vector<std::string> backups;
  for (const auto& entry : std::filesystem::directory_iterator(restoration->url().parent_path() / "backups"))
    backups.push_back(*testing::readFile(entry.path()));
  // Exactly one backup, holding the damaged bytes as they were read.
  EXPECT_EQ(backups, std::vector{cut});
}

TEST(WindowRestoration, TabWhoseRestoreFailsLeavesItsSiblings) {
  Desktop desktop;
  FakePlatformWindow& a = desktop.open("a");
  FakePlatformWindow& broken = desktop.open("broken");
  FakePlatformWindow& c = desktop.open("c");
  a.addTabbedWindow(broken, TabOrdering::above);
  broken.addTabbedWindow(c, TabOrdering::above);
  // The selected tab sits behind the broken one, so its index has to move from 2 in the file to 1
  // among the pages made.
  c.makeKey();
  desktop.restoration()->flush();
  desktop.closeAll();

  EXPECT_EQ(desktop.restoration()->restoreSavedWindows(), 1U);

  EXPECT_EQ(desktop.grouping(), (std::vector<std::vector<std::string>>{{"a", "c*"}}));
}

TEST(WindowRestoration, WhereTheSystemPlacesWindowsOnlyTheSizeIsKept) {
  Desktop desktop;
  desktop.open("a", {{100, 200}, {700, 500}});
  // Saved with the frame, then restored by an object told that the system places windows, to show
  // that the saved origin is ignored.
  desktop.restoration(false)->flush();
  desktop.closeAll();
  const std::unique_ptr<WindowRestoration> placed = desktop.restoration(true);
  placed->restoreSavedWindows();
  // The origin is the {0, 0} that open() gave the remade window; the size is the saved one.
  EXPECT_EQ(desktop.windows[0]->frame(), (Rect{{0, 0}, {700, 500}}));

  placed->flush();
  const nlohmann::json saved = nlohmann::json::parse(*testing::readFile(placed->url()));
  EXPECT_TRUE(saved.at("windows")[0].at("frame").is_null());
}

// Titles PREFIX<from> … PREFIX<to - 1>, the one at `selected` marked.
std::vector<std::string> titles(const std::string& prefix, std::size_t from, std::size_t to, std::size_t selected) {
  std::vector<std::string> made;
  // `selected` counts in the same numbers as the titles, not from `from`: titles("b", 4, 10, 7)
  // marks b7. Outside the range it marks nothing.
  for (std::size_t tab = from; tab < to; ++tab) {
    made.push_back(prefix + std::to_string(tab) + (tab == selected ? "*" : ""));
  }
  return made;
}

TEST(WindowRestoration, ALaunchBringsBackAtMostTheCapAndEverySaveKeepsTheRestForALaterOne) {
  constexpr std::size_t cap = WindowRestoration::restoredAtOnce;
  Desktop desktop;
  // With a cap of 20, a has 16 tabs and leaves room for 4 of b's 10; b's other 6 and both of c are
  // held back.
  desktop.openFrame("a", cap - 4, 0);
  desktop.openFrame("b", 10, 7);
  desktop.openFrame("c", 2, 1);
  desktop.restoration()->flush();
  desktop.closeAll();

  // The cap cuts b after its fourth tab; its selected tab is held back.
  std::unique_ptr<WindowRestoration> first = desktop.restoration();
  EXPECT_EQ(first->restoreSavedWindows(), 2U);
  // b's saved selection, 7, went with the held part, so the restored part falls back to b0.
  EXPECT_EQ(desktop.grouping(), (std::vector{titles("a", 0, cap - 4, 0), titles("b", 0, 4, 0)}));
  ASSERT_EQ(first->heldBack().size(), 2U);

  // Saves while the held-back tabs are away keep them after the open windows.
  desktop.windows.front()->setTitle("a0 renamed");
  first->flush();
  const nlohmann::json saved = nlohmann::json::parse(*testing::readFile(first->url()));
  // In order: a, the open part of b, the held part of b, and c.
  ASSERT_EQ(saved.at("windows").size(), 4U);
  EXPECT_EQ(saved.at("windows")[0].at("tabs")[0].at("coder").at("title"), "a0 renamed");
  // Tab 7 of b is tab 7 - 4 = 3 of the held part, which starts at b4.
  EXPECT_EQ(saved.at("windows")[2].at("selected"), 3);
  EXPECT_EQ(saved.at("windows")[2].at("tabs").size(), 6U);

  // With the first frame closed, the next launch brings the rest back.
  for (std::size_t tab = 0; tab < cap - 4; ++tab) {
    // The first 16 windows are a's tabs, since restoring remade them in the file's order.
    desktop.windows[tab]->close();
    desktop.system.remove(*desktop.windows[tab]);
  }
  desktop.windows.erase(desktop.windows.begin(), desktop.windows.begin() + static_cast<std::ptrdiff_t>(cap - 4));
  first->flush();
  desktop.closeAll();
  const std::unique_ptr<WindowRestoration> second = desktop.restoration();
  // Now 4 + 6 + 2 = 12 tabs fit under the cap. The two parts of b were saved as separate entries
  // and come back as separate frames, which makes three.
  EXPECT_EQ(second->restoreSavedWindows(), 3U);
  EXPECT_EQ(desktop.grouping(), (std::vector{titles("b", 0, 4, 0), titles("b", 4, 10, 7), titles("c", 0, 2, 1)}));
  EXPECT_TRUE(second->heldBack().empty());
}

}  // namespace
}  // namespace vorlix
