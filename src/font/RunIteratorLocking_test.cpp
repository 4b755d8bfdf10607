#include "font/RunIterator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/FontFixtures.h"

namespace nimbrel::font {
namespace {

using terminal::Cell;
using namespace std::chrono_literals;

// How a writer that came for the grid's lock ended up.
enum class Writer { wrote, waiting };

// A thread's scheduler state letter from /proc: 'S' while it sleeps.
char threadState(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto after_name = line.rfind(')');
  return after_name == std::string::npos || after_name + 2 >= line.size() ? '?' : line[after_name + 2];
}

// Writers sent for the grid's lock, one at a time: each is sent and
// watched until it has either written or is asleep waiting for the lock.
class Writers {
 public:
  explicit Writers(GridLock& lock) : lock_(lock) {}
  ~Writers() {
    for (std::thread& writer : threads_) writer.join();
  }

  Writer send() noexcept {
    std::atomic<pid_t> tid = 0;
    ++pending_;
    threads_.emplace_back([this, &tid] {
      tid = gettid();
      lock_.lock();
      --pending_;
      lock_.unlock();
    });
    while (tid == 0) std::this_thread::yield();
    const pid_t id = tid;
    // Between publishing its id and taking the lock the writer does not
    // sleep, so asleep before writing means waiting for the lock.
    while (true) {
      if (pending_ == 0) return Writer::wrote;
      if (threadState(id) == 'S') return Writer::waiting;
      std::this_thread::yield();
    }
  }
  // Returns once every writer sent has written.
  void settle() const noexcept {
    while (pending_ != 0) std::this_thread::yield();
  }

 private:
  GridLock& lock_;
  std::atomic<int> pending_ = 0;
  std::vector<std::thread> threads_;
};

// Passes allocations to the heap; while armed, each allocation first sends
// a writer (after the earlier ones have written, when `settled`), so that
// the caller goes on with a writer queued if anyone holds the lock then.
class WriterSendingAllocator : public Allocator {
 public:
  WriterSendingAllocator(Writers& writers, bool settled) : writers_(writers), settled_(settled) {}

  void* allocate(std::size_t size, std::size_t alignment) noexcept override {
    if (armed) {
      if (settled_) writers_.settle();
      sent.push_back(writers_.send());
    }
    return heapAllocator().allocate(size, alignment);
  }
  bool resize(void* block, std::size_t old_size, std::size_t new_size, std::size_t alignment) noexcept override {
    return heapAllocator().resize(block, old_size, new_size, alignment);
  }
  void free(void* block, std::size_t size, std::size_t alignment) noexcept override {
    heapAllocator().free(block, size, alignment);
  }

  bool armed = false;
  std::vector<Writer> sent;

 private:
  Writers& writers_;
  bool settled_;
};

// The fixture face lacks U+0301, so "A" + U+0301 makes the iterator look
// through every candidate face, reading faces between lookups.
class RunIteratorLockingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Collection collection(heapAllocator(), Collection::LoadOptions{.size = {.points = 10, .xdpi = 72, .ydpi = 72}});
    for (std::string path : {testing::fixtureFont("plain"), std::string(testing::dejavu_sans)}) {
      auto font = platform::fonts::Font::open(*system_, path, 0, 12);
      ASSERT_TRUE(font);
      ASSERT_TRUE(collection.addDeferred(DeferredFace{.font = std::move(*font), .variations = {}}, {}));
    }
    ASSERT_TRUE(grid_.init(heapAllocator(), std::move(collection), {}, Metrics{}));
    writers_.emplace(grid_.lock());
    lookups_.emplace(*writers_, false);
    shaping_.emplace(*writers_, true);
    auto shaper = Shaper::init(*shaping_, {});
    ASSERT_TRUE(shaper);
    shaper_.emplace(std::move(*shaper));
    // Full, so that the iterator's first lookup grows the cache.
    for (char32_t codepoint = 0xE000; grid_.codepoints().available() > 0; ++codepoint) {
      ASSERT_TRUE(grid_.getIndex(heapAllocator(), codepoint, Style::regular, std::nullopt));
    }
    for (char32_t codepoint : U"xA\u0301x") {
      if (codepoint == 0) break;
      if (codepoint == 0x0301) {
        row_.cells.items().back().setContentTag(Cell::ContentTag::codepoint_grapheme);
        row_.graphemes.items().back() = {std::uint32_t(row_.codepoints.size()), 1};
        ASSERT_TRUE(row_.codepoints.append(heapAllocator(), codepoint));
        continue;
      }
      Cell cell;
      cell.setCodepoint(codepoint);
      ASSERT_TRUE(row_.cells.append(heapAllocator(), cell));
      ASSERT_TRUE(row_.styles.append(heapAllocator(), terminal::Style{}));
      ASSERT_TRUE(row_.graphemes.append(heapAllocator(), {}));
    }
  }
  void TearDown() override {
    row_.release(heapAllocator());
    shaper_.reset();
    shaping_.reset();
    grid_.deinit(heapAllocator());
    lookups_.reset();
    writers_.reset();
  }

  std::unique_ptr<platform::fonts::FontSystem> system_ = testing::makeFontSystem();
  SharedGrid grid_;
  std::optional<Writers> writers_;
  std::optional<WriterSendingAllocator> lookups_;
  std::optional<WriterSendingAllocator> shaping_;
  std::optional<Shaper> shaper_;
  RunIterator::Row row_;
};

// The grid's lock lets no reader in past a waiting writer and is not
// recursive, so an iterator still reading faces when it looks a code point
// up, or while it hands code points to the shaper, would wait for ever
// behind a writer that came in between.
TEST_F(RunIteratorLockingTest, HoldsNoReadLockAcrossLookupsOrShaping) {
  lookups_->armed = true;
  shaping_->armed = true;
  auto walked = std::async(std::launch::async, [&] {
    std::vector<std::uint16_t> runs;
    RunIterator iterator(*lookups_, grid_, *shaper_, row_, std::nullopt);
    while (true) {
      auto run = iterator.next();
      if (!run || !*run) return runs;
      runs.push_back((*run)->cells);
    }
  });
  if (walked.wait_for(20s) != std::future_status::ready) {
    // The iterator and a writer wait for each other: nothing can end them.
    std::fputs("the run iterator deadlocked on the grid's lock\n", stderr);
    std::abort();
  }
  EXPECT_EQ(walked.get(), (std::vector<std::uint16_t>{1, 1, 1}));
  lookups_->armed = false;
  shaping_->armed = false;
  // A lookup grows the cache under the write lock, so its writer waited;
  // shaping happens with no lock held, so its writers got in at once.
  ASSERT_FALSE(lookups_->sent.empty());
  EXPECT_EQ(lookups_->sent.front(), Writer::waiting);
  ASSERT_FALSE(shaping_->sent.empty());
  for (Writer writer : shaping_->sent) EXPECT_EQ(writer, Writer::wrote);
}

}  // namespace
}  // namespace nimbrel::font
