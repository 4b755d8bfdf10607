// Reads its input as APC strings, each ended by ESC, fed byte by byte to the
// io stream handler's APC path: start, the byte feed of the stream's
// dispatch, and the end, which runs a graphics command and queues its reply
// for the io thread. The first byte chooses the payload limit, whether the
// replies' copies fail now and then, and whether the screen stores images
// at all. Every reply must be one whole graphics response; after each string
// the handler must be inactive and hold no reply memory, and while a string
// is read its payload must stay within the limit (with images off, after it
// nothing may stay allocated).

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>

#include "DiscardLog.h"
#include "FuzzAllocator.h"
#include "platform/loop/Async.h"
#include "terminal/Screen.h"
#include "termio/AppMailbox.h"
#include "termio/IoHandler.h"
#include "termio/IoMailbox.h"

namespace nimbrel::termio {
namespace {

using fuzzing::FuzzAllocator;

// The parser's pairs and bookkeeping beside the payload.
constexpr std::size_t parser_overhead = 4096;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "io_handler_apc_fuzz: %s\n", what);
  std::abort();
}

// Takes every queued message: each must be one graphics response.
void drain(IoMailbox& io) {
  while (const std::optional<IoMessage> message = io.pop()) {
    std::string_view bytes;
    if (message->tag() == IoMessage::Tag::write_small) {
      bytes = {reinterpret_cast<const char*>(message->write_small.data.data()), message->write_small.len};
    } else if (message->tag() == IoMessage::Tag::write_alloc) {
      bytes = {reinterpret_cast<const char*>(message->write_alloc.data), message->write_alloc.len};
      require(bytes.size() > IoMessage::max_small_write, "a short reply copied");
    } else {
      require(false, "a message that is no write");
    }
    require(bytes.size() <= 1024 && bytes.starts_with("\x1b_G") && bytes.ends_with("\x1b\\"),
            "a reply that is no graphics response");
    dispose(*message);
  }
}

struct Mailboxes {
  IoMailbox io{*platform::Async::init()};
  AppMailbox app{{}};
  std::mutex renderer_state;
  std::atomic<bool> stopping{false};
};

void run(std::span<const std::uint8_t> input, std::size_t max_payload, unsigned reply_failures, bool images) {
  static Mailboxes mailboxes;
  FuzzAllocator terminal_allocator(0, std::size_t(64) << 20);
  FuzzAllocator reply_allocator(reply_failures);
  Result<terminal::Terminal> initialised = terminal::Terminal::init(terminal_allocator, {.cols = 20, .rows = 5});
  require(initialised.has_value(), "no terminal");
  const auto terminal = std::make_unique<terminal::Terminal>(std::move(*initialised));
  if (!images) require(terminal->screen().kitty_images.setLimit(0).has_value(), "no limit");
  IoHandler handler(*terminal, reply_allocator,
                    {.io = mailboxes.io, .app = mailboxes.app, .surface = {nullptr, 1},
                     .renderer_state = mailboxes.renderer_state, .stopping = mailboxes.stopping});
  handler.apc = terminal::apc::Handler(max_payload);
  std::lock_guard lock(mailboxes.renderer_state);
  const std::size_t idle = terminal_allocator.live_bytes;
  handler.apcStart();
  for (const std::uint8_t byte : input) {
    if (byte != 0x1B) {
      handler.apc.feed(terminal->screen().allocator, byte);
      if (!images) {
        require(terminal_allocator.live_bytes <= idle + max_payload + parser_overhead, "a payload over its limit");
      }
      continue;
    }
    handler.apcEnd();
    require(handler.apc.state() == terminal::apc::Handler::State::inactive, "a handler still reading");
    drain(mailboxes.io);
    require(reply_allocator.live_bytes == 0, "reply memory held after a string");
    if (!images) require(terminal_allocator.live_bytes == idle, "memory held after a string");
    handler.apcStart();
  }
  handler.apcEnd();
  drain(mailboxes.io);
}

}  // namespace
}  // namespace nimbrel::termio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (nimbrel::fuzzing::discardLogLines(), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::size_t max_payload = std::size_t(1) << (6 + data[0] % 8);
  const unsigned reply_failures = data[0] / 8 % 4 == 0 ? 1 + data[0] % 3 : 0;
  nimbrel::termio::run({data + 1, size - 1}, max_payload, reply_failures, data[0] / 32 % 2 == 0);
  return 0;
}
