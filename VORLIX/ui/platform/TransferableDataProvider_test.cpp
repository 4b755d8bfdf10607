/*
 * Checks what a reader of the MIME data gets when its provider answers from another thread, has
 * nothing to give, or stays silent past the wait, and that a missing provider ends the process.
 * ThreadedProvider plays the other side: given a delay it answers from a new thread, without one
 * it parks the completion for the test to call later.
 */
#include "ui/platform/TransferableDataProvider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/testing/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using vorlix::ui::ItemProvider;
using vorlix::ui::TransferableDataProvider;

const QString text_type = QStringLiteral("text/plain");

// Answers each load from a thread of its own after `delay`, or keeps the
// completion and never answers.
class ThreadedProvider final : public ItemProvider {
 public:
  // An empty `delay` selects the silent mode, where `answer` goes unused; an empty `answer` with a
  // delay reports that there is no data.
  ThreadedProvider(std::optional<QByteArray> answer, std::optional<std::chrono::milliseconds> delay)
      : answer_(std::move(answer)), delay_(delay) {}
  ~ThreadedProvider() override {
    // Destroying a std::thread that is still joinable terminates the process.
    for (std::thread& thread : threads_) thread.join();
  }

  QStringList types() const override { return {text_type}; }
  void loadData(const QString& type, Completion done) override {
    requested_.push_back(type);
    if (!delay_) {
      kept_ = std::move(done);
      return;
    }
    // The answer and the delay are copied in, so the thread reads no member while it sleeps.
    threads_.emplace_back([done = std::move(done), answer = answer_, delay = *delay_] {
      std::this_thread::sleep_for(delay);
      done(answer);
    });
  }

  QStringList requested_;
  Completion kept_;

 private:
  std::optional<QByteArray> answer_;
  std::optional<std::chrono::milliseconds> delay_;
  std::vector<std::thread> threads_;
};

TEST(TransferableDataProvider, GivesWhatItsProviderLoadsOnAnotherThreadForTheAskedType) {
  const auto provider = std::make_shared<ThreadedProvider>(QByteArray("loaded"), 50ms);
  const TransferableDataProvider data(provider);
  EXPECT_EQ(data.formats(), QStringList{text_type});
  EXPECT_TRUE(data.hasFormat(text_type));
  EXPECT_EQ(data.data(text_type), QByteArray("loaded"));
  EXPECT_EQ(provider->requested_, QStringList{text_type});
}

TEST(TransferableDataProvider, GivesNoDataWhenTheProviderHasNone) {
  const TransferableDataProvider data(std::make_shared<ThreadedProvider>(std::nullopt, 0ms));
  vorlix::testing::LogCapture log;
  EXPECT_TRUE(data.data(text_type).isEmpty());
  // The empty log tells this case from a timeout, which also gives no data but logs a line.
  EXPECT_THAT(log.lines(), ElementsAre());
}

TEST(TransferableDataProvider, GivesUpOnAProviderThatNeverAnswersAfterThreeSecondsWithTheLine) {
  const auto provider = std::make_shared<ThreadedProvider>(std::nullopt, std::nullopt);
  const TransferableDataProvider data(provider);
  vorlix::testing::LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(data.data(text_type).isEmpty());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_THAT(log.lines(), ElementsAre("error (TransferableDataProvider): TransferableDataProvider: timed out "
                                       "loading pasteboard data for text/plain"));
  // Its answer may still come, after the reader gave up.
  ASSERT_TRUE(provider->kept_);
  // The parked completion shares ownership of the slot it fills, so calling it after the read
  // returned still writes to live memory.
  provider->kept_(QByteArray("late"));
}

TEST(TransferableDataProviderDeathTest, CannotBeMadeWithoutAnItemProvider) {
  // This style runs the test binary afresh for the child instead of carrying on from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        vorlix::testing::StandardErrorSink::install();
        TransferableDataProvider{nullptr};
      },
      "created without an item provider");
}

}  // namespace
