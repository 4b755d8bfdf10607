// Feeds its input to the io stream, whose DCS requests and tmux control mode
// run with a small byte limit (the first byte chooses it) on an allocator
// that fails now and then (the second byte; 0 never fails). Whenever a DCS
// hook or byte has failed, the DCS state must be inactive at once; once a
// terminator ends whatever the input left open, the state must be inactive,
// no viewer left, and, with every queued message disposed of, nothing the
// handler allocated may stay allocated.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "FuzzAllocator.h"
#include "FuzzTerminal.h"
#include "platform/log/Log.h"
#include "termio/IoHandler.h"

namespace nimbrel::termio {
namespace {

using fuzzing::FuzzAllocator;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "io_dcs_fuzz: %s\n", what);
  std::abort();
}

// Keeps no line, but notes the failure lines of a DCS hook or byte.
class FailureWatch final : public LogBackend {
 public:
  void journal(platform::LogType, std::string_view, std::string_view text) noexcept override {
    if (text.find("error putting byte into DCS handler") != std::string_view::npos ||
        text.find("error initializing DCS hook") != std::string_view::npos) {
      failed = true;
    }
  }
  bool writeStandardError(std::string_view) noexcept override { return true; }
  bool failed = false;
};

FailureWatch& failureWatch() {
  static FailureWatch watch;
  setLogBackend(watch);
  setLogDestinations({.stderr_ = true, .journal = true});
  return watch;
}

IoMailbox& ioMailbox() {
  static IoMailbox mailbox(*platform::Async::init());
  return mailbox;
}

AppMailbox& appMailbox() {
  static AppMailbox mailbox({});
  return mailbox;
}

// Disposes of everything queued so far.
void drain(GrowableArray<IoMessage>& deferred) {
  for (const IoMessage& message : deferred) dispose(message);
  deferred.clear();
  while (const std::optional<AppMessage> message = appMailbox().pop()) dispose(*message);
}

}  // namespace
}  // namespace nimbrel::termio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel;
  using namespace nimbrel::termio;
  if (size < 2) return 0;
  FailureWatch& watch = failureWatch();
  const std::uint64_t limit = 4 + data[0];
  FuzzAllocator allocator(data[1] < 2 ? 0 : data[1]);
  Result<terminal::Terminal> created =
      terminal::Terminal::init(fuzzing::terminalAllocator(), {.cols = 20, .rows = 5});
  if (!created) return 0;
  terminal::Terminal term = std::move(*created);
  std::mutex renderer_state;
  std::atomic<bool> stopping{false};
  GrowableArray<IoMessage> deferred;
  {
    IoStream stream(IoHandler(term, allocator,
                              {.io = ioMailbox(), .app = appMailbox(), .surface = {nullptr, 1},
                               .renderer_state = renderer_state, .stopping = stopping},
                              limit));
    stream.handler.deferred = &deferred;
    std::lock_guard lock(renderer_state);
    const auto feed = [&](std::string_view bytes) {
      for (const char byte : bytes) {
        watch.failed = false;
        stream.nextSlice({&byte, 1});
        if (watch.failed) require(stream.handler.dcsState() == IoHandler::DcsState::inactive, "active after a failure");
        drain(deferred);
      }
    };
    feed({reinterpret_cast<const char*>(data) + 2, size - 2});
    // Ends a string or sequence the input left open.
    feed("\x18\x1b\\");
    require(stream.handler.dcsState() == IoHandler::DcsState::inactive, "a DCS still active at the end");
    require(stream.handler.tmuxViewer() == nullptr, "a viewer outlived its DCS");
    deferred.release(allocator);
    require(allocator.live_bytes == 0, "the handler kept memory after its DCS ended");
  }
  return 0;
}
