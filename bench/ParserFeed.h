#pragma once

// The byte loop of the VT streams without a terminal, for benchmarks: text in
// ground through the bulk decoder, control sequences byte by byte through the
// parser.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "terminal/Parser.h"
#include "terminal/simd/Utf8Decode.h"

namespace nimbrel::bench {

// Feeds `text`, giving `on_action` every action the parser completes (empty
// ones too) and `on_text` every run of code points decoded in ground.
template <class Osc, class OnAction, class OnText>
void feedParser(std::string_view text, terminal::Parser& parser, Osc& osc, std::span<char32_t> codepoints,
                OnAction&& on_action, OnText&& on_text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    if (parser.state() != terminal::Parser::State::ground) {
      for (const auto& action : parser.next(bytes[i++], osc)) on_action(action);
      continue;
    }
    if (bytes[i] == 0x1B) {
      parser.enterEscape();
      ++i;
      continue;
    }
    const std::size_t length = std::min(codepoints.size(), text.size() - i);
    const auto decoded = terminal::simd::decodeUtf8UntilEsc({bytes + i, length}, codepoints);
    on_text(std::span<const char32_t>(codepoints.data(), decoded.count));
    i += decoded.consumed == 0 ? length : decoded.consumed;
  }
}

}  // namespace nimbrel::bench
