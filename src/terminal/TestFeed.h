#pragma once

// For tests and fuzzers: the VT stream's feed in miniature (bulk decoding up to
// ESC in ground, the byte decoder for a character cut at a run's end, the
// parser inside sequences, CSI parameters in runs) with a handler that writes down what it receives
// as short text events, so a test compares what a handler would see:
//
//   print:abc          printed code points, adjacent ones merged
//   exec:0a            a C0 or C1 control
//   csi:?|1;2:3|h      intermediates | params, each followed by its separator | final
//   esc:(|B            intermediates | final
//   osc:0;title|07     the OSC string | its terminator
//   dcs_hook:$|1|q     dcs_put:text  dcs_unhook
//   apc_start          apc_put:text  apc_end

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "terminal/Parser.h"
#include "terminal/UTF8Decoder.h"
#include "terminal/simd/Utf8Decode.h"

namespace nimbrel::terminal {

// An OSC command parser that keeps the string as it is; its "command" is
// itself.
class RecordingOsc {
 public:
  void reset() { text_.clear(); }
  void next(std::uint8_t byte) { text_.push_back(char(byte)); }
  const osc::Command* end(std::uint8_t terminator) {
    terminator_ = terminator;
    return reinterpret_cast<const osc::Command*>(this);
  }

  std::string describe() const { return fmt::format("{}|{:02x}", text_, terminator_); }

 private:
  std::string text_;
  std::uint8_t terminator_ = 0;
};
static_assert(OscCommandParser<RecordingOsc>);

class EventLog {
 public:
  void add(const Parser::Action& action) {
    using Tag = Parser::Action::Tag;
    switch (action.tag) {
      case Tag::print:
        appendText("print:", encode(action.codepoint));
        return;
      case Tag::execute:
        events_.push_back(fmt::format("exec:{:02x}", action.byte));
        return;
      case Tag::csi_dispatch: {
        const Parser::CsiRecord& csi = action.csi;
        events_.push_back(fmt::format("csi:{}|{}|{}", csi.intermediates, params(csi.params, csi.params_sep),
                                      char(csi.final)));
        return;
      }
      case Tag::esc_dispatch:
        events_.push_back(fmt::format("esc:{}|{}", action.esc.intermediates, char(action.esc.final)));
        return;
      case Tag::osc_dispatch:
        events_.push_back("osc:" + reinterpret_cast<const RecordingOsc*>(action.osc)->describe());
        return;
      case Tag::dcs_hook:
        events_.push_back(fmt::format("dcs_hook:{}|{}|{}", action.dcs.intermediates, params(action.dcs.params, {}),
                                      char(action.dcs.final)));
        return;
      case Tag::dcs_put:
        appendText("dcs_put:", action.byte >= 0x80 ? fmt::format("\\x{:02x}", action.byte) : encode(action.byte));
        return;
      case Tag::dcs_unhook:
        events_.emplace_back("dcs_unhook");
        return;
      case Tag::apc_start:
        events_.emplace_back("apc_start");
        return;
      case Tag::apc_put:
        appendText("apc_put:", encode(action.byte));
        return;
      case Tag::apc_end:
        events_.emplace_back("apc_end");
        return;
    }
  }

  void addAll(const Parser::Actions& actions) {
    for (const auto& action : actions) {
      if (action) add(*action);
    }
  }

  const std::vector<std::string>& events() const { return events_; }

 private:
  // Controls and DEL as \xNN, everything else as UTF-8.
  static std::string encode(char32_t c) {
    if (c < 0x20 || c == 0x7F) return fmt::format("\\x{:02x}", unsigned(c));
    std::string out;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      out += {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
    } else {
      out += {char(0xF0 | c >> 18), char(0x80 | (c >> 12 & 0x3F)), char(0x80 | (c >> 6 & 0x3F)),
              char(0x80 | (c & 0x3F))};
    }
    return out;
  }

  static std::string params(std::span<const std::uint16_t> values, Parser::ParamsSeparators separators) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
      out += std::to_string(values[i]);
      if (separators.colonAfter(i)) {
        out += ':';
      } else if (i + 1 < values.size()) {
        out += ';';
      }
    }
    return out;
  }

  void appendText(std::string_view kind, const std::string& text) {
    if (!events_.empty() && events_.back().starts_with(kind)) {
      events_.back() += text;
    } else {
      events_.push_back(std::string(kind) + text);
    }
  }

  std::vector<std::string> events_;
};

// Steps the parser over every byte, ground included.
inline std::vector<std::string> parseEvents(std::string_view bytes) {
  Parser parser;
  RecordingOsc osc;
  EventLog log;
  for (const char byte : bytes) log.addAll(parser.next(std::uint8_t(byte), osc));
  return log.events();
}

// As parseEvents, but CSI parameters are read in runs wherever the parser
// takes them that way.
inline std::vector<std::string> parseEventsWithCsiRuns(std::string_view text) {
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  Parser parser;
  RecordingOsc osc;
  EventLog log;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t run = parser.nextCsiRun(bytes.subspan(i), [&](const Parser::Action& action) { log.add(action); });
    i += run;
    if (run == 0) log.addAll(parser.next(bytes[i++], osc));
  }
  return log.events();
}

// The feed of a VT stream: runs given one after another behave as their
// concatenation.
class TestFeed {
 public:
  void feed(std::string_view run) {
    for (std::size_t at = 0; at < run.size(); at += codepoints_.size()) feedChunk(run.substr(at, codepoints_.size()));
  }

  const std::vector<std::string>& events() const { return log_.events(); }

 private:
  static constexpr std::uint8_t esc = 0x1B;

  void feedChunk(std::string_view run) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(run.data());
    std::size_t i = 0;
    while (i < run.size() && utf8_.state != UTF8Decoder::accept) decodeByte(bytes[i++]);
    while (i < run.size()) {
      if (parser_.state() != Parser::State::ground) {
        const std::size_t taken =
            parser_.nextCsiRun(std::span(bytes + i, run.size() - i), [this](const Parser::Action& action) {
              log_.add(action);
            });
        i += taken;
        if (taken == 0) log_.addAll(parser_.next(bytes[i++], osc_));
        continue;
      }
      if (bytes[i] == esc) {
        parser_.enterEscape();
        ++i;
        continue;
      }
      const std::span<const std::uint8_t> rest(bytes + i, run.size() - i);
      const simd::DecodedUtf8 decoded = simd::decodeUtf8UntilEsc(rest, std::span(codepoints_).first(rest.size()));
      for (std::size_t k = 0; k < decoded.count; ++k) handOn(codepoints_[k]);
      i += decoded.consumed;
      if (i < run.size() && bytes[i] != esc) {
        while (i < run.size()) decodeByte(bytes[i++]);
      }
    }
  }

  void decodeByte(std::uint8_t byte) {
    utf8_.next(byte, [this](char32_t c) { handOn(c); });
  }

  void handOn(char32_t c) {
    if (c == esc) {
      parser_.enterEscape();
    } else if (c <= 0x0F) {
      log_.add(Parser::Action::execute(std::uint8_t(c)));
    } else {
      log_.add(Parser::Action::print(c));
    }
  }

  Parser parser_;
  UTF8Decoder utf8_;
  RecordingOsc osc_;
  EventLog log_;
  std::array<char32_t, 4096> codepoints_{};
};

// The first place where cutting `input` into two runs changes the events,
// if there is one.
inline std::optional<std::size_t> firstSplitThatDiffers(std::string_view input) {
  TestFeed whole;
  whole.feed(input);
  for (std::size_t split = 1; split < input.size(); ++split) {
    TestFeed parts;
    parts.feed(input.substr(0, split));
    parts.feed(input.substr(split));
    if (parts.events() != whole.events()) return split;
  }
  return std::nullopt;
}

}  // namespace nimbrel::terminal
