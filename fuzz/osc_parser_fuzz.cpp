// Reads its input as OSC strings, each ended by BEL or ESC, fed to one parser
// with no allocator, the heap, or an allocator that fails now and then (the
// first byte chooses). Every string of every command must lie in memory the
// parser owns and end where its command says; after each reset nothing the
// parser took may still be allocated.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "FuzzAllocator.h"
#include "terminal/osc/Parser.h"

namespace nimbrel::terminal::osc {
namespace {

using fuzzing::FuzzAllocator;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "osc_parser_fuzz: %s\n", what);
  std::abort();
}

// Volatile, so that the compiler cannot drop the reads that feed it; a memory checker then sees
// each byte of a command's strings being read.
volatile unsigned char sink;

void touch(std::string_view text) {
  for (const char c : text) sink = sink + static_cast<unsigned char>(c);
}

// Reads one byte past the view, which must be the 0 byte and lie in readable memory too.
void touch(TerminatedString text) {
  touch(text.view());
  require(text.c_str()[text.view().size()] == 0, "a terminated string without its 0 byte");
}

void touch(const std::optional<TerminatedString>& text) {
  if (text) touch(*text);
}

void check(const ChangeWindowTitle& c) { touch(c.value); }
void check(const ChangeWindowIcon& c) { touch(c.value); }
void check(const SemanticPrompt& c) { touch(c.options_unvalidated); }
void check(const ClipboardContents& c) { touch(c.data); }
void check(const ReportPwd& c) { touch(c.value); }
void check(const MouseShape& c) { touch(c.value); }
// Reading the index of each request walks the whole list, so an element in freed memory would be
// touched.
void check(const ColorOperation& c) {
  for (const parsers::color::Request& request : c.requests)
    sink = sink + static_cast<unsigned char>(request.index());
}
void check(const KittyColorProtocol& c) {
  require(c.list.size() <= KittyColorProtocol::max_requests, "too many kitty colour requests");
  for (const KittyColorProtocol::Request& request : c.list.items())
    sink = sink + static_cast<unsigned char>(request.index());
}
void check(const ShowDesktopNotification& c) {
  touch(c.title);
  touch(c.body);
}
void check(const HyperlinkStart& c) {
  touch(c.id);
  touch(c.uri);
  // An empty id is fine, but a link start with an empty URI must not come out as a command.
  require(!c.uri.view().empty(), "a hyperlink without a URI");
}
void check(const ConemuSleep& c) { require(c.duration_ms <= 10000, "a sleep over 10 s"); }
void check(const ConemuShowMessageBox& c) { touch(c.value); }
void check(const ConemuChangeTabTitle& c) { touch(c.value); }
// A report without a progress value counts as 0 and passes.
void check(const ConemuProgressReport& c) { require(c.progress.value_or(0) <= 100, "progress over 100"); }
void check(const ConemuGuimacro& c) { touch(c.value); }
void check(const ConemuRunProcess& c) { touch(c.value); }
void check(const ConemuOutputEnvironmentVariable& c) { touch(c.value); }
void check(const ConemuComment& c) { touch(c.value); }
void check(const KittyTextSizing& c) {
  touch(c.text);
  // A width of 0 is allowed, a scale of 0 is not.
  require(c.scale >= 1 && c.scale <= 7 && c.width <= 7, "text sizing out of range");
}
void check(const KittyClipboardProtocol& c) {
  touch(c.metadata);
  if (c.payload) touch(*c.payload);
}
void check(const ContextSignal& c) {
  touch(c.id);
  touch(c.metadata);
  require(!c.id.empty() && c.id.size() <= ContextSignal::max_id_bytes, "context id length");
}
// When a string is no valid command, end must return null instead of this alternative.
void check(const Invalid&) { require(false, "end returned the invalid command"); }
// These commands carry nothing to check, but std::visit needs an overload for each alternative of
// Command.
void check(const HyperlinkEnd&) {}
void check(const ConemuWaitInput&) {}
void check(const ConemuXtermEmulation&) {}

// alloc and counted are the same object seen in two ways: the parser allocates through the first,
// and the second gives the live byte count. Both are null when the parser runs without an
// allocator. The caller owns the allocator, so it outlives the parser.
void run(std::span<const std::uint8_t> input, Allocator* alloc, const FuzzAllocator* counted) {
  Parser parser(alloc);
  parser.reset();
  for (const std::uint8_t byte : input) {
    if (byte != 0x07 && byte != 0x1B) {
      parser.next(byte);
      continue;
    }
    // The command must be checked before the reset below, since its strings lie in the parser's
    // memory. The terminator is passed on to end; the byte after it already belongs to the next
    // string.
    if (const Command* command = parser.end(byte))
      std::visit([](const auto& payload) { check(payload); }, *command);
    parser.reset();
    if (counted != nullptr) require(counted->live_bytes == 0, "memory held after a reset");
  }
  // Ends a string the input left open, without a terminator; the result is not checked.
  parser.end(std::nullopt);
}

}  // namespace
}  // namespace nimbrel::terminal::osc

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel::terminal::osc;
  // The first byte is needed to choose the allocator; a single byte is enough and gives an empty
  // input.
  if (size == 0) return 0;
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      run(input, nullptr, nullptr);
      break;
    case 1: {
      FuzzAllocator heap(0);
      run(input, &heap, &heap);
      break;
    }
    case 2: {
      // The argument runs from 1 to 8, never 0, which would mean no failures: a first byte of 14
      // comes here by 14 % 3 = 2 and gives 1 + 4 % 8 = 5.
      FuzzAllocator failing(1 + data[0] / 3 % 8);
      run(input, &failing, &failing);
      break;
    }
  }
  return 0;
}
