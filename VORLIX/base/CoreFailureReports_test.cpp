/*
 * Exercises the single handler slot for failure reports: empty, filled, filled with the
 * application's own recorder, and replaced while other threads report. The fixture installs a
 * recording log and uplink, so that what the application's handler passes on can be read back. The
 * slot and both installations are shared by the whole process, so the fixture clears them after
 * each test.
 */
#include "base/CoreFailureReports.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/DiagnosticsLog.h"
#include "base/UserCharacters.h"
#include "base/testing/RecordedDiagnostics.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Report = CoreFailureReports::Report;

struct CoreFailureReportsTest : ::testing::Test {
  CoreFailureReportsTest() {
    DiagnosticsLog::install(&diagnostics);
    ErrorUplink::install(&uplink);
  }
  ~CoreFailureReportsTest() override {
    // The handler goes first: it may refer to locals of the finished test, or lead to the two
    // recorders, which are destroyed after this body.
    CoreFailureReports::setHandler(nullptr);
    DiagnosticsLog::install(nullptr);
    ErrorUplink::install(nullptr);
  }

  testing::RecordedDiagnostics diagnostics;
  testing::RecordedUplink uplink;
};

// Two calls with the same arguments compare equal, which lets a handler check a whole report at
// once.
Report cloudReport(std::string area, std::string message = "push failed") {
  return {.area = std::move(area),
          .kind = "cloud_workspace_http",
          .message = std::move(message),
          .fields = {{"operation", std::string("push")}, {"status", std::int64_t{502}}},
          .coalesceOn = "cloud|push"};
}

TEST_F(CoreFailureReportsTest, ReportsWithoutAHandlerAreDroppedAndOneHandlerIsCalledOnceOnTheReportingThread) {
  CoreFailureReports::report(cloudReport("remote"));
  std::vector<std::thread::id> called_on;
  CoreFailureReports::setHandler([&](const Report& report) {
    EXPECT_EQ(report, cloudReport("remote"));
    called_on.push_back(std::this_thread::get_id());
  });
  std::thread::id reporter;
  std::thread([&] {
    reporter = std::this_thread::get_id();
    CoreFailureReports::report(cloudReport("remote"));
    CoreFailureReports::report(std::nullopt);
  }).join();
  // The join puts the handler's write before this read, so the vector needs no lock. One entry
  // also shows that the empty report made on the same thread called nothing.
  EXPECT_THAT(called_on, ElementsAre(reporter));
  CoreFailureReports::setHandler(nullptr);
  CoreFailureReports::report(cloudReport("remote"));
  EXPECT_EQ(called_on.size(), 1U);
}

TEST_F(CoreFailureReportsTest, TheApplicationsHandlerRecordsTheReportAndUploadsItOnlyWhileReportsAreOn) {
  CoreFailureReports::setHandler(ErrorUplink::recordCoreFailure);
  // Each "é" is a letter and a combining mark: one character of two code points.
  std::string long_message;
  for (int i = 0; i < 5000; ++i) long_message += "e\xcc\x81";
  // Sent while uploads are still off, so it reaches the log but not the uplink: two entries and
  // one draft are expected below.
  CoreFailureReports::report(cloudReport("agent_tool", long_message));
  uplink.enabled = true;
  // An area of no known name is recorded as the app's, and the missing key as an empty string.
  Report plain = cloudReport("bogus");
  plain.coalesceOn.reset();
  CoreFailureReports::report(plain);

  ASSERT_EQ(diagnostics.entries.size(), 2U);
  const DiagnosticEntry& tool = diagnostics.entries[0];
  EXPECT_EQ(tool.area, DiagnosticArea::agentTool);
  EXPECT_EQ(tool.kind, "cloud_workspace_http");
  EXPECT_EQ(userCharacters(tool.message).size(), 4000U);
  // Each character takes three bytes, so the 4000 kept of 5000 are the first 12000 bytes of 15000.
  EXPECT_EQ(tool.message, long_message.substr(0, 3 * 4000));
  EXPECT_EQ(tool.fields, (DiagnosticFields{{"operation", std::string("push")}, {"status", std::int64_t{502}}}));
  EXPECT_EQ(tool.coalesceOn, "cloud|push");
  EXPECT_EQ(diagnostics.entries[1].area, DiagnosticArea::app);
  EXPECT_EQ(diagnostics.entries[1].message, "push failed");
  EXPECT_EQ(diagnostics.entries[1].coalesceOn, "");
  ASSERT_EQ(uplink.drafts.size(), 1U);
  EXPECT_EQ(uplink.drafts[0].entry, diagnostics.entries[1]);
}

TEST_F(CoreFailureReportsTest, AreasAreKnownByName) {
  for (const std::string_view name : diagnosticAreaNames) EXPECT_EQ(diagnosticAreaName(diagnosticAreaNamed(name)), name);
  EXPECT_EQ(diagnosticAreaNamed("metrickit"), DiagnosticArea::metrickit);
  // Names match by exact case, and whatever is not known falls back to the app area.
  EXPECT_EQ(diagnosticAreaNamed("Agent"), DiagnosticArea::app);
  EXPECT_EQ(diagnosticAreaNamed(""), DiagnosticArea::app);
}

TEST_F(CoreFailureReportsTest, ReportsFromManyThreadsWhileTheHandlerIsReplacedEachReachOneHandler) {
  constexpr int threads = 8;
  constexpr int reports_each = 500;
  // Atomic, because handlers run outside the slot's lock and several reporters can be in the same
  // one at once.
  std::atomic<int> first{0};
  std::atomic<int> second{0};
  CoreFailureReports::setHandler([&](const Report&) { ++first; });
  std::atomic<bool> go{false};
  std::vector<std::thread> reporters;
  for (int i = 0; i < threads; ++i) {
    reporters.emplace_back([&] {
      while (!go) std::this_thread::yield();
      for (int n = 0; n < reports_each; ++n) CoreFailureReports::report(cloudReport("remote"));
    });
  }
  // Holds the reporters back until all are started, so that their reports overlap the replacements
  // below.
  go = true;
  for (int swap = 0; swap < 200; ++swap) {
    if (swap % 2 == 0) {
      CoreFailureReports::setHandler([&](const Report&) { ++second; });
    } else {
      CoreFailureReports::setHandler([&](const Report&) { ++first; });
    }
  }
  // Reports that take this handler land in the diagnostics recorder, which is why its entries are
  // part of the sum: 8 threads of 500 reports make 4000.
  CoreFailureReports::setHandler(ErrorUplink::recordCoreFailure);
  // A reporter may still be inside a replaced handler that refers to the counters, so the threads
  // must end before the counts are read and the locals go.
  for (std::thread& reporter : reporters) reporter.join();
  EXPECT_EQ(first + second + static_cast<int>(diagnostics.entries.size()), threads * reports_each);
  EXPECT_THAT(uplink.drafts, IsEmpty());
}

}  // namespace
}  // namespace vorlix
