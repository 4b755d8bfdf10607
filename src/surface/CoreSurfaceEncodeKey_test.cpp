/*
 * Feeds program output to a terminal, hands key events to encodeKey and compares the bytes it
 * returns with the expected sequences. The result has two layers: an error when encoding failed,
 * otherwise a request that may be absent because the key sends nothing. Short byte strings sit
 * inside the request, while longer ones are an allocation that the caller gives back with dispose.
 * The allocation tests take their baseline once the surface is made, so that its own memory does
 * not count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "input/TestKeys.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using config::MacosOptionAsAlt;
using input::Key;
using input::Mods;
using nimbrel::testing::CountingAllocator;
using nimbrel::testing::FailingAllocator;
using nimbrel::testing::LogCapture;
using namespace nimbrel::input::testing;

std::string bytesOf(const std::optional<termio::WriteRequest>& request) {
  if (!request) return "<none>";
  const auto bytes = request->bytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The terminal's keyboard modes and flags, as programs set them, reach the
// encoder.
TEST(EncodeKey, ReadsTheTerminalsKeyboardModes) {
  // With kitty flag 1 pushed, ctrl+a is 97 for 'a' and 5 for 1 plus ctrl's 4; after the pop it is
  // the legacy byte 0x01. The "27;2;65~" row sends 2 for 1 plus shift's 1, then 65 for 'A'. The
  // last row pushes its flags after switching to the alternate screen.
  const struct {
    const char* program_output;
    input::KeyEvent event;
    std::string expected;
  } cases[] = {
      {"", press(Key::arrow_up), CSI "A"},
      {"", press(Key::key_b, "b", alt), ESC "b"},
      {"\x1b[?1036l", press(Key::key_b, "b", alt), "b"},
      {"\x1b[?1h", press(Key::arrow_up), SS3 "A"},
      {"\x1b=", press(Key::numpad_5, "5"), SS3 "u"},
      {"\x1b=\x1b[?1035h", press(Key::numpad_5, "5"), "5"},
      {"\x1b[?67h", press(Key::backspace, "\x7f"), "\x08"},
      {"\x1b[>4;2m", press(Key::key_a, "A", shift), CSI "27;2;65~"},
      {"\x1b[>1u", press(Key::key_a, "a", ctrl), CSI "97;5u"},
      {"\x1b[>1u\x1b[<u", press(Key::key_a, "a", ctrl), "\x01"},
      {"\x1b[?1049h\x1b[>8u", press(Key::key_a, "a"), CSI "97u"},
  };
  for (const auto& c : cases) {
    // A new surface for each row keeps the modes of one row from reaching the next.
    TestSurface s(80, 24);
    s.feed(c.program_output);
    const auto request = s.surface->encodeKey(c.event, std::nullopt);
    ASSERT_TRUE(request) << readable(c.program_output);
    EXPECT_EQ(readable(bytesOf(*request)), readable(c.expected)) << readable(c.program_output);
  }
}

// Without the setting, option is alt under the U.S. layouts only.
TEST(EncodeKey, OptionAsAltFollowsTheSettingOrTheLayout) {
  TestSurface s(80, 24);
  // Mode 1036 gives alt its ESC prefix, so a plain "b" below means that option was not taken as
  // alt.
  s.feed("\x1b[?1036h");
  const input::KeyEvent alt_b = press(Key::key_b, "b", alt);
  EmbeddedApp& app = s.surface->app;

  app.keyboard_layout = KeyboardLayout::us_standard;
  EXPECT_EQ(readable(bytesOf(*s.surface->encodeKey(alt_b, std::nullopt))), readable(ESC "b"));
  app.keyboard_layout = KeyboardLayout::us_international;
  EXPECT_EQ(readable(bytesOf(*s.surface->encodeKey(alt_b, std::nullopt))), readable(ESC "b"));
  // An explicit setting wins over the layout, which is still a U.S. one here.
  EXPECT_EQ(bytesOf(*s.surface->encodeKey(alt_b, MacosOptionAsAlt::false_)), "b");
  app.keyboard_layout.reset();
  EXPECT_EQ(bytesOf(*s.surface->encodeKey(alt_b, std::nullopt)), "b");
  EXPECT_EQ(readable(bytesOf(*s.surface->encodeKey(alt_b, MacosOptionAsAlt::true_))), readable(ESC "b"));
  // The event counts as the left option key, so left yields the prefix and right does not.
  EXPECT_EQ(readable(bytesOf(*s.surface->encodeKey(alt_b, MacosOptionAsAlt::left))), readable(ESC "b"));
  EXPECT_EQ(bytesOf(*s.surface->encodeKey(alt_b, MacosOptionAsAlt::right)), "b");
}

TEST(EncodeKey, ShortKeysAreInlineAndAllocateNothing) {
  CountingAllocator allocator;
  TestSurface s(80, 24, {}, allocator);
  // 31 is 1 + 2 + 4 + 8 + 16, all five kitty flags in one push, so the single pop below returns to
  // legacy encoding.
  s.feed("\x1b[>31u");
  const std::size_t before = allocator.allocations;
  // The longest kitty sequences of a key: every flag, every modifier, alternates.
  const auto request = s.surface->encodeKey(
      press(Key::digit_2, "@", shift | alt | ctrl | super | Mods::caps_lock | Mods::num_lock, '2'), std::nullopt);
  ASSERT_TRUE(request && *request);
  EXPECT_EQ((*request)->form, termio::WriteRequest::Form::small);
  EXPECT_EQ(allocator.allocations, before);

  // 38 bytes still fit inline; the 39 of the next test need an allocation.
  const std::string text(38, 'x');
  s.feed("\x1b[<u");
  const auto legacy_38 = s.surface->encodeKey(press(Key::unidentified, text), std::nullopt);
  ASSERT_TRUE(legacy_38 && *legacy_38);
  EXPECT_EQ((*legacy_38)->form, termio::WriteRequest::Form::small);
  EXPECT_EQ(bytesOf(*legacy_38), text);
  EXPECT_EQ(allocator.allocations, before);
}

TEST(EncodeKey, LongTextIsAnExactAllocation) {
  CountingAllocator allocator;
  TestSurface s(80, 24, {}, allocator);
  const std::string text(39, 'y');
  const std::size_t live = allocator.live_bytes;
  const auto request = s.surface->encodeKey(press(Key::unidentified, text), std::nullopt);
  ASSERT_TRUE(request && *request);
  EXPECT_EQ((*request)->form, termio::WriteRequest::Form::alloc);
  EXPECT_EQ(bytesOf(*request), text);
  // Only the request's own bytes are left.
  EXPECT_EQ(allocator.live_bytes - live, 39u);
  termio::dispose(**request);
  EXPECT_EQ(allocator.live_bytes, live);
}

TEST(EncodeKey, NothingToSendIsNoRequest) {
  TestSurface s(80, 24);
  // A release has no legacy bytes: encodeKey succeeds with an empty request, which is not an
  // error.
  const auto request = s.surface->encodeKey(with(press(Key::key_a, "a"), input::KeyAction::release), std::nullopt);
  ASSERT_TRUE(request);
  EXPECT_FALSE(*request);
}

// Tells the next test how many allocations come before encodeKey makes its first, which holds only
// while making a surface takes the same number each time.
std::size_t allocationsToMakeASurface() {
  CountingAllocator counting;
  TestSurface s(80, 24, {}, counting);
  return counting.allocations;
}

// A long text needs the growing buffer and then the request's copy; when
// either cannot be had the key fails with OutOfMemory, leaving nothing
// allocated. The inspector's copy failing only logs.
TEST(EncodeKey, OutOfMemoryForALongText) {
  const std::string text(200, 'z');
  const std::size_t made = allocationsToMakeASurface();
  for (const std::size_t failing_step : {1u, 2u}) {
    // If making the surface takes 50, number 51 is the growing buffer and 52 the request's copy.
    FailingAllocator allocator(made + failing_step);
    TestSurface s(80, 24, {}, allocator);
    const std::size_t live = allocator.live_bytes;
    const auto request = s.surface->encodeKey(press(Key::unidentified, text), std::nullopt);
    ASSERT_FALSE(request) << failing_step;
    EXPECT_EQ(request.error(), Error::OutOfMemory);
    EXPECT_EQ(allocator.live_bytes, live);
  }
  // The third allocation after the surface is the inspector's copy, so the request itself is
  // already complete.
  FailingAllocator allocator(made + 3);
  TestSurface s(80, 24, {}, allocator);
  LogCapture log;
  std::optional<AllocatedText> copy;
  const auto request = s.surface->encodeKey(press(Key::unidentified, text), std::nullopt, &copy);
  ASSERT_TRUE(request && *request);
  EXPECT_EQ(bytesOf(*request), text);
  EXPECT_FALSE(copy);
  EXPECT_THAT(log.lines(), ::testing::ElementsAre(
                               "warning(surface): error allocating pty data for inspector err=error.OutOfMemory"));
  termio::dispose(**request);
}

TEST(EncodeKey, CopiesTheBytesForTheInspector) {
  TestSurface s(80, 24);
  std::optional<AllocatedText> copy;
  const auto request = s.surface->encodeKey(press(Key::key_c, "c", ctrl), std::nullopt, &copy);
  ASSERT_TRUE(request && *request && copy);
  EXPECT_EQ(copy->view(), "\x03");
}

}  // namespace
}  // namespace nimbrel::surface
