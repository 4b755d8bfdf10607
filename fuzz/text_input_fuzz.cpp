// Random edits of the search field: insertions of valid UTF-8 rich in
// combining marks, joiners, regional indicators and spaces, word moves and
// word deletions, with allocations failing now and then. The text stays
// valid UTF-8, the cursor stays on a grapheme cluster boundary, a
// successful insertion adds exactly its bytes at the cursor, which ends
// after them, and the text never runs past the buffer.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzAllocator.h"
#include "base/Utf8.h"
#include "tui/TextInput.h"
#include "tui/unicode/GraphemeIterator.h"

namespace {

using nimbrel::tui::TextInput;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "text_input_fuzz: %s\n", what);
  std::abort();
}

// Code points whose clusters span several code points, or that sit on
// word boundaries.
constexpr char32_t interesting[] = {
    U' ',     U'\u0301', U'\u200D', U'\U0001F1E6', U'\U0001F1E9', U'\U0001F600', U'\u2764', U'\uFE0F',
    U'\u0915', U'\u094D', U'\u0600', U'\u0903', U'\u1100',     U'\u1161',     U'\u11A8',     U'\r',
    U'\n',     U'\u00E9', U'\U0001F3FB',
};

// Valid UTF-8 made of the bytes: ASCII as it is, other bytes as one of the
// interesting code points.
std::string textOf(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    text += value < 0x80 ? std::string(1, byte)
                         : std::string(nimbrel::unicode::encodeUtf8(interesting[value % std::size(interesting)]).view());
  }
  return text;
}

bool onClusterBoundary(std::string_view text, std::size_t cursor) {
  if (cursor == 0 || cursor == text.size()) return true;
  nimbrel::tui::unicode::GraphemeIterator clusters(text);
  while (const auto cluster = clusters.next()) {
    if (cluster->start == cursor) return true;
    if (cluster->start > cursor) return false;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  nimbrel::fuzzing::FuzzAllocator allocator(data[0] % 8);
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    TextInput field(allocator);
    while (!input.empty()) {
      const unsigned op = static_cast<unsigned char>(input[0]) % 6;
      input.remove_prefix(1);
      const std::size_t length_before = field.beforeCursor().size() + field.afterCursor().size();
      switch (op) {
        case 0:
        case 1: {
          const std::size_t count = input.empty() ? 0 : static_cast<unsigned char>(input[0]) % 16;
          if (!input.empty()) input.remove_prefix(1);
          const std::string text = textOf(input.substr(0, count));
          input.remove_prefix(std::min(count, input.size()));
          const std::size_t cursor = field.beforeCursor().size();
          if (field.insertSliceAtCursor(text)) {
            const std::string whole = std::string(field.beforeCursor()) + std::string(field.afterCursor());
            require(whole.size() == length_before + text.size(), "insertion lost bytes");
            require(std::string_view(whole).substr(cursor, text.size()) == text, "insertion changed its bytes");
            require(field.beforeCursor().size() >= cursor + text.size(), "the cursor is inside the insertion");
          }
          break;
        }
        case 2:
          field.moveBackwardWordwise();
          break;
        case 3:
          field.moveForwardWordwise();
          break;
        case 4:
          field.deleteWordBefore();
          break;
        case 5:
          field.deleteWordAfter();
          break;
      }
      const std::size_t length = field.beforeCursor().size() + field.afterCursor().size();
      require(length <= field.capacity(), "the text runs past the buffer");
      require(op >= 4 ? length <= length_before : op >= 2 ? length == length_before : length >= length_before,
              "an edit changed the length the wrong way");
      const std::string text = std::string(field.beforeCursor()) + std::string(field.afterCursor());
      require(nimbrel::unicode::isValidUtf8(text), "the text is not UTF-8");
      require(onClusterBoundary(text, field.beforeCursor().size()), "the cursor splits a cluster");
    }
  }
  require(allocator.live_bytes == 0, "the buffer was not freed");
  return 0;
}
