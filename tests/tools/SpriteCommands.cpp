/*
 * Draws the sprite font's glyphs from the command line, one at a time or all on one sheet. Both
 * commands take the metrics of an embedded font, replace the cell size and render each glyph
 * through a throwaway atlas, whose pixels are copied out before it is freed. The result is then
 * printed or written as a gray PNG. Arguments are checked before anything is rendered; a mistake
 * in them gives exit status 2, a later failure 1.
 */
#include "SpriteCommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "GrayImage.h"
#include "base/Allocator.h"
#include "font/Atlas.h"
#include "font/EmbeddedFonts.h"
#include "font/Face.h"
#include "font/Metrics.h"
#include "font/sprite/DrawFunction.h"
#include "font/sprite/Face.h"
#include "platform/fonts/FontSystem.h"
#include "ToolNumbers.h"

namespace {

using namespace nimbrel;
using namespace nimbrel::tools;

constexpr int usage_error = 2;
constexpr std::string_view usage =
    "usage: nimbrel-font sprite --cp N --cell WxH [--span N] [--metric KEY=VALUE]... (-o FILE.png | --pgm | --info)\n"
    "       nimbrel-font sheet --cell WxH -o FILE.png\n";

int refuse(const std::string& message) {
  std::fprintf(stderr, "nimbrel-font: %s\n%s", message.c_str(), std::string(usage).c_str());
  return usage_error;
}

std::optional<double> parseReal(std::string_view text) {
  double value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters are refused too: "1.5x" parses as 1.5 but stops short of the end.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "65", "U+41" or "0x41".
std::optional<std::uint32_t> parseCodepoint(std::string_view text) {
  for (const std::string_view prefix : {"U+", "0x"}) {
    if (text.starts_with(prefix)) return parseNumber<std::uint32_t>(text.substr(prefix.size()), 16);
  }
  return parseNumber<std::uint32_t>(text);
}

template <class T>
bool parseInto(T& field, std::string_view text) {
  std::optional<T> value;
  if constexpr (std::is_same_v<T, double>) {
    value = parseReal(text);
  } else {
    value = parseNumber<T>(text);
  }
  // On a bad value the field keeps what it had.
  if (value) field = *value;
  return value.has_value();
}

// "box_thickness=2" into the metrics; false for no field or a bad value.
bool setMetric(font::Metrics& metrics, std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view key = text.substr(0, equals), value = text.substr(equals + 1);
#define NIMBREL_SET_METRIC(name, type) \
  if (key == #name) return parseInto(metrics.name, value);
  // The list expands to one comparison for each field in it, so a field added to the list can be
  // set by its name at once.
  NIMBREL_METRICS_FIELDS(NIMBREL_SET_METRIC)
#undef NIMBREL_SET_METRIC
  return false;
}

// The cell geometry of the embedded JetBrains Mono at 13 points and 72 dpi.
std::optional<font::Metrics> defaultMetrics() {
  auto system = platform::fonts::FontSystem::create();
  if (!system) return std::nullopt;
  const font::DesiredSize size{.points = 13, .xdpi = 72, .ydpi = 72};
  auto face = font::Face::initFromMemory(**system, font::embeddedFont(font::EmbeddedFont::jetbrains_mono_regular),
                                         size);
  if (!face) return std::nullopt;
  return font::Metrics::calc(face->getMetrics());
}

struct Cell {
  std::uint32_t width, height;
};

std::optional<Cell> parseCell(std::string_view text) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = parseNumber<std::uint32_t>(text.substr(0, x));
  const auto h = parseNumber<std::uint32_t>(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return Cell{*w, *h};
}

// A rendered glyph with its pixels lifted out of the atlas.
struct Rendered {
  font::Glyph glyph;
  std::vector<std::uint8_t> pixels;
};

Result<Rendered> render(std::uint32_t codepoint, const font::Metrics& metrics, std::uint8_t span) {
  // Room for the whole padded canvas, and the atlas's blank border.
  const std::uint64_t width = std::uint64_t(metrics.cell_width) * std::max<std::uint8_t>(span, 1);
  // The atlas is square, its side the longer one and half as much again: a 10 by 20 cell with span
  // 1 gives 20 * 3 / 2 + 4 = 34. The sums are in 64 bits so that a huge cell cannot wrap round to
  // below the limit.
  const std::uint64_t side = std::max<std::uint64_t>(width, metrics.cell_height) * 3 / 2 + 4;
  // At most 32768 a side, which at a byte a pixel keeps the atlas within 1 GiB.
  if (side > 1u << 15) return std::unexpected(Error::InvalidWidth);
  Allocator& alloc = heapAllocator();
  font::Atlas atlas = TRY(font::Atlas::init(alloc, std::uint32_t(side), font::Atlas::Format::grayscale));
  const auto glyph = font::sprite::renderGlyph(alloc, atlas, codepoint, metrics, span);
  Rendered rendered;
  if (glyph) {
    rendered.glyph = *glyph;
    for (std::uint32_t y = 0; y < glyph->height; ++y) {
      // The atlas holds one row after another, so with side 34 a glyph at (1, 1) starts at 1 * 34
      // + 1 = 35 and its next row at 69.
      const auto row = atlas.pixels().subspan((std::size_t(glyph->atlas_y) + y) * atlas.size() + glyph->atlas_x,
                                              glyph->width);
      rendered.pixels.insert(rendered.pixels.end(), row.begin(), row.end());
    }
  }
  // Freed before the glyph is checked, so that a failed render releases it as well.
  atlas.deinit(alloc);
  if (!glyph) return std::unexpected(glyph.error());
  return rendered;
}

struct SpriteRequest {
  std::uint32_t codepoint = 0;
  std::optional<Cell> cell;
  std::uint8_t span = 1;
  // Views into argv, which outlives the request.
  std::vector<std::string_view> metrics;
  std::string output;
  bool pgm = false;
  bool info = false;
};

std::variant<SpriteRequest, std::string> parseSprite(int argc, char** argv) {
  SpriteRequest request;
  bool codepoint_given = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The two flags take no value, so they are handled before one is asked for.
    if (arg == "--pgm") {
      request.pgm = true;
      continue;
    }
    if (arg == "--info") {
      request.info = true;
      continue;
    }
    if (i + 1 == argc) return fmt::format("{} needs a value", arg);
    const std::string_view value = argv[++i];
    const auto bad = [&] { return fmt::format("invalid value for {}: {}", arg, value); };
    if (arg == "--cp") {
      const auto codepoint = parseCodepoint(value);
      if (!codepoint) return bad();
      request.codepoint = *codepoint;
      codepoint_given = true;
    } else if (arg == "--cell") {
      request.cell = parseCell(value);
      if (!request.cell) return bad();
    } else if (arg == "--span") {
      const auto span = parseNumber<std::uint8_t>(value);
      if (!span || *span < 1 || *span > 3) return bad();
      request.span = *span;
    } else if (arg == "--metric") {
      // Tried on scratch metrics, so that a bad setting is refused here; metricsFor applies the
      // same text later and need not check it.
      font::Metrics probe;
      if (!setMetric(probe, value)) return bad();
      request.metrics.push_back(value);
    } else if (arg == "-o") {
      request.output = value;
    } else {
      return fmt::format("unknown option: {}", arg);
    }
  }
  if (!codepoint_given || !request.cell) return std::string("sprite needs --cp and --cell");
  // Exactly one output may be chosen: the three tests add up to 0 with none and to 2 or 3 with
  // several.
  if (int(request.pgm) + int(request.info) + int(!request.output.empty()) != 1) {
    return std::string("sprite needs one of -o, --pgm and --info");
  }
  return request;
}

std::optional<font::Metrics> metricsFor(Cell cell, const std::vector<std::string_view>& settings) {
  std::optional<font::Metrics> metrics = defaultMetrics();
  if (!metrics) {
    std::fputs("nimbrel-font: cannot measure the embedded font\n", stderr);
    return std::nullopt;
  }
  // The other metrics stay those of the embedded font unless a setting replaces them. Settings go
  // last and in order, so the later of two for one key wins.
  metrics->cell_width = cell.width;
  metrics->cell_height = cell.height;
  for (const std::string_view setting : settings) setMetric(*metrics, setting);
  return metrics;
}

int failed(Error error) {
  fmt::print(stderr, "nimbrel-font: cannot render: {}\n", errorName(error));
  return 1;
}

}  // namespace

int spriteCommand(int argc, char** argv) {
  const auto parsed = parseSprite(argc, argv);
  if (const auto* message = std::get_if<std::string>(&parsed)) return refuse(*message);
  const SpriteRequest& request = std::get<SpriteRequest>(parsed);
  const std::optional<font::Metrics> metrics = metricsFor(*request.cell, request.metrics);
  if (!metrics) return 1;
  const auto rendered = render(request.codepoint, *metrics, request.span);
  if (!rendered) return failed(rendered.error());
  const font::Glyph& glyph = rendered->glyph;
  if (request.info) {
    std::printf("width=%u height=%u offset_x=%d offset_y=%d\n", glyph.width, glyph.height, glyph.offset_x,
                glyph.offset_y);
  } else if (request.pgm) {
    printPgm(rendered->pixels, std::int32_t(glyph.width), std::int32_t(glyph.height));
  } else if (glyph.width == 0 || glyph.height == 0) {
    // --info and --pgm accept an empty glyph; a PNG needs at least one pixel each way.
    std::fputs("nimbrel-font: the glyph is empty, no image to write\n", stderr);
    return 1;
  } else if (!writePng(request.output, rendered->pixels, std::int32_t(glyph.width), std::int32_t(glyph.height))) {
    std::fprintf(stderr, "nimbrel-font: cannot write %s\n", request.output.c_str());
    return 1;
  }
  return 0;
}

int sheetCommand(int argc, char** argv) {
  std::optional<Cell> cell;
  std::string output;
  // Options come in pairs; a last one without its value ends the loop and is caught by the parity
  // test below.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string_view arg = argv[i];
    if (arg == "--cell") {
      cell = parseCell(argv[i + 1]);
    } else if (arg == "-o") {
      output = argv[i + 1];
    } else {
      return refuse(fmt::format("unknown option: {}", arg));
    }
  }
  // Program, subcommand and pairs make an even argc, as in the 6 of "nimbrel-font sheet --cell
  // 9x18 -o a.png". A cell that did not parse is left empty and is refused here as well.
  if (argc % 2 != 0 || !cell || output.empty()) return refuse("sheet needs --cell WxH and -o FILE.png");
  const std::optional<font::Metrics> metrics = metricsFor(*cell, {});
  if (!metrics) return 1;

  std::vector<std::uint32_t> codepoints;
  for (std::uint32_t c = 0; c < 0x20000B; ++c) {
    // Codepoints without a draw function get no slot, so the sheet has no gaps and follows
    // codepoint order.
    if (font::sprite::drawFunction(c)) codepoints.push_back(c);
  }
  // Each sprite in a slot with a quarter cell of room around its cell, so
  // that ink past the cell's edges shows.
  constexpr std::size_t per_row = 32;
  // A 10 by 20 cell gives a pitch of 15 by 30 and a sheet 480 wide.
  const std::int64_t pitch_x = cell->width + cell->width / 2, pitch_y = cell->height + cell->height / 2;
  const std::int64_t sheet_w = pitch_x * std::int64_t(per_row);
  // Rounded up to whole rows: 33 sprites need 2.
  const std::int64_t sheet_h = pitch_y * std::int64_t((codepoints.size() + per_row - 1) / per_row);
  if (sheet_w * sheet_h > (std::int64_t(1) << 30)) return refuse("the sheet would be too large");
  std::vector<std::uint8_t> sheet(std::size_t(sheet_w * sheet_h));
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const auto rendered = render(codepoints[i], *metrics, 1);
    if (!rendered) return failed(rendered.error());
    const font::Glyph& glyph = rendered->glyph;
    const std::int64_t left = std::int64_t(i % per_row) * pitch_x + cell->width / 4 + glyph.offset_x;
    // offset_y counts up from the cell's bottom edge to the glyph's top. In the first slot of a 10
    // by 20 cell that edge is at 5 + 20 = 25, so an offset_y of 20 puts the top row at 5.
    const std::int64_t top = std::int64_t(i / per_row) * pitch_y + cell->height / 4 + cell->height - glyph.offset_y;
    for (std::uint32_t y = 0; y < glyph.height; ++y) {
      for (std::uint32_t x = 0; x < glyph.width; ++x) {
        const std::int64_t sx = left + x, sy = top + y;
        // Ink that reaches past the sheet is dropped; without this the index would leave the
        // buffer or land in another row.
        if (sx < 0 || sy < 0 || sx >= sheet_w || sy >= sheet_h) continue;
        std::uint8_t& to = sheet[std::size_t(sy * sheet_w + sx)];
        // The larger value stays, so a glyph's blank pixels do not erase ink a neighbour put
        // there.
        to = std::max(to, rendered->pixels[std::size_t(y) * glyph.width + x]);
      }
    }
  }
  if (!writePng(output, sheet, std::int32_t(sheet_w), std::int32_t(sheet_h))) {
    std::fprintf(stderr, "nimbrel-font: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
