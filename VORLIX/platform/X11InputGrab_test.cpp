#include "platform/X11InputGrab.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/testing/ManualMainQueue.h"

namespace vorlix {
namespace {

// Another client of the same display: the oracle of what the grab holds.
struct OtherClient {
  Display* display = XOpenDisplay(nullptr);
  // Its grabs go before it does: the server frees those of a closed
  // connection in its own time, and the next test's grab would race that.
  ~OtherClient() {
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
  }

  int grabKeyboard() const {
    const int result =
        XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) {
      XUngrabKeyboard(display, CurrentTime);
      XSync(display, False);
    }
    return result;
  }
  void setProperty(Window window, const char* name, Atom type, int format, const void* data, int count) const {
    XChangeProperty(display, window, XInternAtom(display, name, False), type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), count);
    XSync(display, False);
  }
};

struct X11InputGrabTest : ::testing::Test {
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
  }

  testing::ManualMainQueue queue;
  int screen_locks = 0;
  std::vector<LockedPress> presses;
};

TEST_F(X11InputGrabTest, TheGrabKeepsOtherClientsOff) {
  OtherClient other;
  X11InputGrab grab(queue, std::getenv("DISPLAY"), [this] { ++screen_locks; });
  ASSERT_TRUE(grab.grab());
  EXPECT_TRUE(grab.isHeld());
  EXPECT_EQ(other.grabKeyboard(), AlreadyGrabbed);
  grab.release();
  EXPECT_FALSE(grab.isHeld());
  EXPECT_EQ(other.grabKeyboard(), GrabSuccess);

  // Another client holding the keyboard refuses the lock's grab, and the
  // pointer is not left taken.
  XGrabKeyboard(other.display, DefaultRootWindow(other.display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XSync(other.display, False);
  EXPECT_EQ(grab.grab(), std::unexpected(GrabRefusal::alreadyGrabbed));
  EXPECT_EQ(XGrabPointer(other.display, DefaultRootWindow(other.display), False, 0, GrabModeAsync, GrabModeAsync,
                         None, None, CurrentTime),
            GrabSuccess);
}

TEST_F(X11InputGrabTest, PressesReachTheLockAndEscapeAsksForThePassword) {
  X11InputGrab grab(queue, std::getenv("DISPLAY"), [this] { ++screen_locks; });
  grab.setHandlers({.pressed = [this](LockedPress press) { presses.push_back(press); }});
  ASSERT_TRUE(grab.grab());
  // xdotool types through XTest, whose events the grab takes as physical ones.
  ASSERT_EQ(std::system("xdotool key a mousemove 10 10 key Escape click 1"), 0);
  EXPECT_TRUE(queue.runUntil([this] { return presses.size() >= 3; }));
  EXPECT_EQ(presses, (std::vector{LockedPress::press, LockedPress::escape, LockedPress::press}));
  EXPECT_EQ(screen_locks, 0);
}

TEST_F(X11InputGrabTest, FindsAnotherClientsFullScreenWindow) {
  OtherClient other;
  X11InputGrab grab(queue, std::getenv("DISPLAY"), [] {});
  const Window root = DefaultRootWindow(other.display);
  const Window window = XCreateSimpleWindow(other.display, root, 0, 0, 10, 10, 0, 0, 0);
  const Atom fullscreen = XInternAtom(other.display, "_NET_WM_STATE_FULLSCREEN", False);
  const Atom utf8 = XInternAtom(other.display, "UTF8_STRING", False);
  const long active = long(window);
  other.setProperty(root, "_NET_ACTIVE_WINDOW", XA_WINDOW, 32, &active, 1);
  EXPECT_EQ(grab.fullScreenWindowOwner(), std::nullopt) << "not in full screen";
  const long state = long(fullscreen);
  other.setProperty(window, "_NET_WM_STATE", XA_ATOM, 32, &state, 1);
  EXPECT_EQ(grab.fullScreenWindowOwner(), "another app");
  const std::string name = "Films \xc3\xa0 la carte";
  other.setProperty(window, "_NET_WM_NAME", utf8, 8, name.data(), int(name.size()));
  EXPECT_EQ(grab.fullScreenWindowOwner(), name);
  const long own_pid = long(::getpid());
  other.setProperty(window, "_NET_WM_PID", XA_CARDINAL, 32, &own_pid, 1);
  EXPECT_EQ(grab.fullScreenWindowOwner(), std::nullopt) << "the application's own window";
}

}  // namespace
}  // namespace vorlix
