#pragma once

// Bytes in, control functions out, with no pseudo-terminal behind them: the
// stream reads text in bulk up to each ESC, steps the VT parser through
// sequences, and hands everything to its handler. The handler is a template
// parameter so that printing costs no virtual call per character.
//
// Parser and UTF-8 state carry over between nextSlice calls: a sequence or a
// character cut between two calls is completed by the second.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "terminal/Parser.h"
#include "terminal/Screen.h"
#include "terminal/StreamHandler.h"
#include "terminal/UTF8Decoder.h"
#include "terminal/simd/CellRuns.h"
#include "terminal/osc/Parser.h"
#include "terminal/simd/Utf8Decode.h"

namespace nimbrel::terminal {

template <class H>
concept TerminalStreamHandler = requires(H& handler, const Parser::Action& action, std::uint8_t byte) {
  handler.print(char32_t{});
  handler.execute(byte);
  handler.dispatch(action);
  handler.horizontalTab(std::uint16_t{});
  handler.linefeed();
  handler.carriageReturn();
};

template <TerminalStreamHandler H = StreamHandler>
class TerminalStream {
 public:
  using Handler = H;

  // Input is read in chunks of this many bytes, so that the code points of
  // one chunk fit a fixed buffer.
  static constexpr std::size_t chunk_size = 4096;

  explicit TerminalStream(Handler handler) noexcept
      : handler(std::move(handler)), osc(&this->handler.terminal.screen().allocator) {}
  // For a handler with no terminal of its own: OSC strings are collected in
  // memory from `osc_allocator`.
  TerminalStream(Handler handler, Allocator& osc_allocator) noexcept
      : handler(std::move(handler)), osc(&osc_allocator) {}
  TerminalStream(const TerminalStream&) = delete;
  TerminalStream& operator=(const TerminalStream&) = delete;

  // Feeds every byte, in order. Nothing fails: what goes wrong is logged.
  void nextSlice(std::string_view input) noexcept {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    for (std::size_t at = 0; at < input.size(); at += chunk_size) {
      nextChunk(std::span(bytes + at, std::min(chunk_size, input.size() - at)));
    }
  }

  // One byte alone, as nextSlice would take it: decoded as text in ground,
  // else a parser step.
  void nextByte(std::uint8_t byte) noexcept {
    if (parser.state() == Parser::State::ground) {
      decodeByte(byte);
    } else {
      next(byte);
    }
  }

  // One parser step and the dispatch of its actions.
  void next(std::uint8_t byte) noexcept {
    for (const std::optional<Parser::Action>& action : parser.next(byte, osc)) {
      if (action) handler.dispatch(*action);
    }
  }

  Handler handler;
  osc::Parser osc;
  Parser parser;
  UTF8Decoder utf8;

 private:
  static constexpr std::uint8_t esc = 0x1B;

  void nextChunk(std::span<const std::uint8_t> chunk) {
    std::size_t p = 0;
    while (p < chunk.size() && utf8.state != UTF8Decoder::accept) decodeByte(chunk[p++]);
    while (p < chunk.size()) {
      // Inside a sequence, and after each ESC, the parser reads until ground;
      // CSI parameters in one loop, everything else a step at a time.
      while (p < chunk.size() && (parser.state() != Parser::State::ground || chunk[p] == esc)) {
        if (parser.state() == Parser::State::ground) {
          if (const std::size_t sgr = plainSgr(chunk.subspan(p)); sgr != 0) {
            p += sgr;
            continue;
          }
          parser.enterEscape();
          ++p;
        } else if (const std::size_t run = parser.nextCsiRun(chunk.subspan(p), dispatchAction()); run != 0) {
          p += run;
        } else {
          next(chunk[p++]);
        }
      }
      if (p == chunk.size()) return;
      const std::span<const std::uint8_t> rest = chunk.subspan(p);
      if (const std::optional<std::size_t> printable = shortPrintableText(rest)) {
        if (*printable != 0) printRun(std::span<const char32_t>(codepoints_.data(), *printable));
        p += *printable;
        // The control that ended the text, as handleTextRun would take it.
        if (p < chunk.size() && chunk[p] != esc) handleText(chunk[p++]);
        continue;
      }
      const simd::DecodedUtf8 decoded = simd::decodeUtf8UntilEsc(rest, std::span(codepoints_).first(rest.size()));
      handleTextRun(std::span<const char32_t>(codepoints_.data(), decoded.count));
      p += decoded.consumed;
      // What the bulk decoder left is a character cut at the chunk's end.
      if (p < chunk.size() && chunk[p] != esc) {
        while (p < chunk.size()) decodeByte(chunk[p++]);
      }
    }
  }

  // Text between sequences is often a character or a few words, and a
  // control such as a line feed often ends it. A short run of printable
  // ASCII that ends at a C0 control (ESC among them) or at the chunk's end
  // is its own code points, each one cell wide, which the bulk decoder
  // would take longer to find: they are widened into codepoints_ in the
  // scan that finds them. Their count, or none when the text goes on
  // otherwise, longer or beyond ASCII.
  std::optional<std::size_t> shortPrintableText(std::span<const std::uint8_t> text) {
    constexpr std::size_t longest = 32;
    constexpr unsigned printable_count = 0x80 - first_single_width;
    const std::size_t bound = std::min(text.size(), longest + 1);
    for (std::size_t n = 0; n < bound; ++n) {
      const std::uint8_t byte = text[n];
      if (byte - first_single_width >= printable_count) {
        if (byte < first_single_width) return n;
        return std::nullopt;
      }
      codepoints_[n] = byte;
    }
    if (text.size() <= longest) return text.size();
    return std::nullopt;
  }

  // The common SGR sequences skip the parser where the handler takes them.
  std::size_t plainSgr(std::span<const std::uint8_t> bytes) {
    if constexpr (requires { handler.plainSgr(bytes); }) {
      return handler.plainSgr(bytes);
    } else {
      return 0;
    }
  }

  auto dispatchAction() {
    return [this](const Parser::Action& action) { handler.dispatch(action); };
  }

  void decodeByte(std::uint8_t byte) {
    utf8.next(byte, [this](char32_t c) { handleText(c); });
  }

  // Code points up to U+00FF, controls aside, are one cell each and start
  // clusters of their own.
  static constexpr char32_t first_single_width = 0x20;
  static constexpr char32_t last_single_width = 0xFF;
  static bool singleWidth(char32_t c) { return c >= first_single_width && c <= last_single_width; }
  static bool aboveLatin1(char32_t c) { return c > last_single_width; }

  // Decoded text: runs of single-width code points, and runs of the code
  // points above them, go to the handler whole when it takes runs.
  void handleTextRun(std::span<const char32_t> text) {
    for (std::size_t k = 0; k < text.size();) {
      if (singleWidth(text[k])) {
        const std::span<const char32_t> run = leadingRun(text.subspan(k), first_single_width, last_single_width);
        printRun(run);
        k += run.size();
      } else if (aboveLatin1(text[k])) {
        const std::span<const char32_t> run = leadingWideRun(text.subspan(k));
        printWideRun(run);
        k += run.size();
      } else {
        handleText(text[k++]);
      }
    }
  }

  // The run `text` starts with, its first code point known to be in it.
  static std::span<const char32_t> leadingRun(std::span<const char32_t> text, char32_t low, char32_t high) {
    return text.first(1 + simd::leadingInRange(text.subspan(1), low, high));
  }

  // Runs above Latin-1 are cut short by the width lookup anyway: a plain scan
  // is as fast as a vector one for them.
  static std::span<const char32_t> leadingWideRun(std::span<const char32_t> text) {
    std::size_t end = 1;
    while (end < text.size() && aboveLatin1(text[end])) ++end;
    return text.first(end);
  }

  void printRun(std::span<const char32_t> run) {
    if constexpr (requires { handler.printRun(run); }) {
      handler.printRun(run);
    } else {
      for (const char32_t c : run) handler.print(c);
    }
  }

  void printWideRun(std::span<const char32_t> run) {
    if constexpr (requires { handler.printWideRun(run); }) {
      handler.printWideRun(run);
    } else {
      for (const char32_t c : run) handler.print(c);
    }
  }

  // A code point of text; C0 controls are handled here, without the parser.
  void handleText(char32_t c) {
    if (c >= 0x10) {
      if (c != esc) return handler.print(c);
      return parser.enterEscape();
    }
    switch (c) {
      case '\t':
        return handler.horizontalTab(1);
      case '\r':
        return handler.carriageReturn();
      case '\n':
      case '\v':
      case '\f':
        return handler.linefeed();
    }
    handler.execute(std::uint8_t(c));
  }

  std::array<char32_t, chunk_size> codepoints_;
};

}  // namespace nimbrel::terminal
