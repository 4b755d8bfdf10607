#include "surface/RendererMailboxInbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace nimbrel::surface {
namespace {

using Tag = renderer::Message::Tag;

void fill(renderer::Mailbox& mailbox) {
  const renderer::Message focus{.flag = {Tag::focus, true}};
  while (mailbox.push(focus, platform::PushMode::instant()) != 0) {
  }
}

TEST(RendererMailboxInbox, ABlinkResetIsDroppedWhenFullAndAResizeWaitsForRoom) {
  renderer::Mailbox mailbox;
  RendererMailboxInbox inbox(mailbox);
  std::atomic<bool> stopping = false;
  const termio::SurfaceSize size{.screen_width = 640, .padding_left = 3};
  fill(mailbox);
  EXPECT_FALSE(inbox.pushResetCursorBlink());

  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    mailbox.pop();
  });
  EXPECT_TRUE(inbox.pushResize(size, stopping)) << "the resize gets the room the reader made";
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
  RendererMailboxInbox inbox(mailbox);
  std::atomic<bool> stopping = false;
  fill(mailbox);
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    stopping = true;
  });
  EXPECT_FALSE(inbox.pushResize({}, stopping));
  stopper.join();
}

}  // namespace
}  // namespace nimbrel::surface
