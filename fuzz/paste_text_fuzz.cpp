// Turns its input into what a paste sends the child: the first byte picks
// bracketed paste (bit 0) and trust in its frame (bit 1), the rest is the
// pasted text. Between the framing there is never an end marker, unframed
// there is never a line feed, no control byte a paste must not carry is
// left, and the length is the text's plus the framing's. Text with an end
// marker, or an unframed line feed, always waits for confirmation.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "surface/PasteText.h"

namespace nimbrel::surface::paste {
namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "paste_text_fuzz: %s\n", what);
  std::abort();
}

std::string_view textOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace
}  // namespace nimbrel::surface::paste

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel::surface::paste;
  if (size == 0) return 0;
  const bool bracketed = (data[0] & 1) != 0;
  const bool bracketed_safe = (data[0] & 2) != 0;
  const std::span<const std::uint8_t> text(data + 1, size - 1);
  const std::string_view original = textOf(text);

  std::vector<std::uint8_t> copy(text.begin(), text.end());
  const bool rewritten = needsRewrite(text, bracketed);
  rewrite(copy, bracketed);
  const std::string_view sent = textOf(copy);
  require(rewritten || sent == original, "text that needs no rewrite changed");
  require(!rewritten || sent != original, "a rewrite changed nothing");
  require(!sent.contains(bracket_end), "an end marker inside the frame");
  require(bracketed || !sent.contains('\n'), "a line feed without the frame");
  require(std::ranges::none_of(copy, isSafetyByte), "a control byte left");

  const Framing frame = framing(bracketed);
  const std::string whole = std::string(frame.prefix) + std::string(sent) + std::string(frame.suffix);
  require(whole.size() == text.size() + (bracketed ? bracket_start.size() + bracket_end.size() : 0),
          "the length is not the text's plus the framing");
  require(!bracketed || (whole.starts_with(bracket_start) && whole.ends_with(bracket_end)), "the frame is missing");

  const bool must_confirm = original.contains(bracket_end) || ((!bracketed || !bracketed_safe) && original.contains('\n'));
  require(needsConfirmation(text, bracketed, bracketed_safe) == must_confirm, "the safety check disagrees");
  return 0;
}
