// nimbrel-raster: fills or strokes a path, given as SVG-like text, with
// opaque black on a transparent surface and writes the surface's alpha as an
// 8-bit grey PNG or as plain PGM on standard output.

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GrayImage.h"
#include "base/Allocator.h"
#include "font/sprite/raster/Batch.h"
#include "font/sprite/raster/Fill.h"
#include "font/sprite/raster/Stroke.h"

namespace {

using namespace nimbrel;
using namespace nimbrel::raster;

// Parses a fill or stroke command into Options, builds a path from its text, draws it once on a
// new surface and writes the alpha of each pixel. Option words are turned into enum values by
// lookUp over constant tables, and lists of numbers, from sizes to path coordinates, all go
// through numbers. main takes the steps in a fixed order: parse, build the path, make the surface,
// draw, copy the alpha out, free, and only then report or write. Path and surface are released by
// hand with the allocator they were made with, so each early return must free what exists by then.
// Bad arguments or an unreadable path exit with 2, later failures with 1.
constexpr int usage_error = 2;
constexpr std::string_view usage =
    "usage: nimbrel-raster fill --size WxH --path TEXT [--aa none|span|span_alt|mask] [--rule non_zero|even_odd]\n"
    "                      [--op NAME] [--format NAME] [--transform a,b,c,d,tx,ty] (-o FILE.png | --pgm)\n"
    "       nimbrel-raster stroke (the options of fill) [--width W] [--cap butt|round|square]\n"
    "                      [--join miter|round|bevel] [--miter-limit M] [--dash a,b,...] [--dash-offset D]\n"
    "                      [--hairline]\n"
    "  TEXT: M x y, L x y, C x1 y1 x2 y2 x y, Z\n"
    "  A stroke's widths and dashes are measured in the space --transform maps from.\n";

// One row of a table that maps an option's word to its enum value; a new word needs a row in its
// table and, to be listed in the help, a change to the usage text.
template <class T>
struct Named {
  std::string_view name;
  T value;
};

constexpr Named<AntiAliasMode> modes[] = {
    {"none", AntiAliasMode::none}, {"span", AntiAliasMode::span},
    {"span_alt", AntiAliasMode::span_alt}, {"mask", AntiAliasMode::mask}};
constexpr Named<LineCap> caps[] = {{"butt", LineCap::butt}, {"round", LineCap::round}, {"square", LineCap::square}};
constexpr Named<LineJoin> joins[] = {{"miter", LineJoin::miter}, {"round", LineJoin::round}, {"bevel", LineJoin::bevel}};
constexpr Named<FillRule> rules[] = {{"non_zero", FillRule::non_zero}, {"even_odd", FillRule::even_odd}};
constexpr Named<PixelFormat> formats[] = {
    {"argb", PixelFormat::argb},     {"xrgb", PixelFormat::xrgb},     {"xbgr", PixelFormat::xbgr},
    {"abgr", PixelFormat::abgr},     {"alpha8", PixelFormat::alpha8}, {"alpha4", PixelFormat::alpha4},
    {"alpha2", PixelFormat::alpha2}, {"alpha1", PixelFormat::alpha1}};
// The enumerator for "xor" is written xor_ because xor is itself an operator word in C++.
constexpr Named<Operator> operators[] = {
    {"clear", Operator::clear},
    {"src", Operator::src},
    {"dst", Operator::dst},
    {"src_over", Operator::src_over},
    {"dst_over", Operator::dst_over},
    {"src_in", Operator::src_in},
    {"dst_in", Operator::dst_in},
    {"src_out", Operator::src_out},
    {"dst_out", Operator::dst_out},
    {"src_atop", Operator::src_atop},
    {"dst_atop", Operator::dst_atop},
    {"xor", Operator::xor_},
    {"plus", Operator::plus},
    {"multiply", Operator::multiply},
    {"screen", Operator::screen},
    {"overlay", Operator::overlay},
    {"darken", Operator::darken},
    {"lighten", Operator::lighten},
    {"color_dodge", Operator::color_dodge},
    {"color_burn", Operator::color_burn},
    {"hard_light", Operator::hard_light},
    {"soft_light", Operator::soft_light},
    {"difference", Operator::difference},
    {"exclusion", Operator::exclusion},
    {"hue", Operator::hue},
    {"saturation", Operator::saturation},
    {"color", Operator::color},
    {"luminosity", Operator::luminosity},
};

// Searches the table from the front for an exact, case-sensitive match. The array is taken by
// reference so that its length is deduced and the loop covers each row.
template <class T, std::size_t N>
std::optional<T> lookUp(const Named<T> (&table)[N], std::string_view name) {
  for (const auto& entry : table) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

// Numbers separated by `separator` (spaces also accepted around them).
std::optional<std::vector<double>> numbers(std::string_view text, char separator) {
  std::vector<double> values;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (true) {
    while (at < end && (*at == ' ' || *at == separator)) ++at;
    if (at == end) return values;
    double value;
    // from_chars stops at the first character that cannot continue the number, and the next round
    // goes on from there: with separator x, "64x48" reads 64, skips the x and reads 48.
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc()) return std::nullopt;
    values.push_back(value);
    at = next;
  }
}

// What parse has read. Width and height start at 0 so that a missing --size is caught by the check
// at the end of parse. The dashes are kept here until strokeOptions hands them to the stroke.
struct Options {
  bool stroking = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string path;
  FillOptions fill{};
  StrokeOptions stroke{};
  std::vector<double> dashes;
  PixelFormat format = PixelFormat::alpha8;
  Transformation transformation{};
  std::string output;
  bool pgm = false;
};

// One number, the whole of `text`.
std::optional<double> number(std::string_view text) {
  const auto values = numbers(text, ',');
  if (!values || values->size() != 1) return std::nullopt;
  return values->front();
}

// Handles the options only a stroke has. False means either an unknown flag or a bad value, and
// parse answers both with the usage text.
bool parseStrokeOption(Options& options, std::string_view flag, std::string_view value) {
  StrokeOptions& stroke = options.stroke;
  if (flag == "--width" || flag == "--miter-limit" || flag == "--dash-offset") {
    const auto n = number(value);
    if (!n) return false;
    (flag == "--width" ? stroke.lineWidth : flag == "--miter-limit" ? stroke.miterLimit : stroke.dashOffset) = *n;
  } else if (flag == "--cap") {
    const auto cap = lookUp(caps, value);
    if (!cap) return false;
    stroke.lineCap = *cap;
  } else if (flag == "--join") {
    const auto join = lookUp(joins, value);
    if (!join) return false;
    stroke.lineJoin = *join;
  } else if (flag == "--dash") {
    const auto dashes = numbers(value, ',');
    // An empty list counts as an error here, so a solid stroke is asked for by leaving --dash out.
    if (!dashes || dashes->empty()) return false;
    options.dashes = *dashes;
  } else {
    return false;
  }
  return true;
}

// Flags without a value are handled first; each remaining flag consumes the argument after it.
// Nullopt stands for any mistake, without saying which.
std::optional<Options> parse(int argc, char** argv) {
  if (argc < 2 || (std::string_view(argv[1]) != "fill" && std::string_view(argv[1]) != "stroke")) return std::nullopt;
  Options options;
  options.stroking = std::string_view(argv[1]) == "stroke";
  options.fill.antiAlias = AntiAliasMode::span;
  for (int i = 2; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--pgm") {
      options.pgm = true;
      continue;
    }
    // For a fill the flag is not taken here and goes on as one that wants a value, which ends in
    // the usage text as well.
    if (flag == "--hairline" && options.stroking) {
      options.stroke.hairline = true;
      continue;
    }
    if (i + 1 >= argc) return std::nullopt;
    const std::string_view value = argv[++i];
    if (flag == "--size") {
      const auto size = numbers(value, 'x');
      if (!size || size->size() != 2) return std::nullopt;
      // The fraction is dropped, so 64.9 becomes 64, and 0.5 becomes 0, which the final check
      // refuses.
      options.width = std::int32_t((*size)[0]);
      options.height = std::int32_t((*size)[1]);
    } else if (flag == "--path") {
      options.path = value;
    } else if (flag == "--aa") {
      const auto mode = lookUp(modes, value);
      if (!mode) return std::nullopt;
      options.fill.antiAlias = *mode;
    } else if (flag == "--rule") {
      const auto rule = lookUp(rules, value);
      if (!rule) return std::nullopt;
      options.fill.fillRule = *rule;
    } else if (flag == "--op") {
      const auto op = lookUp(operators, value);
      if (!op) return std::nullopt;
      options.fill.op = *op;
    } else if (flag == "--format") {
      const auto format = lookUp(formats, value);
      if (!format) return std::nullopt;
      options.format = *format;
    } else if (flag == "--transform") {
      const auto m = numbers(value, ',');
      if (!m || m->size() != 6) return std::nullopt;
      options.transformation = {(*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]};
    } else if (flag == "-o") {
      options.output = value;
    } else if (!options.stroking || !parseStrokeOption(options, flag, value)) {
      return std::nullopt;
    }
  }
  // The last comparison demands exactly one destination. With --pgm alone it compares true with
  // false and passes; with both or neither the sides are equal and the parse fails. A missing
  // --path is no error and leaves an empty path.
  if (options.width < 1 || options.height < 1 || options.pgm == !options.output.empty()) return std::nullopt;
  return options;
}

// The path text: a command letter, then its numbers.
Result<void> buildPath(Allocator& alloc, Path& path, std::string_view text) {
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size()) return {};
    const char command = text[at++];
    const std::size_t next = text.find_first_of("MLCZ", at);
    const auto args = numbers(text.substr(at, next == std::string_view::npos ? text.size() - at : next - at), ',');
    // Lower-case letters do not end a command's numbers, so one in the middle of the text makes
    // the number parse fail here.
    if (!args) return fail(Error::InvalidState);
    const std::vector<double>& a = *args;
    at = next == std::string_view::npos ? text.size() : next;
    if (command == 'M' && a.size() == 2) {
      TRY(path.moveTo(alloc, a[0], a[1]));
    } else if (command == 'L' && a.size() == 2) {
      TRY(path.lineTo(alloc, a[0], a[1]));
    } else if (command == 'C' && a.size() == 6) {
      TRY(path.curveTo(alloc, a[0], a[1], a[2], a[3], a[4], a[5]));
    } else if (command == 'Z' && a.empty()) {
      TRY(path.close(alloc));
    } else {
      return fail(Error::InvalidState);
    }
  }
}

// The fill's settings that strokes share, with the stroke's own.
StrokeOptions strokeOptions(const Options& options) {
  StrokeOptions stroke = options.stroke;
  stroke.dashes = options.dashes;
  stroke.tolerance = options.fill.tolerance;
  stroke.transformation = options.transformation;
  stroke.antiAlias = options.fill.antiAlias;
  stroke.op = options.fill.op;
  return stroke;
}

// Reads one pixel at a time through a span of length one, row by row, so the result has one byte
// per pixel: in an image 10 wide, the pixel at x 3, y 2 is byte 23. Going through the span keeps
// this loop the same for each pixel format.
std::vector<std::uint8_t> alphaOf(const Surface& surface) {
  std::vector<std::uint8_t> alpha;
  for (std::int32_t y = 0; y < surface.height(); ++y) {
    for (std::int32_t x = 0; x < surface.width(); ++x) {
      alpha.push_back(std::uint8_t(surface.getSpan(x, y, 1).loadPartial(0, 1).planes[alpha_plane][0]));
    }
  }
  return alpha;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse(argc, argv);
  if (!options) {
    // Passing data() to fputs works because usage views a whole string literal, which ends in a
    // zero byte.
    std::fputs(usage.data(), stderr);
    return usage_error;
  }
  Allocator& alloc = heapAllocator();
  Path path;
  path.transformation = options->transformation;
  if (!buildPath(alloc, path, options->path)) {
    // A path that failed halfway may already hold nodes, so it is released on this way out too.
    path.release(alloc);
    std::fputs("nimbrel-raster: cannot read the path\n", stderr);
    return usage_error;
  }
  auto surface = Surface::init(alloc, options->format, options->width, options->height);
  if (!surface) {
    path.release(alloc);
    std::fprintf(stderr, "nimbrel-raster: %s\n", errorName(surface.error()).data());
    return 1;
  }
  // The top byte is full and the other three are zero, which is opaque black in this format.
  const Pattern black = Pattern::ofPixel({0xFF000000u, PixelFormat::abgr});
  const auto filled = options->stroking ? strokePath(alloc, *surface, black, path.nodes(), strokeOptions(*options))
                                        : fillPath(alloc, *surface, black, path.nodes(), options->fill);
  path.release(alloc);
  // The alpha is copied out before the surface is freed. Drawing may have failed by now; its
  // result is checked only after both releases, so that the error return needs no cleanup of its
  // own, and the copied bytes are then dropped.
  const std::vector<std::uint8_t> alpha = alphaOf(*surface);
  surface->deinit(alloc);
  if (!filled) {
    std::fprintf(stderr, "nimbrel-raster: %s\n", errorName(filled.error()).data());
    return 1;
  }
  if (options->pgm) {
    printPgm(alpha, options->width, options->height);
    return 0;
  }
  if (!writePng(options->output, alpha, options->width, options->height)) {
    std::fprintf(stderr, "nimbrel-raster: cannot write %s\n", options->output.c_str());
    return 1;
  }
  return 0;
}
