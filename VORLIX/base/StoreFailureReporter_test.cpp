/*
 * Fills, replaces and empties the process-wide reporter slot and compares what arrives with what
 * was reported. The callbacks copy their string views into strings, because the views need not
 * outlive the call. The order of holding, installing and reporting decides each outcome, since the
 * slot's state carries over from one step to the next. The last test sets eight reporting threads
 * against a stream of replacements and compares counts instead of texts.
 */
#include "base/StoreFailureReporter.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct StoreFailureReporterTest : ::testing::Test {
  // The reporters capture test locals by reference, so none may stay installed after a test
  // returns, even when an assertion ended it early.
  ~StoreFailureReporterTest() override { installStoreFailureReporter(nullptr); }
};

TEST_F(StoreFailureReporterTest, AReportReachesTheInstalledReporterWithTheErrorsFullDescription) {
  const AppError cause{"POSIX", 2, "cannot write x: No such file or directory", nullptr};
  const AppError error{"JSONFileStore", 1, "save failed", std::make_shared<const AppError>(cause)};
  // Neither a reporter nor holding is in place yet, so this report must be missing from the list
  // below.
  reportStoreFailure("dropped", "write", error);
  std::vector<std::string> reports;
  installStoreFailureReporter([&](std::string_view label, std::string_view operation, std::string_view detail) {
    reports.push_back(std::string(label) + " " + std::string(operation) + " " + std::string(detail));
  });
  reportStoreFailure("activity/history.json", "write", error);
  installStoreFailureReporter(nullptr);
  reportStoreFailure("dropped", "write", error);
  EXPECT_THAT(reports, ElementsAre("activity/history.json write JSONFileStore error 1: save failed (caused by POSIX "
                                   "error 2: cannot write x: No such file or directory)"));
}

TEST_F(StoreFailureReporterTest, HeldReportsReachTheFirstReporterInstalledAndOnlyThatOne) {
  const AppError error{"JSONDecoder", 0, "unexpected end", nullptr};
  holdStoreFailureReports();
  reportStoreFailure("kanban", "decode", error);
  reportStoreKeptAside("defaults.json", "/c/vorlix/defaults.json.corrupt-2024-05-01T12-34-56Z");
  // Two reports are held already, so these 64 make 66: the first 62 of them still fit and the last
  // 2 are dropped.
  for (std::size_t more = 0; more < heldStoreFailureReports; ++more) reportStoreFailure("flood", "write", error);
  std::vector<std::string> first;
  installStoreFailureReporter([&](std::string_view label, std::string_view operation, std::string_view detail) {
    first.push_back(std::string(label) + " " + std::string(operation) + " " + std::string(detail));
  });
  ASSERT_EQ(first.size(), heldStoreFailureReports);
  EXPECT_EQ(first[0], "kanban decode JSONDecoder error 0: unexpected end");
  EXPECT_EQ(first[1], "defaults.json kept aside /c/vorlix/defaults.json.corrupt-2024-05-01T12-34-56Z");
  std::vector<std::string> second;
  installStoreFailureReporter([&](std::string_view label, std::string_view, std::string_view) {
    second.emplace_back(label);
  });
  // The held reports were handed to the first reporter, so nothing is left to replay here.
  EXPECT_THAT(second, IsEmpty());
  // Holding ends with the first reporter: once it is gone, reports drop again.
  installStoreFailureReporter(nullptr);
  reportStoreFailure("dropped", "write", error);
  installStoreFailureReporter([&](std::string_view label, std::string_view, std::string_view) {
    second.emplace_back(label);
  });
  EXPECT_THAT(second, IsEmpty());
}

TEST_F(StoreFailureReporterTest, AReporterReplacedWhileOthersReportIsNeverCalledOnceReleased) {
  constexpr int replacements = 10'000;
  constexpr int reporting_threads = 8;
  // One flag per reporter, set when the last copy of that reporter goes.
  std::vector<std::atomic<bool>> released(replacements + 1);
  std::atomic<long> calls{0};
  std::atomic<long> calls_to_released{0};
  struct ReleaseMark {
    std::atomic<bool>& released;
    ~ReleaseMark() { released = true; }
  };
  // All copies of one reporter share a single ReleaseMark, so its flag turns true when the last
  // copy goes, whether that copy was in the slot or with a reporting thread.
  const auto reporter = [&](int number) -> StoreFailureReporter {
    std::atomic<bool>* const flag = &released[static_cast<std::size_t>(number)];
    // The flag outlives the reporter, so reading it is sound even after.
    return [mark = std::make_shared<ReleaseMark>(*flag), flag, &calls, &calls_to_released](
               std::string_view, std::string_view, std::string_view) {
      // Read before and after counting, to catch a release ahead of the call as well as one during
      // it.
      if (*flag) ++calls_to_released;
      ++calls;
      if (*flag) ++calls_to_released;
    };
  };
  // Installed before any thread starts and then replaced without a gap, so no report finds the
  // slot empty and calls must equal reports.
  installStoreFailureReporter(reporter(0));

  std::atomic<bool> replacing{true};
  std::atomic<long> reports{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < reporting_threads; ++i) {
    threads.emplace_back([&] {
      const AppError error{"Test", 1, "failure", nullptr};
      // The body runs before the condition is tested, so each thread reports at least once even if
      // every replacement is already over; hence the minimum of 8 below.
      do {
        reportStoreFailure("label", "write", error);
        ++reports;
      } while (replacing);
    });
  }
  for (int number = 1; number <= replacements; ++number) installStoreFailureReporter(reporter(number));
  replacing = false;
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(calls_to_released.load(), 0);
  EXPECT_EQ(calls.load(), reports.load());
  EXPECT_GE(reports.load(), reporting_threads);
  // Reporter 10,000 sits in the slot until here; removing it lets the loop expect all 10,001 flags
  // to be set.
  installStoreFailureReporter(nullptr);
  std::vector<int> unreleased;
  for (int number = 0; number <= replacements; ++number) {
    if (!released[static_cast<std::size_t>(number)]) unreleased.push_back(number);
  }
  EXPECT_THAT(unreleased, IsEmpty()) << "every replaced reporter is released";
}

}  // namespace
}  // namespace vorlix
