// Feeds random bytes to the terminal input parser in random reads, as the
// reader thread does: a 1024-byte buffer that keeps the bytes of an
// unfinished sequence. The parse uses at most its input, never waits at a
// full buffer, fails only for want of memory, and a key's text is valid
// UTF-8 of at most 128 bytes.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <variant>

#include "DiscardLog.h"
#include "FuzzAllocator.h"
#include "base/Utf8.h"
#include "tui/InputParser.h"

namespace {

using nimbrel::tui::InputParser;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "tui_input_fuzz: %s\n", what);
  std::abort();
}

void check(const nimbrel::tui::Key& key) {
  const std::string_view text = key.text.view();
  require(text.size() <= nimbrel::tui::KeyText::capacity, "key text too long");
  require(nimbrel::unicode::isValidUtf8(text), "key text is not UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nimbrel::fuzzing::discardLogLines();
  if (size < 2) return 0;
  // The first byte sets the read lengths, the second which allocation fails.
  const unsigned read_seed = data[0];
  nimbrel::fuzzing::FuzzAllocator allocator(data[1] % 4);
  const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);

  InputParser parser;
  std::array<char, InputParser::buffer_size> buffer;
  std::size_t kept = 0;
  std::size_t at = 0;
  unsigned reads = 0;
  while (at < input.size()) {
    const std::size_t wanted = 1 + (read_seed * 31 + reads++ * 17) % (read_seed % 2 == 0 ? 7 : 1500);
    const std::size_t length = std::min({wanted, buffer.size() - kept, input.size() - at});
    input.substr(at, length).copy(buffer.data() + kept, length);
    at += length;
    const std::string_view bytes(buffer.data(), kept + length);
    std::size_t used = 0;
    while (used < bytes.size()) {
      const std::string_view rest = bytes.substr(used);
      auto parsed = parser.parse(rest, allocator);
      if (!parsed) {
        // The reader ends here, as on any failure.
        require(parsed.error() == nimbrel::Error::OutOfMemory, "failed with an error other than OutOfMemory");
        require(allocator.live_bytes == 0, "paste bytes left allocated");
        return 0;
      }
      require(parsed->n <= rest.size(), "used more than its input");
      require(parsed->n != 0 || rest.size() < InputParser::buffer_size, "waited at a full buffer");
      if (parsed->event) {
        if (auto* press = std::get_if<nimbrel::tui::KeyPress>(&*parsed->event)) check(press->key);
        if (auto* release = std::get_if<nimbrel::tui::KeyRelease>(&*parsed->event)) check(release->key);
        if (auto* paste = std::get_if<nimbrel::tui::Paste>(&*parsed->event)) allocator.freeArray(paste->text);
      }
      if (parsed->n == 0) break;
      used += parsed->n;
    }
    kept = bytes.size() - used;
    std::memmove(buffer.data(), bytes.data() + used, kept);
  }
  require(allocator.live_bytes == 0, "paste bytes left allocated");
  return 0;
}
