#pragma once

// A surface's search thread: it searches the terminal for the needle it is
// sent, in short steps under the renderer-state mutex so that the io and
// renderer threads are never held up for long, and reports through one
// callback, on its own thread, only what changed: the total, the selected
// match, the matches in the viewport, the end of the work, and its exit.
// Other threads reach it only through its mailbox and its two handles.

#include <pthread.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/loop/Async.h"
#include "platform/loop/Completion.h"
#include "platform/loop/EventLoop.h"
#include "surface/search/FlattenedHighlight.h"
#include "surface/search/Search.h"
#include "surface/search/SearchMessage.h"
#include "terminal/Terminal.h"
#include "termio/BlockingQueue.h"

namespace nimbrel::surface::search {

struct SearchEvent {
  enum class Tag : std::uint8_t { quit = 0, finished = 1, total_matches = 2, selected_match = 3, viewport_matches = 4 };
  struct Selected {
    std::uint64_t index;
    FlattenedHighlight highlight;
  };

  Tag tag;
  std::uint64_t total = 0;  // total_matches
  std::optional<Selected> selected = std::nullopt;  // selected_match
  const MatchList* viewport = nullptr;  // viewport_matches; never null for that tag

  static SearchEvent of(Tag tag) noexcept { return {.tag = tag}; }
};

// Called on the search thread; what it keeps of the event it copies.
using SearchCallback = void (*)(const SearchEvent& event, void* userdata) noexcept;

class SearchThread {
 public:
  struct Options {
    std::mutex& renderer_state;
    terminal::Terminal& terminal;
    SearchCallback callback = nullptr;
    void* userdata = nullptr;
  };

  // The message changing the needle: inline when shorter than 256 bytes,
  // otherwise a copy in memory of `allocator` that the message owns.
  // OutOfMemory.
  [[nodiscard]] static Result<SearchMessage> needleMessage(Allocator& allocator, std::string_view needle) noexcept;

  // The thread's state, before the thread: the mailbox, the loop and both
  // handles. The errors of the loop and the handles; OutOfMemory.
  [[nodiscard]] static Result<SearchThread*> init(Allocator& allocator, const Options& options) noexcept;
  // Frees the state of a thread that was joined, or never started.
  static void destroy(SearchThread* thread) noexcept;

  // Starts the thread: a 16 MiB stack, a 16 KiB guard. SystemResources or
  // Unexpected, as the system refuses.
  [[nodiscard]] Result<pthread_t> spawn() noexcept;

  // Queues `message`, waiting while 64 are queued, and wakes the thread.
  // The wakeup's error; the message is queued all the same.
  [[nodiscard]] Result<void> push(const SearchMessage& message) noexcept;
  // Asks the thread to end; its owner joins it then.
  [[nodiscard]] Result<void> stop() const noexcept { return stop_.notify(); }

  SearchThread(Allocator& allocator, const Options& options, platform::EventLoop loop, platform::Async wakeup,
               platform::Async stop) noexcept;
  SearchThread(const SearchThread&) = delete;
  SearchThread& operator=(const SearchThread&) = delete;

 private:
  static constexpr std::uint64_t refresh_ns = 24'000'000;

  static void* main(void* self) noexcept;
  void run() noexcept;
  [[nodiscard]] Result<void> loop() noexcept;
  void armRefresh() noexcept;
  // One pass of the work when a search runs.
  void report() noexcept;
  bool complete() const noexcept;
  void step() noexcept;

  void changeNeedle(std::string_view needle) noexcept;
  void endSearch() noexcept;
  void select(SelectDirection direction) noexcept;
  void feed(Search::Views views) noexcept;
  void send(const SearchEvent& event) noexcept;

  static platform::CallbackAction wakeupCallback(void* self, platform::EventLoop& loop,
                                                 platform::Completion& completion,
                                                 platform::OperationResult result) noexcept;
  static platform::CallbackAction stopCallback(void* self, platform::EventLoop& loop,
                                               platform::Completion& completion,
                                               platform::OperationResult result) noexcept;
  static platform::CallbackAction refreshCallback(void* self, platform::EventLoop& loop,
                                                  platform::Completion& completion,
                                                  platform::OperationResult result) noexcept;

  // What a report compares the selection with: its index and both ends.
  struct ReportedSelection {
    std::uint64_t index;
    HighlightChunk first;
    HighlightChunk last;
    std::uint16_t top_x;
    std::uint16_t bot_x;

    bool operator==(const ReportedSelection&) const = default;
  };

  Allocator& allocator_;
  Options options_;
  termio::BlockingQueue<SearchMessage> mailbox_;
  platform::EventLoop loop_;
  platform::Async wakeup_;
  platform::Async stop_;
  platform::Completion wakeup_wait_;
  platform::Completion stop_wait_;
  platform::Completion refresh_timer_;
  bool running_ = false;

  Search* search_ = nullptr;
  bool finished_reported_ = false;
  std::optional<std::uint64_t> last_total_;
  std::optional<ReportedSelection> last_selection_;
  MatchList viewport_matches_;
  // The viewport matches last sent, once a list was sent.
  MatchList last_viewport_;
  bool viewport_sent_ = false;
};

}  // namespace nimbrel::surface::search
