// Feeds arbitrary bytes, cut into random slices, through the terminal-only
// stream into a small terminal, and checks the screen's invariants after
// every slice. A width of 1000 columns makes the active area span pages.
//
// Input: byte 0 picks the size, byte 1 seeds the slice lengths, the rest is
// the stream.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

#include "DiscardLog.h"
#include "platform/log/Log.h"
#include "terminal/ScreenIntegrity.h"
#include "terminal/TerminalStream.h"

namespace nimbrel::terminal {
namespace {

// Keeps the warnings formatted but written nowhere.
struct Size {
  std::uint16_t cols;
  std::uint16_t rows;
};
constexpr std::array<Size, 4> sizes = {{{1, 1}, {10, 5}, {80, 24}, {1000, 60}}};

constexpr std::uint16_t features[] = {1, 22};

// Every callback answers, so that every reply is built.
void answerEverything(StreamHandler& handler) {
  handler.write_pty = [](StreamHandler&, std::string_view) {};
  handler.bell = [](StreamHandler&) {};
  handler.color_scheme = [](StreamHandler&) -> std::optional<bool> { return false; };
  handler.device_attributes = [](StreamHandler&) { return DeviceAttributes{.primary = {62, features}, .secondary = {}, .tertiary = {}}; };
  handler.enquiry = [](StreamHandler&) { return std::string_view("enq"); };
  handler.size = [](StreamHandler&) -> std::optional<SizeReportSize> { return SizeReportSize{7, 15, 24, 80}; };
  handler.xtversion = [](StreamHandler&) { return std::string_view("fuzz"); };
}

void checkScreen(const Screen& screen) {
  if (const auto problem = checkIntegrity(screen)) {
    std::fprintf(stderr, "integrity: %s\n", problem->c_str());
    std::abort();
  }
}

}  // namespace
}  // namespace nimbrel::terminal

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nimbrel::fuzzing::discardLogLines();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel::terminal;
  if (size < 2) return 0;
  const Size screen_size = sizes[data[0] % sizes.size()];
  auto terminal = Terminal::init(nimbrel::heapAllocator(), {.cols = screen_size.cols,
                                                            .rows = screen_size.rows,
                                                            .scrollback_limit = 200'000});
  if (!terminal) return 0;
  StreamHandler handler(*terminal);
  if (data[1] & 0x80) answerEverything(handler);
  TerminalStream<StreamHandler> stream(handler);
  std::minstd_rand random(data[1]);
  const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);
  for (std::size_t at = 0; at < input.size();) {
    const std::size_t length = std::uniform_int_distribution<std::size_t>(1, 64)(random);
    stream.nextSlice(input.substr(at, length));
    at += length;
    checkScreen(terminal->screen());
  }
  return 0;
}
