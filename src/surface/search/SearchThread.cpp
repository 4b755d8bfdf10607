/*
 * Runs a terminal search on its own thread, as an event loop that alternates short steps of work
 * with messages from the mailbox. push queues a message and notifies wakeup_; wakeupCallback then
 * empties the mailbox on the search thread and there starts, ends or moves within search_. loop
 * reports changes, ticks the screens and polls for events, or blocks when nothing is left to do,
 * while a timer feeds the search from the terminal. The renderer-state mutex is held while the
 * search is given the terminal, and released before the callback runs.
 */
#include "surface/search/SearchThread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/log/Log.h"
#include "surface/search/CaselessFind.h"
#include "terminal/Point.h"
#include "termio/ThreadSpawn.h"

namespace nimbrel::surface::search {

using platform::CallbackAction;
using platform::RunMode;

namespace {

// Below the io and renderer threads: a nice value of 10 for this thread
// alone, or the one it inherited when that is higher, so that the search
// never runs ahead of them. Raising it needs no privilege; a system that
// refuses is logged.
void lowerPriority() noexcept {
  constexpr int utility_nice = 10;
  // getpriority may return -1 as a real nice value, so only errno tells a failure. An inherited 12
  // is kept, while 0 goes on to be raised to 10.
  errno = 0;
  if (const int inherited = getpriority(PRIO_PROCESS, id_t(gettid())); errno == 0 && inherited >= utility_nice) return;
  if (setpriority(PRIO_PROCESS, id_t(gettid()), utility_nice) == 0) return;
  if (errno == EPERM || errno == EACCES) {
    log(Level::warning, search_thread_scope, "error setting QoS class err={}", Error::ThreadIncompatible);
    return;
  }
  log(Level::error, search_thread_scope, "unexpected pthread_set_qos_class_self_np error");
  std::abort();
}

}  // namespace

SearchThread::SearchThread(Allocator& allocator, const Options& options, platform::EventLoop loop,
                           platform::Async wakeup, platform::Async stop) noexcept
    : allocator_(allocator),
      options_(options),
      loop_(std::move(loop)),
      wakeup_(std::move(wakeup)),
      stop_(std::move(stop)),
      viewport_matches_(allocator),
      last_viewport_(allocator) {}

Result<SearchMessage> SearchThread::needleMessage(Allocator& allocator, std::string_view needle) noexcept {
  SearchMessage message;
  // A short needle fills only part of the inline bytes; zeroing first leaves no byte unset when
  // the message is copied whole into the mailbox.
  std::memset(&message, 0, sizeof message);
  message.tag = SearchMessage::Tag::change_needle;
  NeedleData& data = message.payload.change_needle;
  // The length has to fit in one byte: 255 does, while 256 would wrap to 0 and so takes the
  // allocated form.
  if (needle.size() < 256) {
    data.kind = NeedleData::Kind::small;
    std::ranges::copy(needle, data.small.bytes.begin());
    data.small.length = std::uint8_t(needle.size());
    return message;
  }
  const std::span<char> copy = TRY(allocator.allocArray<char>(needle.size()));
  std::ranges::copy(needle, copy.begin());
  data.kind = NeedleData::Kind::alloc;
  // dispose is given nothing but the message, so the allocator travels in it and must outlive it.
  data.slice = {copy.data(), copy.size(), &allocator};
  return message;
}

// A step that fails returns at once, and the destructors of the locals close what the earlier
// steps opened.
Result<SearchThread*> SearchThread::init(Allocator& allocator, const Options& options) noexcept {
  platform::EventLoop loop = TRY(platform::EventLoop::init());
  platform::Async wakeup = TRY(platform::Async::init());
  platform::Async stop = TRY(platform::Async::init());
  return allocator.create<SearchThread>(allocator, options, std::move(loop), std::move(wakeup), std::move(stop));
}

void SearchThread::destroy(SearchThread* thread) noexcept {
  if (thread != nullptr) thread->allocator_.destroy(thread);
}

Result<pthread_t> SearchThread::spawn() noexcept { return termio::spawnThread(&SearchThread::main, this); }

Result<void> SearchThread::push(const SearchMessage& message) noexcept {
  // The owner's pushes may wait: the thread never waits on them to pop.
  (void)mailbox_.push(message, termio::PushMode::forever());
  // Notified only after the push, so that the woken thread finds the message in the mailbox.
  return wakeup_.notify();
}

void* SearchThread::main(void* self) noexcept {
  static_cast<SearchThread*>(self)->run();
  return nullptr;
}

void SearchThread::run() noexcept {
  termio::nameThread("search");
  lowerPriority();
  // An error of the loop ends the thread as a stop does: it is logged, and the clean-up below
  // still runs, with quit as the last event.
  if (const Result<void> ran = loop(); !ran) log(Level::warning, search_thread_scope, "search thread err={}", ran.error());
  while (const std::optional<SearchMessage> message = mailbox_.pop()) dispose(*message);
  if (search_ != nullptr) {
    std::lock_guard lock(options_.renderer_state);
    Search::destroy(std::exchange(search_, nullptr), options_.terminal);
  }
  send(SearchEvent::of(SearchEvent::Tag::quit));
}

Result<void> SearchThread::loop() noexcept {
  wakeup_.wait(loop_, wakeup_wait_, this, &wakeupCallback);
  stop_.wait(loop_, stop_wait_, this, &stopCallback);
  // Messages queued before the thread started are handled at once.
  TRY(wakeup_.notify());
  running_ = true;
  armRefresh();
  while (!loop_.stopped()) {
    if (search_ == nullptr) {
      // With no search the thread sleeps here until a message, a stop or the refresh timer.
      TRY(loop_.run(RunMode::once));
      continue;
    }
    // Reported before the end of the work is looked at, so the final total goes out ahead of
    // finished.
    report();
    if (!finished_reported_ && complete()) {
      finished_reported_ = true;
      send(SearchEvent::of(SearchEvent::Tag::finished));
    }
    if (complete()) {
      TRY(loop_.run(RunMode::once));
      continue;
    }
    step();
    // Takes only what is already pending, so a stop or a new needle is served between two steps
    // instead of after the whole search.
    TRY(loop_.run(RunMode::no_wait));
  }
  return {};
}

void SearchThread::armRefresh() noexcept {
  // A completion the loop still holds must not be written over. refreshCallback relies on the
  // state being dead again by the time it calls here.
  if (refresh_timer_.state != platform::CompletionState::dead) return;
  refresh_timer_ = {
      .operation = platform::Timer{.deadline = platform::MonotonicTime::after(loop_.now(), refresh_ns)},
      .userdata = this,
      .callback = &refreshCallback,
  };
  loop_.add(refresh_timer_);
}

// A screen without a search counts as complete, so with neither screen the answer is true. search_
// must not be null.
bool SearchThread::complete() const noexcept {
  for (const auto key : {terminal::ScreenKey::primary, terminal::ScreenKey::alternate}) {
    const ScreenSearch* screen = search_->screen(key);
    if (screen != nullptr && screen->state() != ScreenSearch::State::complete) return false;
  }
  return true;
}

void SearchThread::send(const SearchEvent& event) noexcept {
  if (options_.callback != nullptr) options_.callback(event, options_.userdata);
}

void SearchThread::report() noexcept {
  const ScreenSearch* screen = search_->screen(search_->activeKey());
  if (options_.callback == nullptr || screen == nullptr) return;
  const std::uint64_t total = screen->total();
  // last_total_ is empty until the first report, so a first total of 0 is sent too.
  if (last_total_ != total) {
    last_total_ = total;
    send({.tag = SearchEvent::Tag::total_matches, .total = total, .selected = std::nullopt, .viewport = nullptr});
  }
  if (search_->viewport_dirty) {
    search_->viewport_dirty = false;
    if (const Result<void> collected = search_->viewportMatches(viewport_matches_); !collected) {
      log(Level::warning, search_thread_scope, "error collecting viewport matches err={}", collected.error());
    } else if (!viewport_sent_ || !(viewport_matches_ == last_viewport_)) {
      send({.tag = SearchEvent::Tag::viewport_matches, .total = 0, .selected = std::nullopt, .viewport = &viewport_matches_});
      viewport_sent_ = true;
      last_viewport_.clear();
      for (std::size_t i = 0; i < viewport_matches_.size(); ++i) {
        if (!last_viewport_.append(viewport_matches_[i])) {
          // Compared as changed next time, so sent again: never lost.
          viewport_sent_ = false;
          break;
        }
      }
    }
  }
  if (const std::optional<std::uint64_t> index = screen->selectedIndex()) {
    const FlattenedHighlight match = screen->match(*index);
    // The index alone would miss a selection that keeps its number while its place changes, so
    // both ends are compared too. The match must have at least one chunk.
    const ReportedSelection now{*index, match.chunks.front(), match.chunks.back(), match.top_x, match.bot_x};
    if (last_selection_ != now) {
      last_selection_ = now;
      send({.tag = SearchEvent::Tag::selected_match, .total = 0, .selected = SearchEvent::Selected{*index, match}, .viewport = nullptr});
    }
  } else if (last_selection_) {
    last_selection_.reset();
    send(SearchEvent::of(SearchEvent::Tag::selected_match));
  }
}

void SearchThread::step() noexcept {
  bool feed_needed = false;
  // A screen gets at most one tick per pass, so the alternate screen need not wait for the primary
  // to finish, and a failed tick does not cost the other its turn.
  for (const auto key : {terminal::ScreenKey::primary, terminal::ScreenKey::alternate}) {
    ScreenSearch* screen = search_->screen(key);
    if (screen == nullptr) continue;
    Result<void> ticked;
    switch (screen->state()) {
      case ScreenSearch::State::active_area:
        ticked = screen->tickActive();
        break;
      case ScreenSearch::State::scrollback:
        ticked = screen->tickHistory();
        break;
      case ScreenSearch::State::scrollback_feed:
        // Only noted here: one feed follows for both screens, so this step takes the mutex for
        // feeding once at most.
        feed_needed = true;
        break;
      case ScreenSearch::State::complete:
        break;
    }
    if (!ticked) {
      log(Level::warning, search_thread_scope, "error ticking screen search key={} err={}",
          key == terminal::ScreenKey::primary ? ".primary" : ".alternate", ticked.error());
    }
  }
  // Only the scrollback: the views are refreshed by the timer.
  if (feed_needed) feed(Search::Views::keep);
}

void SearchThread::feed(Search::Views views) noexcept {
  std::lock_guard lock(options_.renderer_state);
  search_->feed(options_.terminal, views);
}

void SearchThread::endSearch() noexcept {
  {
    // The block releases the mutex before the events below, so a callback that locks it does not
    // deadlock on its own thread.
    std::lock_guard lock(options_.renderer_state);
    Search::destroy(std::exchange(search_, nullptr), options_.terminal);
  }
  // What was reported is forgotten, so the next search sends its first total, selection and
  // viewport even when they equal the old ones.
  finished_reported_ = false;
  last_total_.reset();
  last_selection_.reset();
  viewport_sent_ = false;
  viewport_matches_.clear();
  send(SearchEvent::of(SearchEvent::Tag::total_matches));
  send(SearchEvent::of(SearchEvent::Tag::selected_match));
  send({.tag = SearchEvent::Tag::viewport_matches, .total = 0, .selected = std::nullopt, .viewport = &viewport_matches_});
}

void SearchThread::changeNeedle(std::string_view needle) noexcept {
  // Going from "abc" to "ABC" leaves the running search, its totals and its selection alone.
  if (search_ != nullptr && equalIgnoringCase(search_->needle(), needle)) return;
  if (search_ != nullptr) endSearch();
  // Tested after the old search has ended, which makes an empty needle the way to stop searching.
  if (needle.empty()) return;
  const Result<Search*> made = Search::init(allocator_, needle);
  if (!made) {
    log(Level::warning, search_thread_scope, "error draining mailbox err={}", made.error());
    return;
  }
  search_ = *made;
  search_->viewport_dirty = true;
  feed(Search::Views::refresh);
}

void SearchThread::select(SelectDirection direction) noexcept {
  if (search_ == nullptr) return;
  // Held to the end of the method. feed and endSearch must not be called under it, as one thread
  // cannot lock a std::mutex twice.
  std::lock_guard lock(options_.renderer_state);
  search_->dropGoneScreens(options_.terminal);
  // The key is read from the terminal under the lock and not from activeKey(), so a screen switch
  // since the last feed already counts.
  ScreenSearch* screen = search_->screen(options_.terminal.screens.active_key);
  if (screen == nullptr) return;
  if (const Result<void> selected = screen->select(direction); !selected) {
    log(Level::warning, search_thread_scope, "error draining mailbox err={}", selected.error());
    return;
  }
  const auto pins = screen->selectedPins();
  if (!pins) return;
  terminal::PageList& pages = screen->screen().pages;
  const auto rows = pages.rows;
  // A pin is in view when it has a viewport point above the row count: with 4 rows, y 3 is shown
  // and y 4 is not.
  const auto shown = [&](const terminal::Pin& pin) {
    const auto point = pages.pointFromPin(terminal::point::Tag::viewport, pin);
    return point && point->y < rows;
  };
  if (shown(pins->first) || shown(pins->second)) return;
  pages.scroll(terminal::Pin{pins->first.node, pins->first.y, 0});
  screen->screen().dirty = true;
}

CallbackAction SearchThread::wakeupCallback(void* self, platform::EventLoop&, platform::Completion&,
                                            platform::OperationResult result) noexcept {
  auto& thread = *static_cast<SearchThread*>(self);
  // Drained before the mailbox is read: a push after the last pop then signals anew, whereas
  // draining last could swallow its wakeup.
  thread.wakeup_.drain();
  if (!result) {
    log(Level::warning, search_thread_scope, "error in wakeup err={}", result.error());
    return CallbackAction::rearm;
  }
  while (const std::optional<SearchMessage> message = thread.mailbox_.pop()) {
    switch (message->tag) {
      case SearchMessage::Tag::change_needle:
        thread.changeNeedle(message->payload.change_needle.view());
        break;
      case SearchMessage::Tag::select:
        thread.select(message->payload.select);
        break;
    }
    // Done after the message is handled, since view() points into the message or the copy it owns.
    dispose(*message);
  }
  return CallbackAction::rearm;
}

CallbackAction SearchThread::stopCallback(void* self, platform::EventLoop& loop, platform::Completion&,
                                          platform::OperationResult) noexcept {
  static_cast<SearchThread*>(self)->stop_.drain();
  // loop sees this before its next pass; messages still queued by then are disposed of by run
  // without being handled.
  loop.stop();
  return CallbackAction::disarm;
}

CallbackAction SearchThread::refreshCallback(void* self, platform::EventLoop&, platform::Completion&,
                                             platform::OperationResult) noexcept {
  if (self == nullptr) {
    log(Level::warning, search_thread_scope, "refresh callback fired without data set");
    return CallbackAction::disarm;
  }
  auto& thread = *static_cast<SearchThread*>(self);
  if (thread.search_ != nullptr) thread.feed(Search::Views::refresh);
  // Added again rather than rearmed: the deadline counts from now.
  if (thread.running_) thread.armRefresh();
  return CallbackAction::disarm;
}

}  // namespace nimbrel::surface::search
