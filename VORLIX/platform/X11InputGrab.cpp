#include "platform/X11InputGrab.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace vorlix {
namespace {

constexpr int poll_interval_ms = 250;
constexpr unsigned pointer_events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

// A window property's items, or none.
template <class Item>
std::vector<Item> property(Display* display, Window window, const char* name, Atom type) {
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(display, name, False);
  if (XGetWindowProperty(display, window, atom, 0, 1024, False, type, &actual_type, &format, &count, &remaining,
                         &data) != Success ||
      data == nullptr) {
    return {};
  }
  std::vector<Item> items;
  if (actual_type == type) {
    if (format == 8) {
      items.assign(reinterpret_cast<const Item*>(data), reinterpret_cast<const Item*>(data) + count);
    } else if (format == 32) {
      // Xlib hands 32-bit items as longs.
      const auto* longs = reinterpret_cast<const unsigned long*>(data);
      for (unsigned long at = 0; at < count; ++at) items.push_back(Item(longs[at]));
    }
  }
  XFree(data);
  return items;
}

}  // namespace

X11InputGrab::X11InputGrab(MainQueue& queue, std::string display, std::function<void()> lockScreen)
    : queue_(queue), display_name_(std::move(display)), lock_screen_(std::move(lockScreen)) {}

X11InputGrab::~X11InputGrab() {
  stopping_ = true;
  if (wake_fds_[1] >= 0) (void)::write(wake_fds_[1], "", 1);
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  if (display_ != nullptr) {
    ungrabBoth();
    XCloseDisplay(display_);
  }
  for (const int fd : wake_fds_) {
    if (fd >= 0) ::close(fd);
  }
}

void X11InputGrab::setHandlers(Handlers handlers) {
  std::lock_guard lock(mutex_);
  handlers_ = std::make_shared<Handlers>(std::move(handlers));
}

bool X11InputGrab::connect() {
  if (display_ != nullptr) return true;
  if (display_name_.empty()) return false;
  display_ = XOpenDisplay(display_name_.c_str());
  if (display_ == nullptr) return false;
  if (::pipe2(wake_fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    XCloseDisplay(std::exchange(display_, nullptr));
    return false;
  }
  thread_ = std::thread([this] { serve(); });
  return true;
}

std::expected<void, GrabRefusal> X11InputGrab::grab() {
  std::lock_guard lock(mutex_);
  if (!connect()) return std::unexpected(GrabRefusal::unavailable);
  const std::expected<void, GrabRefusal> grabbed = grabBoth();
  if (grabbed) {
    held_ = true;
    last_beat_ = Clock::now().time_since_epoch().count();
  }
  return grabbed;
}

std::expected<void, GrabRefusal> X11InputGrab::grabBoth() const {
  const Window root = DefaultRootWindow(display_);
  const int keyboard = XGrabKeyboard(display_, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  const int pointer = keyboard == GrabSuccess
                          ? XGrabPointer(display_, root, False, pointer_events, GrabModeAsync, GrabModeAsync, None,
                                         None, CurrentTime)
                          : keyboard;
  if (keyboard == GrabSuccess && pointer == GrabSuccess) {
    XSync(display_, False);
    return {};
  }
  ungrabBoth();
  return std::unexpected(keyboard == AlreadyGrabbed || pointer == AlreadyGrabbed ? GrabRefusal::alreadyGrabbed
                                                                                : GrabRefusal::failed);
}

void X11InputGrab::ungrabBoth() const {
  XUngrabPointer(display_, CurrentTime);
  XUngrabKeyboard(display_, CurrentTime);
  XSync(display_, False);
}

void X11InputGrab::release() {
  std::lock_guard lock(mutex_);
  if (display_ == nullptr || !held_) return;
  ungrabBoth();
  held_ = false;
}

bool X11InputGrab::isHeld() const {
  std::lock_guard lock(mutex_);
  if (display_ == nullptr || !held_) return false;
  // Grabbing what this client holds succeeds again; a grab another client
  // broke or took does not.
  return grabBoth().has_value();
}

void X11InputGrab::beat() { last_beat_ = Clock::now().time_since_epoch().count(); }

std::optional<std::string> X11InputGrab::fullScreenWindowOwner() const {
  std::lock_guard lock(mutex_);
  if (display_ == nullptr && !const_cast<X11InputGrab*>(this)->connect()) return std::nullopt;
  const Window root = DefaultRootWindow(display_);
  const std::vector<Window> active = property<Window>(display_, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
  if (active.empty() || active.front() == None) return std::nullopt;
  const Window window = active.front();
  const std::vector<unsigned long> pid = property<unsigned long>(display_, window, "_NET_WM_PID", XA_CARDINAL);
  if (!pid.empty() && pid.front() == unsigned(::getpid())) return std::nullopt;
  const Atom fullscreen = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  const std::vector<Atom> states = property<Atom>(display_, window, "_NET_WM_STATE", XA_ATOM);
  if (std::find(states.begin(), states.end(), fullscreen) == states.end()) return std::nullopt;
  const std::vector<char> name =
      property<char>(display_, window, "_NET_WM_NAME", XInternAtom(display_, "UTF8_STRING", False));
  return name.empty() ? std::string("another app") : std::string(name.begin(), name.end());
}

void X11InputGrab::serve() {
  const int x_fd = ConnectionNumber(display_);
  while (!stopping_) {
    pollfd watched[] = {{x_fd, POLLIN, 0}, {wake_fds_[0], POLLIN, 0}};
    ::poll(watched, 2, poll_interval_ms);
    std::unique_lock lock(mutex_);
    readEvents();
    if (!stalled()) continue;
    std::weak_ptr<Handlers> handlers = handlers_;
    lock.unlock();
    if (lock_screen_) lock_screen_();
    queue_.post([handlers] {
      if (const auto current = handlers.lock(); current && current->stalled) current->stalled();
    });
  }
}

void X11InputGrab::readEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    std::optional<LockedPress> press;
    if (event.type == KeyPress) {
      press = XLookupKeysym(&event.xkey, 0) == XK_Escape ? LockedPress::escape : LockedPress::press;
    } else if (event.type == ButtonPress) {
      press = LockedPress::press;
    }
    if (press && held_) {
      queue_.post([handlers = std::weak_ptr(handlers_), kind = *press] {
        if (const auto current = handlers.lock(); current && current->pressed) current->pressed(kind);
      });
    }
  }
}

bool X11InputGrab::stalled() {
  if (!held_) return false;
  const Clock::duration since = Clock::now().time_since_epoch() - Clock::duration(last_beat_.load());
  if (since < stallLimit) return false;
  ungrabBoth();
  held_ = false;
  return true;
}

}  // namespace vorlix
