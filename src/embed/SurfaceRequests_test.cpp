/*
 * Calls the C entry points by which an application asks something of a surface, and checks what
 * comes out: actions and requests recorded by the test runtime, lines in the log, and bytes queued
 * in the surface's I/O mailbox. Looped cases make a fresh surface or app each time, so nothing
 * recorded by one case is counted in the next. The clipboard tests first start a request on the
 * core, then complete it with the state pointer the runtime recorded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <functional>
#include <string>

#include "embed/TestApp.h"
#include "embed/TestSurface.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "surface/TestWrites.h"

namespace nimbrel::embed {
namespace {

using nimbrel::testing::LogCapture;
using surface::testing::drainWrites;
using testing::BareHandle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The recorded element is the flag the application receives with the request, and it follows
// confirm-close-surface.
TEST(SurfaceRequests, ACloseRequestAsksTheApplicationToCloseConfirmingAsConfigured) {
  for (const bool confirm : {true, false}) {
    BareHandle h({confirm ? "--confirm-close-surface=true" : "--confirm-close-surface=false"});
    nimbrel_surface_request_close(h.surface());
    EXPECT_THAT(h.bare.runtime.close_requests, ElementsAre(confirm));
  }
}

TEST(SurfaceRequests, EachSplitRequestIsOneActionOnTheSurface) {
  const struct {
    const char* name;
    std::function<void(nimbrel_surface_t)> request;
    nimbrel_action_tag_e tag;
    // Reads the payload member that belongs to the case's tag; equalize carries no payload, so its
    // check is empty.
    std::function<void(const nimbrel_action_u&)> check;
  } cases[] = {
      {"split", [](nimbrel_surface_t s) { nimbrel_surface_split(s, NIMBREL_SPLIT_UP); }, NIMBREL_ACTION_NEW_SPLIT,
       [](const nimbrel_action_u& a) { EXPECT_EQ(a.new_split, NIMBREL_SPLIT_UP); }},
      {"split_focus", [](nimbrel_surface_t s) { nimbrel_surface_split_focus(s, NIMBREL_GOTO_SPLIT_LEFT); },
       NIMBREL_ACTION_GOTO_SPLIT, [](const nimbrel_action_u& a) { EXPECT_EQ(a.goto_split, NIMBREL_GOTO_SPLIT_LEFT); }},
      {"split_resize", [](nimbrel_surface_t s) { nimbrel_surface_split_resize(s, NIMBREL_RESIZE_SPLIT_DOWN, 10); },
       NIMBREL_ACTION_RESIZE_SPLIT,
       [](const nimbrel_action_u& a) {
         EXPECT_EQ(a.resize_split.direction, NIMBREL_RESIZE_SPLIT_DOWN);
         EXPECT_EQ(a.resize_split.amount, 10);
       }},
      {"split_equalize", [](nimbrel_surface_t s) { nimbrel_surface_split_equalize(s); }, NIMBREL_ACTION_EQUALIZE_SPLITS,
       [](const nimbrel_action_u&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BareHandle h;
    c.request(h.surface());
    ASSERT_EQ(h.bare.runtime.actions.size(), 1u);
    const testing::RecordedAction& raised = h.bare.runtime.actions[0];
    EXPECT_EQ(raised.target, NIMBREL_TARGET_SURFACE);
    // The action must name the handle the core was given by its runtime, which is how an
    // application finds the surface meant.
    EXPECT_EQ(raised.surface, h.core().runtime.handle);
    EXPECT_EQ(raised.action.tag, c.tag);
    c.check(raised.action.action);
  }
}

// The directions lie just outside the accepted range: -1 is below its start and 4 is above the
// last value of both the split and the resize enumeration. The rejection is logged under the name
// of the entry point called, not of the helper the three share.
TEST(SurfaceRequests, ADirectionOutsideItsEnumerationAsksNothing) {
  BareHandle h;
  LogCapture log;
  nimbrel_surface_split(h.surface(), 4);
  nimbrel_surface_split_focus(h.surface(), -1);
  nimbrel_surface_split_resize(h.surface(), 4, 10);
  EXPECT_THAT(h.bare.runtime.actions, IsEmpty());
  EXPECT_THAT(log.lines(),
              ElementsAre("error(embedded_window): error in nimbrel_surface_split err=error.InvalidValue",
                          "error(embedded_window): error in nimbrel_surface_split_focus err=error.InvalidValue",
                          "error(embedded_window): error in nimbrel_surface_split_resize err=error.InvalidValue"));
}

// The result is the application's own answer. A false one still means the action was parsed and
// raised, so the action is recorded in both rounds.
TEST(SurfaceBindingAction, ANewSplitReachesTheApplicationWhichAnswers) {
  for (const bool handled : {true, false}) {
    BareHandle h;
    h.bare.runtime.answers[NIMBREL_ACTION_NEW_SPLIT] = handled;
    const std::string action = "new_split:right";
    EXPECT_EQ(nimbrel_surface_binding_action(h.surface(), action.data(), action.size()), handled);
    ASSERT_EQ(h.bare.runtime.actions.size(), 1u);
    EXPECT_EQ(h.bare.runtime.actions[0].action.tag, NIMBREL_ACTION_NEW_SPLIT);
    EXPECT_EQ(h.bare.runtime.actions[0].action.action.new_split, NIMBREL_SPLIT_RIGHT);
    EXPECT_EQ(h.bare.runtime.actions[0].surface, h.core().runtime.handle);
  }
}

TEST(SurfaceBindingAction, TextThatIsNoActionOrAFailedActionIsLogged) {
  // This text parses, and only performing it fails, so it takes the second of the two error paths.
  // The other cases stop at the parser, the empty text included.
  const std::string too_long = "csi:" + std::string(130, 'A');
  const struct {
    std::string action;
    std::string line;
  } cases[] = {
      {"no_such_action", "error parsing binding action action=no_such_action err=error.InvalidAction"},
      {"new_split:sideways", "error parsing binding action action=new_split:sideways err=error.InvalidFormat"},
      {"", "error parsing binding action action= err=error.InvalidFormat"},
      {too_long, "error performing binding action action=" + too_long + " err=error.NoSpaceLeft"},
  };
  for (const auto& c : cases) {
    BareHandle h;
    LogCapture log;
    EXPECT_FALSE(nimbrel_surface_binding_action(h.surface(), c.action.data(), c.action.size())) << c.action;
    EXPECT_THAT(log.lines(), ElementsAre("error(embedded_window): " + c.line));
    EXPECT_THAT(h.bare.runtime.actions, IsEmpty());
    // A failed action must not leave part of its output behind for the terminal's child.
    EXPECT_EQ(drainWrites(h.core().io_mailbox), "");
  }
}

// The reply is an OSC 52 sequence with the text in base64, where "abc" becomes "YWJj". With
// clipboard-read=allow the read completes although `confirmed` is false, and the finished request
// leaves the core's list.
TEST(SurfaceClipboardCompletion, AReadIsAnsweredThroughTheInterface) {
  BareHandle h({"--clipboard-read=allow"});
  ASSERT_EQ(h.core().startClipboardRequest(surface::Clipboard::standard,
                                           {.kind = surface::ClipboardRequest::Kind::osc_52_read, .clipboard = 0}),
            true);
  nimbrel_surface_complete_clipboard_request(h.surface(), "abc", h.bare.runtime.reads.at(0).request, false);
  EXPECT_EQ(drainWrites(h.core().io_mailbox), "\x1b]52;c;YWJj\x1b\\");
  EXPECT_EQ(h.core().clipboard_requests.size(), 0u);
}

TEST(SurfaceClipboardCompletion, AFailureIsLogged) {
  // Declared before the surface, so it outlives everything the surface allocated from it.
  nimbrel::testing::SwitchedAllocator allocator;
  BareHandle h({"--clipboard-read=allow"}, allocator);
  ASSERT_EQ(h.core().startClipboardRequest(surface::Clipboard::standard,
                                           {.kind = surface::ClipboardRequest::Kind::osc_52_read, .clipboard = 0}),
            true);
  LogCapture log;
  // Allocation fails only while the request is being completed: starting it has to succeed first,
  // and the switch is turned back before the surface is torn down.
  allocator.failing = true;
  nimbrel_surface_complete_clipboard_request(h.surface(), "abc", h.bare.runtime.reads.at(0).request, false);
  allocator.failing = false;
  EXPECT_THAT(log.lines(),
              ElementsAre("error(embedded_window): error completing clipboard request err=error.OutOfMemory"));
  // A failed completion also uses up the request, so its state pointer must not be passed in
  // again.
  EXPECT_EQ(h.core().clipboard_requests.size(), 0u);
}

// Opacity alone decides: both cases ask for a blur of 5, but at 1 the call returns early and at
// 0.9 it logs one line.
TEST(WindowBackgroundBlur, AnOpaqueWindowIsLeftAloneAndATranslucentOneStaysUnblurred) {
  const struct {
    const char* opacity;
    std::size_t lines;
  } cases[] = {{"--background-opacity=1", 0}, {"--background-opacity=0.9", 1}};
  for (const auto& c : cases) {
    testing::InterfaceApp app({c.opacity, "--background-blur=5"});
    ASSERT_NE(app.app, nullptr);
    LogCapture log;
    // The entry point ignores its window argument, so the address of a local variable will do.
    int window = 0;
    nimbrel_set_window_background_blur(app.app, &window);
    EXPECT_EQ(log.lines().size(), c.lines) << c.opacity;
    if (c.lines == 1) {
      EXPECT_EQ(log.lines()[0], "info(embedded_window): background-blur is not supported on this platform, the "
                                "window stays unblurred");
    }
  }
}

}  // namespace
}  // namespace nimbrel::embed
