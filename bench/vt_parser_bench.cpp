// Terminal output of several kinds fed the way the VT streams feed it: text in
// ground through the bulk decoder, control sequences byte by byte through the
// parser, actions counted instead of applied.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "ParserFeed.h"
#include "terminal/Parser.h"

namespace {

using nimbrel::terminal::Parser;

// Measures how fast terminal output passes through the decoder and the parser when nothing is done
// with the result. Each text repeats one kind of piece up to about 1 MiB, and every iteration
// sends it through a new CountingFeed, whose callbacks only add up actions and code points. The
// OSC parser is replaced by this one, which ignores its bytes and ends without a command, so the
// title figures leave out the work of parsing OSC contents.
struct NullOsc {
  void reset() {}
  void next(std::uint8_t) {}
  const nimbrel::terminal::osc::Command* end(std::uint8_t) { return nullptr; }
};

class CountingFeed {
 public:
  void feed(std::string_view text) {
    // The callback also runs for empty actions, so only those holding a value are counted.
    nimbrel::bench::feedParser(
        text, parser_, osc_, codepoints_, [&](const auto& action) { actions_ += action.has_value(); },
        [&](std::span<const char32_t> run) { printed_ += run.size(); });
  }

  std::size_t total() const { return actions_ + printed_; }

 private:
  Parser parser_;
  NullOsc osc_;
  // Scratch space lent to feedParser for decoded text. The parentheses matter: braces would make a
  // vector of one element with the value 4096.
  std::vector<char32_t> codepoints_ = std::vector<char32_t>(4096);
  std::size_t actions_ = 0;
  std::size_t printed_ = 0;
};

using Piece = std::string (*)(std::mt19937&);

std::string word(std::mt19937& random) {
  std::string out;
  for (unsigned n = 2 + random() % 8; n > 0; --n) out += char('a' + random() % 26);
  return out;
}

// A coloured file listing.
std::string colouredListing(std::mt19937& random) {
  // Picks a foreground colour from 31 to 36, so each name of 2 to 9 letters comes with two SGR
  // sequences.
  return "\x1b[01;" + std::to_string(31 + random() % 6) + "m" + word(random) + "\x1b[0m  ";
}

// A full-screen program redrawing cells.
std::string cursorMoves(std::mt19937& random) {
  return "\x1b[" + std::to_string(1 + random() % 50) + ";" + std::to_string(1 + random() % 200) + "H\x1b[38;2;" +
         std::to_string(random() % 256) + ";" + std::to_string(random() % 256) + ";" + std::to_string(random() % 256) +
         "m" + word(random);
}

// About one word in ten ends its line, which mixes CR and LF into the printed text.
std::string plainText(std::mt19937& random) { return word(random) + (random() % 10 == 0 ? "\r\n" : " "); }

std::string titles(std::mt19937& random) { return "\x1b]2;" + word(random) + " - " + word(random) + "\x07"; }

// Pieces are appended whole, so the text runs slightly past 1 MiB and never ends inside a
// sequence.
std::string corpus(Piece piece) {
  std::mt19937 random(1);
  std::string out;
  while (out.size() < (1u << 20)) out += piece(random);
  return out;
}

void feed(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    // A new feed per iteration starts with a fresh parser and zero counts.
    CountingFeed feed;
    feed.feed(text);
    benchmark::DoNotOptimize(feed.total());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

const struct {
  const char* name;
  std::string text;
} corpora[] = {
    {"coloured_listing", corpus(colouredListing)},
    {"cursor_moves", corpus(cursorMoves)},
    {"plain_text", corpus(plainText)},
    {"osc_titles", corpus(titles)},
};

// Must stay below corpora, since initialization within a file runs from top to bottom and this
// loop reads the finished texts.
[[maybe_unused]] const bool registered = [] {
  for (const auto& c : corpora) benchmark::RegisterBenchmark((std::string("vtFeed/") + c.name).c_str(), feed, c.text);
  return true;
}();

}  // namespace
