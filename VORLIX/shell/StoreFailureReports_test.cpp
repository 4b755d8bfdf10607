#include "shell/StoreFailureReports.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "base/StoreFailureReporter.h"
#include "base/testing/LogCapture.h"
#include "base/testing/ManualMainQueue.h"
#include "platform/testing/ScriptedInteraction.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct RecordedDiagnostics final : DiagnosticsLog {
  void record(DiagnosticEntry entry) override { entries.push_back(std::move(entry)); }
  std::vector<DiagnosticEntry> entries;
};

struct RecordedUplink final : ErrorUplink {
  bool isEnabled() const override { return enabled; }
  void add(Draft draft) override { drafts.push_back(std::move(draft)); }
  // Off at first, so a test has to turn uploading on.
  bool enabled = false;
  std::vector<Draft> drafts;
};

struct StoreFailureReportsTest : ::testing::Test {
  // The reporter belongs to the process, not to the fixture; without this it would stay installed
  // after the test ends.
  ~StoreFailureReportsTest() override { installStoreFailureReporter(nullptr); }

  // Installs what it makes, but the reporter holds it weakly: the caller must keep the returned
  // pointer for reports to be taken.
  std::shared_ptr<StoreFailureReports> make() {
    auto made = StoreFailureReports::make({.diagnostics = &diagnostics,
                                           .uplink = &uplink,
                                           .queue = &queue,
                                           .frontWindow = [this] { return front; },
                                           .interaction = &interaction,
                                           .now = [] { return Date::fromSecondsSince1970(100); }});
    StoreFailureReports::install(made);
    return made;
  }
  // The notes shown, as "window: message / informative".
  std::vector<std::string> notes() const {
    std::vector<std::string> shown;
    for (const auto& question : interaction.asked()) {
      EXPECT_EQ(question.kind, testing::ScriptedInteraction::Kind::inform);
      // With window 7 in front, a note reads "7: message / informative"; the number shows which
      // window it was attached to.
      shown.push_back(std::to_string(question.sheetOn->value) + ": " + question.message + " / " + question.informative);
    }
    return shown;
  }

  RecordedDiagnostics diagnostics;
  RecordedUplink uplink;
  testing::ManualMainQueue queue;
  testing::ScriptedInteraction interaction;
  std::optional<WindowId> front;
};

// Makes one report with the uplink off and one with it on, the second from another thread. Joining
// that thread before the log is read fixes the order of the lines.
TEST_F(StoreFailureReportsTest, EveryReportIsLoggedAndRecordedAndUploadedOnlyWhileReportsAreOn) {
  const auto reports = make();
  const AppError error{"POSIX", 28, "No space left on device", nullptr};
  std::vector<std::string> log;
  {
    const testing::LogCapture capture;
    reportStoreFailure("activity/history.json", "write", error);
    uplink.enabled = true;
    // From a store's own queue.
    std::thread([&] { reportStoreFailure("kanban", "decode", error); }).join();
    log = capture.lines();
  }
  EXPECT_THAT(log, ElementsAre("error (StoreFailure): activity/history.json write: POSIX error 28: No space left on device",
                               "error (StoreFailure): kanban decode: POSIX error 28: No space left on device"));
  ASSERT_EQ(diagnostics.entries.size(), 2U);
  EXPECT_EQ(diagnostics.entries[0].kind, "write");
  EXPECT_EQ(diagnostics.entries[0].fields.at("store"), DiagnosticFields::mapped_type("activity/history.json"));
  EXPECT_EQ(diagnostics.entries[0].message, "activity/history.json write: POSIX error 28: No space left on device");
  // Two entries were recorded but one draft was added: the report made while the uplink was off is
  // not sent later.
  ASSERT_EQ(uplink.drafts.size(), 1U);
  // The draft equals the second diagnostics entry, so both destinations got the same content.
  EXPECT_EQ(uplink.drafts[0].entry, diagnostics.entries[1]);
  queue.runUntilIdle();
  EXPECT_THAT(notes(), IsEmpty());
}

// Follows one note from its report through two attempts without a window to its showing, then adds
// a second copy of the same store and a copy of another store.
TEST_F(StoreFailureReportsTest, BytesKeptAsideAreToldOnceAStoreOnTheFrontWindowOnceThereIsOne) {
  const auto reports = make();
  reportStoreKeptAside("defaults.json", "/c/defaults.json.corrupt-2024-05-01T12-34-56Z");
  queue.runUntilIdle();
  EXPECT_THAT(notes(), IsEmpty());
  // Presenting without a front window must keep the note, or the attempt with window 7 below would
  // have nothing to show.
  reports->presentWaitingNotes();
  EXPECT_THAT(notes(), IsEmpty());

  front = WindowId{7};
  // Setting the front window tells the reports nothing; this call is what sends the waiting note
  // out.
  reports->presentWaitingNotes();
  queue.runUntilIdle();
  const std::string defaults_note =
      "7: VORLIX could not read its stored defaults.json. / What it held is kept in "
      "/c/defaults.json.corrupt-2024-05-01T12-34-56Z; VORLIX goes on without it.";
  EXPECT_THAT(notes(), ElementsAre(defaults_note));

  // The same label with another copy's name: the store has been told about, so no second note
  // follows.
  reportStoreKeptAside("defaults.json", "/c/defaults.json.corrupt-2024-05-01T12-34-57Z");
  std::thread([] { reportStoreKeptAside("projects", "/d/backups/projects-decode-failure-x.json"); }).join();
  queue.runUntilIdle();
  // The list holds what was shown since the test began, so the first note is still there. The
  // projects note needed no call to presentWaitingNotes, as a window was already in front when it
  // was handled.
  EXPECT_THAT(notes(), ElementsAre(defaults_note,
                                   "7: VORLIX could not read its stored projects. / What it held is kept in "
                                   "/d/backups/projects-decode-failure-x.json; VORLIX goes on without it."));
  // Telling the user once does not thin the diagnostics: all three reports are recorded.
  EXPECT_EQ(diagnostics.entries.size(), 3U);
}

TEST_F(StoreFailureReportsTest, ReportsAfterTheReportsAreGoneAreDropped) {
  auto reports = make();
  reportStoreKeptAside("projects", "/d/copy.json");
  // Dropped between the posting and the running of the note, so the queued task finds its weak
  // pointer expired and shows nothing.
  reports.reset();
  queue.runUntilIdle();
  reportStoreFailure("kanban", "decode", AppError{"JSONDecoder", 0, "bad", nullptr});
  // The first report was recorded at once, before the reset; the second met an expired reporter
  // and left no entry.
  EXPECT_EQ(diagnostics.entries.size(), 1U);
  EXPECT_THAT(notes(), IsEmpty());
}

}  // namespace
}  // namespace vorlix
