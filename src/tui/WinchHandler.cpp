#include "tui/WinchHandler.h"

#include <csignal>

#include <atomic>

namespace nimbrel::tui {
namespace {

constinit std::atomic<bool> handler_installed{false};

}  // namespace

void noteWinchHandlerInstalled() noexcept { handler_installed.store(true); }

void restoreDefaultWinchHandling() noexcept {
  if (!handler_installed.exchange(false)) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, nullptr);
}

}  // namespace nimbrel::tui
