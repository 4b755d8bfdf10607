/*
 * Drives the inbox against a real renderer mailbox, filled up where a refusal or a wait is wanted.
 * Helper threads free a place or raise the stop flag while the test thread waits inside a push,
 * and are joined before their test ends. Popped highlight messages belong to the test, which
 * disposes of them; the counting allocator then shows that lists and records were given back.
 */
#include "surface/RendererMailboxInbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::surface {
namespace {

using Tag = renderer::Message::Tag;

// Stops at the first refusal, a push that returns 0, so it needs no knowledge of the capacity;
// instant mode keeps it from waiting for a reader.
void fill(renderer::Mailbox& mailbox) {
  const renderer::Message focus{.flag = {Tag::focus, true}};
  while (mailbox.push(focus, platform::PushMode::instant()) != 0) {
  }
}

TEST(RendererMailboxInbox, ABlinkResetIsDroppedWhenFullAndAResizeWaitsForRoom) {
  renderer::Mailbox mailbox;
  RendererMailboxInbox inbox(mailbox, heapAllocator());
  std::atomic<bool> stopping = false;
  const termio::SurfaceSize size{.screen_width = 640, .padding_left = 3};
  fill(mailbox);
  EXPECT_FALSE(inbox.pushResetCursorBlink());

  // Makes room for one message, normally while the resize already waits; should the pop come
  // first, the push finds the room at once and the result is the same.
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    mailbox.pop();
  });
  EXPECT_TRUE(inbox.pushResize(size, stopping)) << "the resize gets the room the reader made";
  // Joined before the drain, so that two threads never pop at once.
  reader.join();
  renderer::Message last{};
  while (const auto message = mailbox.pop()) last = *message;
  ASSERT_EQ(last.tag(), Tag::resize);
  EXPECT_EQ(last.resize.size, size);

  EXPECT_TRUE(inbox.pushResetCursorBlink());
  EXPECT_EQ(mailbox.pop()->tag(), Tag::reset_cursor_blink);
}

TEST(RendererMailboxInbox, AWaitingResizeGivesUpOnceTheSurfaceStops) {
  renderer::Mailbox mailbox;
  RendererMailboxInbox inbox(mailbox, heapAllocator());
  std::atomic<bool> stopping = false;
  fill(mailbox);
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    stopping = true;
  });
  // Nothing is popped in this test, so only the raised flag can end the wait.
  EXPECT_FALSE(inbox.pushResize({}, stopping));
  stopper.join();
}

// Two matches, the second over two pages; the nodes are only compared.
search::MatchList* twoMatches(Allocator& allocator) {
  // Static, so that the addresses outlive the call; two objects, so that they differ.
  static const int first_page = 0, second_page = 0;
  const auto* a = reinterpret_cast<const terminal::PageListNode*>(&first_page);
  const auto* b = reinterpret_cast<const terminal::PageListNode*>(&second_page);
  const search::HighlightChunk one[] = {{a, 11, 2, 3}};
  const search::HighlightChunk two[] = {{a, 11, 7, 8}, {b, 12, 0, 1}};
  search::MatchList* list = *allocator.create<search::MatchList>(allocator);
  EXPECT_TRUE(list->append({.chunks = one, .top_x = 4, .bot_x = 9}));
  EXPECT_TRUE(list->append({.chunks = two, .top_x = 70, .bot_x = 1}));
  return list;
}

TEST(RendererMailboxInbox, HighlightsArriveAsTheRenderersMatchesAndTheListsAreTaken) {
  testing::CountingAllocator allocator;
  {
    renderer::Mailbox mailbox;
    RendererMailboxInbox inbox(mailbox, allocator);
    std::atomic<bool> stopping = false;
    search::MatchList* list = twoMatches(allocator);
    // Copied before the push, because an accepted list is taken and must not be read afterwards.
    const std::vector<search::HighlightChunk> second((*list)[1].chunks.begin(), (*list)[1].chunks.end());
    ASSERT_TRUE(inbox.pushViewportMatches(list, stopping));
    const renderer::Message viewport = *mailbox.pop();
    ASSERT_EQ(viewport.tag(), Tag::search_viewport_matches);
    const renderer::SearchMatches& matches = *viewport.search_viewport_matches.matches;
    ASSERT_EQ(matches.size(), 2u);
    // The start column may exceed the end column, since this match ends on a later page than it
    // starts.
    EXPECT_EQ(matches[1].start_column, 70);
    EXPECT_EQ(matches[1].end_column, 1);
    ASSERT_EQ(matches[1].chunks.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(matches[1].chunks[i].node, second[i].node);
      EXPECT_EQ(matches[1].chunks[i].serial, second[i].serial);
      EXPECT_EQ(matches[1].chunks[i].first_row, second[i].start);
      EXPECT_EQ(matches[1].chunks[i].end_row, second[i].end);
    }
    renderer::dispose(viewport);

    ASSERT_TRUE(inbox.pushSelectedMatch(twoMatches(allocator), stopping));
    const renderer::Message selected = *mailbox.pop();
    ASSERT_NE(selected.search_selected_match.match, nullptr);
    EXPECT_EQ(selected.search_selected_match.match->start_column, 4) << "the first match of the list";
    renderer::dispose(selected);
    ASSERT_TRUE(inbox.pushSelectedMatch(nullptr, stopping));
    EXPECT_EQ(mailbox.pop()->search_selected_match.match, nullptr) << "none selected";

    // A stopping search still clears what it highlighted while there is room.
    stopping = true;
    ASSERT_TRUE(inbox.pushSelectedMatch(nullptr, stopping));
    EXPECT_EQ(mailbox.pop()->search_selected_match.match, nullptr);
    ASSERT_TRUE(inbox.pushViewportMatches(nullptr, stopping));
    const renderer::Message cleared = *mailbox.pop();
    // A null list arrives as an empty set of matches, not as a null pointer, and is disposed of
    // like a full one.
    EXPECT_TRUE(cleared.search_viewport_matches.matches->empty());
    renderer::dispose(cleared);

    // Refused once the surface stops and the mailbox stays full: the list
    // stays the caller's.
    fill(mailbox);
    list = twoMatches(allocator);
    EXPECT_FALSE(inbox.pushViewportMatches(list, stopping));
    // The same list can be offered again because the first refusal left it untouched.
    EXPECT_FALSE(inbox.pushSelectedMatch(list, stopping));
    allocator.destroy(list);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::surface
