/*
 * Runs a surface's search on a thread of its own and carries the results back. Starting stops an
 * earlier search, queues the first needle and spawns the thread; stopping signals it, joins it and
 * frees its state. The thread's events come in through searchCallback and split two ways: matches
 * go to the renderer as highlight lists, counts and indexes to the app mailbox as messages.
 * search_stopping is shared by both sides and ends the thread's waits on full mailboxes while the
 * main thread joins it.
 */
#include <utility>

#include "platform/log/ErrorMessages.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/RuntimeSenders.h"

namespace nimbrel::surface {

using search::SearchEvent;
using termio::SurfaceMessage;

namespace {

// The payload member filled has to be the one the tag names. A missing value travels as 0 with its
// flag false, which keeps it apart from a real count of 0.
SurfaceMessage searchMessage(SurfaceMessage::Tag tag, std::optional<std::uint64_t> value) noexcept {
  const termio::MaybeValue<std::uint64_t> payload{value.value_or(0), value.has_value()};
  SurfaceMessage message{.payload = {.search_total = payload}, .tag = tag};
  if (tag == SurfaceMessage::Tag::search_selected) message.payload.search_selected = payload;
  return message;
}

}  // namespace

// On failure no search is running, not even the earlier one, which is stopped first.
Result<void> CoreSurface::startSearchThread(std::string_view needle) noexcept {
  stopSearchThread();
  // Messages from the thread are addressed with this target; the serial stays 0 if the app does
  // not list this surface.
  search_target = {this, 0};
  for (const SurfaceEntry& entry : app.core.surfaces()) {
    if (entry.surface == this) search_target.serial = entry.serial;
  }
  search::SearchThread* const state = TRY(search::SearchThread::init(
      allocator, {.renderer_state = renderer_state_mutex, .terminal = terminal, .callback = &searchCallback,
                  .userdata = this}));
  const Result<search::SearchMessage> first = search::SearchThread::needleMessage(allocator, needle);
  if (!first) {
    // Until search_thread is set, nothing else owns the state, so each failing path frees it here.
    search::SearchThread::destroy(state);
    return fail(first.error());
  }
  // Queued before the thread starts, which handles it at once.
  (void)state->push(*first);
  // The last stop leaves this set, and it must be cleared before the thread exists, or the new
  // thread's first pushes would not wait for room.
  search_stopping = false;
  const Result<pthread_t> thread = state->spawn();
  if (!thread) {
    search::SearchThread::destroy(state);
    return fail(thread.error());
  }
  // Set last, so that stopSearchThread never joins a thread that was not spawned.
  search_thread = SearchThreadRun{state, *thread};
  return {};
}

// Does nothing without a running search, so it may be called at any time and twice in a row.
void CoreSurface::stopSearchThread() noexcept {
  if (!search_thread) return;
  // The thread's pushes into the app mailbox stop waiting: this thread
  // drains that mailbox, and it is busy joining.
  search_stopping = true;
  if (const Result<void> sent = search_thread->state->stop(); !sent) {
    error_log::searchThreadStopNotifyFailed(sent.error());
  }
  // The thread uses the state until it ends, so the join has to come before the destroy.
  pthread_join(search_thread->thread, nullptr);
  search::SearchThread::destroy(search_thread->state);
  search_thread.reset();
}

bool CoreSurface::startSearchAction(EmbeddedApp& app, RuntimeAction::Target target, std::string_view needle) noexcept {
  return raiseToTarget(app, target, RuntimeAction::make<RuntimeActionTag::start_search>(needle));
}

bool CoreSurface::endSearchAction(EmbeddedApp& app, RuntimeAction::Target target) noexcept {
  return raiseToTarget(app, target, RuntimeAction::make<RuntimeActionTag::end_search>());
}

// Takes no lock itself: the caller holds renderer_state_mutex, which guards the terminal. Without
// a renderer wakeup the viewport still moves.
void CoreSurface::scrollToActive() noexcept {
  terminal.screen().scroll(terminal::scroll::Active{});
  if (!renderer_wakeup) return;
  if (const Result<void> woken = renderer_wakeup->notify(); !woken) {
    log(Level::warning, "surface", "error scrolling to bottom err={}", woken.error());
  }
}

// Runs on the search thread. self is the surface given as userdata in startSearchThread, and
// errors end in the log because the callback has no way to return them.
void CoreSurface::searchCallback(const SearchEvent& event, void* self) noexcept {
  if (const Result<void> forwarded = static_cast<CoreSurface*>(self)->forwardSearchEvent(event); !forwarded) {
    log(Level::warning, "surface", "error in search callback err={}", forwarded.error());
  }
}

// With quitting set, the push does not wait and the message is lost if there is no room; otherwise
// it waits until search_stopping is set.
void CoreSurface::postSearchMessage(const SurfaceMessage& message, bool quitting) noexcept {
  termio::AppMailbox& mailbox = app.core.mailbox;
  if (quitting) {
    // The main thread may be joining this thread right now.
    (void)mailbox.push(search_target, message, termio::PushMode::instant());
  } else {
    (void)mailbox.pushBounded(search_target, message, search_stopping);
  }
}

// Hands the renderer its own copy of the matches, as the caller's list may die after the call.
// Null pushes no list at all, while an empty list is copied and pushed as an empty one.
Result<void> CoreSurface::pushHighlights(const search::MatchList* matches, bool selected) noexcept {
  if (renderer_highlights == nullptr) return {};
  search::MatchList* copy = nullptr;
  if (matches != nullptr) {
    copy = TRY(allocator.create<search::MatchList>(allocator));
    for (std::size_t i = 0; i < matches->size(); ++i) {
      if (const Result<void> appended = copy->append((*matches)[i]); !appended) {
        // The half-filled copy has not been handed over yet, so it is freed here.
        allocator.destroy(copy);
        return appended;
      }
    }
  }
  const bool taken = selected ? renderer_highlights->pushSelectedMatch(copy, search_stopping)
                              : renderer_highlights->pushViewportMatches(copy, search_stopping);
  // A push that was given up leaves the copy with this method; a taken one belongs to the receiver
  // and must not be touched.
  if (!taken && copy != nullptr) allocator.destroy(copy);
  if (renderer_wakeup) TRY(renderer_wakeup->notify());
  return {};
}

// Highlights are pushed before the matching message is posted.
Result<void> CoreSurface::forwardSearchEvent(const SearchEvent& event) noexcept {
  switch (event.tag) {
    case SearchEvent::Tag::quit: {
      // Clears the viewport's matches by replacing them with an empty list; the selected match is
      // cleared with null.
      search::MatchList none(allocator);
      TRY(pushHighlights(nullptr, true));
      TRY(pushHighlights(&none, false));
      postSearchMessage(searchMessage(SurfaceMessage::Tag::search_total, std::nullopt), true);
      postSearchMessage(searchMessage(SurfaceMessage::Tag::search_selected, std::nullopt), true);
      return {};
    }
    case SearchEvent::Tag::finished:
      return {};
    case SearchEvent::Tag::total_matches:
      postSearchMessage(searchMessage(SurfaceMessage::Tag::search_total, event.total), false);
      return {};
    case SearchEvent::Tag::selected_match: {
      if (!event.selected) {
        TRY(pushHighlights(nullptr, true));
        postSearchMessage(searchMessage(SurfaceMessage::Tag::search_selected, std::nullopt), false);
        return {};
      }
      // A list of one, since highlights travel as lists. It may live on the stack because
      // pushHighlights copies it.
      search::MatchList one(allocator);
      TRY(one.append(event.selected->highlight));
      TRY(pushHighlights(&one, true));
      postSearchMessage(searchMessage(SurfaceMessage::Tag::search_selected, event.selected->index), false);
      return {};
    }
    case SearchEvent::Tag::viewport_matches:
      return pushHighlights(event.viewport, false);
  }
  return {};
}

}  // namespace nimbrel::surface
