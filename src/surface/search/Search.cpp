/*
 * Keeps one search per terminal screen in step with the terminal, plus a window over the pages
 * around the viewport. A feed first drops searches whose screen is gone, then makes the missing
 * ones, refreshes the active area and viewport if asked, and last gives older pages to searches
 * ready for them. The slots in screens_ carry the state between feeds: an empty slot means that a
 * later feed tries again. Failures in a feed are logged and do not stop the work on the other
 * screen.
 */
#include "surface/search/Search.h"

#include <utility>

#include "platform/log/Log.h"
#include "terminal/Point.h"

namespace nimbrel::surface::search {

using terminal::PageListNode;
using terminal::ScreenKey;

namespace {

std::string_view keyName(ScreenKey key) noexcept {
  switch (key) {
    case ScreenKey::primary:
      return ".primary";
    case ScreenKey::alternate:
      return ".alternate";
  }
  return "";
}

}  // namespace

Search::Search(Allocator& allocator, SlidingWindow viewport) noexcept
    : allocator_(allocator), viewport_(std::move(viewport)) {}

Result<Search*> Search::init(Allocator& allocator, std::string_view needle) noexcept {
  SlidingWindow viewport = TRY(SlidingWindow::init(allocator, needle, SlidingWindow::Direction::forward));
  Search* const search = TRY(allocator.create<Search>(allocator, std::move(viewport)));
  // The needle is copied here and not in the constructor, which could not report a failed
  // allocation.
  if (!search->needle_.reserve(allocator, needle.size())) {
    allocator.destroy(search);
    return fail(Error::OutOfMemory);
  }
  // The reserve above made room for every character, so the results are ignored.
  for (const char c : needle) (void)search->needle_.append(allocator, c);
  return search;
}

void Search::destroy(Search* search, const terminal::Terminal& terminal) noexcept {
  if (search == nullptr) return;
  // Must come first: the loop below untracks pins in the page lists, which is only possible for
  // screens that still exist.
  search->dropGoneScreens(terminal);
  for (const ScreenKey key : keys) search->dropScreen(key, false);
  search->needle_.release(search->allocator_);
  search->allocator_.destroy(search);
}

void Search::dropScreen(ScreenKey key, bool screen_gone) noexcept {
  // The slot is emptied as part of the call, so it never keeps a pointer to a freed search.
  ScreenSearch::destroy(std::exchange(screens_[std::size_t(key)], nullptr), screen_gone);
}

void Search::dropGoneScreens(const terminal::Terminal& terminal) noexcept {
  for (const ScreenKey key : keys) {
    const ScreenSearch* screen = screens_[std::size_t(key)];
    if (screen == nullptr) continue;
    const terminal::Screen* now = terminal.screens.get(key);
    // The address alone is not enough, since a new screen can be made where the old one was; the
    // serial tells them apart. A null screen differs in address, so its serial is not read.
    if (now != &screen->screen() || now->serial != screen->screenSerial()) dropScreen(key, true);
  }
}

void Search::feed(terminal::Terminal& terminal, Views views) noexcept {
  if (terminal.screens.active_key != active_key_) {
    active_key_ = terminal.screens.active_key;
    // The window was built from the other screen's pages.
    viewport_.clear();
  }
  // Before the loop below, so that a replaced screen gets its new search in this same feed.
  dropGoneScreens(terminal);
  for (const ScreenKey key : keys) {
    terminal::Screen* screen = terminal.screens.get(key);
    if (screen == nullptr || screens_[std::size_t(key)] != nullptr) continue;
    const Result<ScreenSearch*> made = ScreenSearch::init(allocator_, *screen, needle());
    if (!made) {
      log(Level::warning, search_thread_scope, "error initializing screen search for key={} err={}", keyName(key),
          made.error());
      continue;
    }
    screens_[std::size_t(key)] = *made;
  }
  if (views == Views::refresh) refreshViews(terminal);
  for (const ScreenKey key : keys) {
    ScreenSearch* search = screens_[std::size_t(key)];
    if (search == nullptr) continue;
    // Searches in the other two states still have window text to go through. Complete ones pass,
    // so that a resize after the end is noticed.
    if (search->state() != ScreenSearch::State::scrollback_feed && search->state() != ScreenSearch::State::complete) {
      continue;
    }
    if (!search->sameSize()) {
      // Made again from scratch, for the rows rewrapped at the new size.
      terminal::Screen& screen = search->screen();
      // The screen itself lives on, so its pins are untracked. The reference to it was taken first
      // because this frees the search.
      dropScreen(key, false);
      const Result<ScreenSearch*> made = ScreenSearch::init(allocator_, screen, needle());
      if (!made) {
        log(Level::warning, search_thread_scope, "error feeding screen search key={} err={}", keyName(key),
            made.error());
        continue;
      }
      screens_[std::size_t(key)] = *made;
      continue;
    }
    if (const Result<void> fed = search->feedHistory(); !fed) {
      log(Level::warning, search_thread_scope, "error feeding screen search key={} err={}", keyName(key),
          fed.error());
    }
  }
}

void Search::refreshViews(terminal::Terminal& terminal) noexcept {
  // The active area is read again: it is small, and the terminal keeps no
  // mark of what changed since the last look.
  if (ScreenSearch* active = screens_[std::size_t(active_key_)]; active != nullptr) {
    if (const Result<void> reloaded = active->reloadActive(); !reloaded) {
      log(Level::warning, search_thread_scope, "error reloading active area for screen key={} err={}",
          keyName(active_key_), reloaded.error());
    }
  }
  // Runs even when the reload above failed; the two do not depend on each other.
  if (const Result<void> rebuilt = rebuildViewport(terminal.screen()); !rebuilt) {
    log(Level::warning, search_thread_scope, "error updating viewport search err={}", rebuilt.error());
  } else {
    viewport_dirty = true;
  }
}

Result<void> Search::rebuildViewport(const terminal::Screen& screen) noexcept {
  const terminal::PageList& pages = screen.pages;
  PageListNode* const first = pages.topLeftPin(terminal::point::Tag::viewport).node;
  const std::optional<terminal::Pin> bottom = pages.bottomRightPin(terminal::point::Tag::viewport);
  PageListNode* const last = bottom ? bottom->node : first;
  // The most text a match can have outside the viewport's pages: 5 bytes for a needle of 6. An
  // empty needle would wrap around here.
  const std::size_t context = viewport_.needleLength() - 1;
  // Neighbouring pages give the text of matches that cross into the viewport.
  PageListNode* top = first;
  std::size_t above = 0;
  // Short pages may not suffice: with 5 bytes wanted and 3 on the nearest page, the one above it
  // is taken too.
  while (above < context && top->prev != nullptr) {
    top = top->prev;
    above += TRY(SlidingWindow::textLength(*top));
  }
  // Cleared only after the measuring, so a failure there leaves the previous window in place.
  viewport_.clear();
  for (PageListNode* node = top; node != last->next; node = node->next) TRY(viewport_.append(*node));
  std::size_t below = 0;
  for (PageListNode* node = last->next; node != nullptr && below < context; node = node->next) {
    below += TRY(viewport_.append(*node));
  }
  return {};
}

// On failure, matches keeps those collected so far.
Result<void> Search::viewportMatches(MatchList& matches) noexcept {
  matches.clear();
  while (const std::optional<FlattenedHighlight> match = TRY(viewport_.next())) TRY(matches.append(*match));
  return {};
}

}  // namespace nimbrel::surface::search
