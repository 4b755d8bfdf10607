// nimbrel-font: what the font layer measures of a font file, and which
// installed fonts it finds.
//
//   nimbrel-font metrics FILE [--index N] [--size PT] [--dpi N] [--adjust KEY=VALUE]...
//
// prints one "face.FIELD=VALUE" line per field of the face's measurements,
// then one "grid.FIELD=VALUE" line per field of the cell geometry derived
// from them with the adjust-* settings given (KEY as the configuration
// spells it: "adjust-cell-height=3"). Numbers are the shortest text that
// reads back the same; an absent measurement is "none". The size is 12
// points at 72 dots per inch unless said. Warnings of the measuring go to
// standard error.
//
//   nimbrel-font discover [--family F] [--style S] [--cp N] [--bold] [--italic] [--mono]
//
// prints one "FILE:INDEX" line per installed face that discovery finds for
// the request, best first.
//
//   nimbrel-font fallback --family F --cp N
//
// makes a collection whose one face is the family's first match and prints
// the "FILE:INDEX" of the face that discovery falls back to for the code
// point, or "none".
//
//   nimbrel-font show-face (--cp N | --string S) [--style S] [--presentation text|emoji] [--family F]...
//
// acquires the font grid of those families (the built-in fonts without
// any) at 13 points and 72 dots per inch and prints, for the code point or
// each code point of the text, the line that says which face draws it. The
// exit status is 1 when a face cannot be had or named.
//
//   nimbrel-font sprite --cp N --cell WxH [--span N] [--metric KEY=VALUE]... (-o FILE.png | --pgm | --info)
//
// draws a sprite (a box-drawing glyph, a decoration or cursor at 0x200000
// and up) through the sprite face's render step for that cell, the other
// metrics those of the embedded JetBrains Mono at 13 points and 72 dots per
// inch unless a --metric (KEY a metrics field: box_thickness=2) sets them,
// and writes the trimmed glyph as a gray PNG or plain PGM, or prints
// "width=W height=H offset_x=X offset_y=Y".
//
//   nimbrel-font sheet --cell WxH -o FILE.png
//
// draws every sprite code point, 32 a row, for review by eye.
//
// Code points are decimal, or hexadecimal after "U+" or "0x". All but
// metrics read fontconfig's configuration as fontconfig does
// (FONTCONFIG_FILE, else the system's).

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "base/NumberText.h"
#include "base/TextBuffer.h"
#include "base/Utf8.h"
#include "SpriteCommands.h"
#include "cli/ShowFaceReport.h"
#include "config/Config.h"
#include "config/KeyTable.h"
#include "font/Adjustments.h"
#include "font/Collection.h"
#include "font/Face.h"
#include "font/Metrics.h"
#include "font/SharedGridSet.h"
#include "font/discovery/Discover.h"
#include "font/discovery/DiscoverFallback.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontSystem.h"
#include "platform/log/Log.h"
#include "ToolNumbers.h"

namespace {

using namespace nimbrel;
using namespace nimbrel::tools;

constexpr int usage_error = 2;
constexpr std::string_view usage =
    "usage: nimbrel-font metrics FILE [--index N] [--size PT] [--dpi N] [--adjust KEY=VALUE]...\n"
    "       nimbrel-font discover [--family F] [--style S] [--cp N] [--bold] [--italic] [--mono]\n"
    "       nimbrel-font fallback --family F --cp N\n"
    "       nimbrel-font show-face (--cp N | --string S) [--style S] [--presentation text|emoji] [--family F]...\n";

struct Arguments {
  std::string file;
  std::uint32_t index = 0;
  font::DesiredSize size{.points = 12, .xdpi = 72, .ydpi = 72};
  font::Metrics::ModifierSet adjustments{};
};

// "adjust-cell-height=3" into the set; false when it is no adjustment.
bool addAdjustment(font::Metrics::ModifierSet& set, std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  const std::optional<config::Key> setting = config::keyFromName(text.substr(0, equals));
  const std::optional<font::Metrics::Key> metric = setting ? font::adjustedMetric(*setting) : std::nullopt;
  const auto modifier = config::MetricModifier::parse(text.substr(equals + 1));
  if (!metric || !modifier) return false;
  set.put(*metric, *modifier);
  return true;
}

// The arguments, or the message that says what is wrong with them.
std::variant<Arguments, std::string> parseArguments(int argc, char** argv) {
  if (argc < 3) return std::string("the command is metrics FILE");
  Arguments args{.file = argv[2]};
  for (int i = 3; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 == argc) return fmt::format("{} needs a value", arg);
    const std::string_view value = argv[++i];
    const auto bad = [&] { return fmt::format("invalid value for {}: {}", arg, value); };
    if (arg == "--index") {
      const auto index = parseNumber<std::uint32_t>(value);
      if (!index) return bad();
      args.index = *index;
    } else if (arg == "--size") {
      const auto points = parseNumber<float>(value);
      if (!points || !(*points > 0)) return bad();
      args.size.points = *points;
    } else if (arg == "--dpi") {
      const auto dpi = parseNumber<std::uint16_t>(value);
      if (!dpi || *dpi == 0) return bad();
      args.size.xdpi = args.size.ydpi = *dpi;
    } else if (arg == "--adjust") {
      if (!addAdjustment(args.adjustments, value)) return bad();
    } else {
      return fmt::format("unknown option: {}", arg);
    }
  }
  return args;
}

std::string number(double value) {
  TextBuffer text(heapAllocator());
  if (!input::writeShortestFloat(text, value)) return "?";
  return std::string(text.text());
}
std::string number(std::optional<double> value) { return value ? number(*value) : "none"; }
std::string number(std::uint32_t value) { return std::to_string(value); }
std::string number(std::int32_t value) { return std::to_string(value); }

void print(const font::FaceMetrics& face, const font::Metrics& grid) {
#define NIMBREL_PRINT_FACE(name, type) std::printf("face.%s=%s\n", #name, number(face.name).c_str());
  NIMBREL_FACE_METRICS_FIELDS(NIMBREL_PRINT_FACE)
#undef NIMBREL_PRINT_FACE
#define NIMBREL_PRINT_GRID(name, type) std::printf("grid.%s=%s\n", #name, number(grid.name).c_str());
  NIMBREL_METRICS_FIELDS(NIMBREL_PRINT_GRID)
#undef NIMBREL_PRINT_GRID
}

int refuse(const std::string& message) {
  std::fprintf(stderr, "nimbrel-font: %s\n%s", message.c_str(), std::string(usage).c_str());
  return usage_error;
}

int metrics(int argc, char** argv) {
  const auto parsed = parseArguments(argc, argv);
  if (const auto* message = std::get_if<std::string>(&parsed)) return refuse(*message);
  const Arguments& args = std::get<Arguments>(parsed);
  // The measuring's warnings, such as a table that does not parse.
  setLogDestinations({.stderr_ = true, .journal = false});
  auto system = platform::fonts::FontSystem::create();
  if (!system) {
    fmt::print(stderr, "nimbrel-font: no font library: {}\n", system.error());
    return 1;
  }
  auto font = platform::fonts::Font::open(**system, args.file, args.index, args.size.pixels());
  if (!font) {
    fmt::print(stderr, "nimbrel-font: cannot open {}: {}\n", args.file, font.error());
    return 1;
  }
  const auto face = font::Face::initFromFont(std::move(*font), args.size);
  if (!face) {
    fmt::print(stderr, "nimbrel-font: cannot make a face of {}: {}\n", args.file, face.error());
    return 1;
  }
  const font::FaceMetrics metrics = face->getMetrics();
  print(metrics, font::Metrics::calc(metrics).apply(args.adjustments));
  return 0;
}

// "65", "U+41" or "0x41".
std::optional<std::uint32_t> parseCodepoint(std::string_view text) {
  for (const std::string_view prefix : {"U+", "0x"}) {
    if (text.starts_with(prefix)) {
      std::uint32_t value = 0;
      const std::string_view digits = text.substr(prefix.size());
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
      if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
      return value;
    }
  }
  return parseNumber<std::uint32_t>(text);
}

// The request of discover's and fallback's options (texts point into
// argv), or the message that says what is wrong with them.
std::variant<font::discovery::Descriptor, std::string> parseRequest(int argc, char** argv) {
  font::discovery::Descriptor request;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--bold") {
      request.bold = true;
    } else if (arg == "--italic") {
      request.italic = true;
    } else if (arg == "--mono") {
      request.monospace = true;
    } else if (arg == "--family" || arg == "--style" || arg == "--cp") {
      if (i + 1 == argc) return fmt::format("{} needs a value", arg);
      const std::string_view value = argv[++i];
      if (arg == "--family") {
        request.family = value;
      } else if (arg == "--style") {
        request.style = value;
      } else if (const auto codepoint = parseCodepoint(value)) {
        request.codepoint = *codepoint;
      } else {
        return fmt::format("invalid value for {}: {}", arg, value);
      }
    } else {
      return fmt::format("unknown option: {}", arg);
    }
  }
  return request;
}

std::string faceLine(const platform::fonts::FontPattern& pattern) {
  return fmt::format("{}:{}", pattern.file(), pattern.index());
}

std::unique_ptr<platform::fonts::FontCatalog> makeCatalog(platform::fonts::FontSystem& system) {
  auto catalog = platform::fonts::FontCatalog::create(system);
  if (!catalog) {
    fmt::print(stderr, "nimbrel-font: no font configuration: {}\n", catalog.error());
    return nullptr;
  }
  return std::move(*catalog);
}

int discover(platform::fonts::FontCatalog& catalog, const font::discovery::Descriptor& request) {
  const auto found = font::discovery::discover(catalog, heapAllocator(), request);
  if (!found) {
    fmt::print(stderr, "nimbrel-font: discovery failed: {}\n", found.error());
    return 1;
  }
  for (const platform::fonts::FontPattern& match : found->matches()) std::puts(faceLine(match).c_str());
  return 0;
}

int fallback(platform::fonts::FontCatalog& catalog, const font::discovery::Descriptor& request) {
  auto found = font::discovery::discover(catalog, heapAllocator(), {.family = request.family});
  auto first = found ? found->next() : fail(found.error());
  if (!first || !*first) {
    fmt::print(stderr, "nimbrel-font: no font of the family {}\n", *request.family);
    return 1;
  }
  font::Collection collection(heapAllocator(),
                              font::Collection::LoadOptions{.size = {.points = 12, .xdpi = 72, .ydpi = 72}});
  if (const auto added = collection.addDeferred(std::move(**first), {}); !added) {
    fmt::print(stderr, "nimbrel-font: cannot add the family's face: {}\n", added.error());
    return 1;
  }
  const auto fallen = font::discovery::discoverFallback(catalog, heapAllocator(), collection,
                                                        {.codepoint = request.codepoint});
  if (!fallen) {
    fmt::print(stderr, "nimbrel-font: fallback failed: {}\n", fallen.error());
    return 1;
  }
  std::puts(fallen->empty() ? "none" : faceLine((*fallen)[0]).c_str());
  return 0;
}

int findFonts(int argc, char** argv) {
  const std::string_view command = argv[1];
  const auto parsed = parseRequest(argc, argv);
  if (const auto* message = std::get_if<std::string>(&parsed)) return refuse(*message);
  const font::discovery::Descriptor& request = std::get<font::discovery::Descriptor>(parsed);
  if (command == "fallback" && (!request.family || request.codepoint == 0)) {
    return refuse("fallback needs --family and --cp");
  }
  auto system = platform::fonts::FontSystem::create();
  if (!system) {
    fmt::print(stderr, "nimbrel-font: no font library: {}\n", system.error());
    return 1;
  }
  const auto catalog = makeCatalog(**system);
  if (!catalog) return 1;
  return command == "discover" ? discover(*catalog, request) : fallback(*catalog, request);
}

// A stdio stream as a writer.
class FileWriter final : public input::Writer {
 public:
  explicit FileWriter(std::FILE* file) noexcept : file_(file) {}
  Result<void> write(std::string_view bytes) noexcept override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) return fail(Error::WriteFailed);
    return {};
  }

 private:
  std::FILE* file_;
};

struct ShowFace {
  std::vector<char32_t> codepoints;
  font::Style style = font::Style::regular;
  std::optional<font::Presentation> presentation;
  std::vector<std::string_view> families;
};

std::variant<ShowFace, std::string> parseShowFace(int argc, char** argv) {
  ShowFace request;
  bool given = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 == argc) return fmt::format("{} needs a value", arg);
    const std::string_view value = argv[++i];
    const auto bad = [&] { return fmt::format("invalid value for {}: {}", arg, value); };
    if (arg == "--cp") {
      const auto codepoint = parseCodepoint(value);
      if (!codepoint || given) return bad();
      request.codepoints.assign(1, char32_t(*codepoint));
      given = true;
    } else if (arg == "--string") {
      if (given) return bad();
      for (std::string_view rest = value; !rest.empty();) {
        const auto codepoint = unicode::takeCodepoint(rest);
        if (!codepoint) return bad();
        request.codepoints.push_back(*codepoint);
      }
      given = true;
    } else if (arg == "--style") {
      const auto style = input::enumFromName<font::Style>(value);
      if (!style) return bad();
      request.style = *style;
    } else if (arg == "--presentation") {
      const auto presentation = input::enumFromName<font::Presentation>(value);
      if (!presentation) return bad();
      request.presentation = *presentation;
    } else if (arg == "--family") {
      request.families.push_back(value);
    } else {
      return fmt::format("unknown option: {}", arg);
    }
  }
  if (!given) return std::string("show-face needs --cp or --string");
  return request;
}

int showFace(int argc, char** argv) {
  const auto parsed = parseShowFace(argc, argv);
  if (const auto* message = std::get_if<std::string>(&parsed)) return refuse(*message);
  const ShowFace& request = std::get<ShowFace>(parsed);
  auto config = config::Config::makeDefault();
  for (const std::string_view family : request.families) {
    if (!config || !(*config)->parseField("font-family", family)) {
      fmt::print(stderr, "nimbrel-font: cannot configure the family {}\n", family);
      return 1;
    }
  }
  auto system = platform::fonts::FontSystem::create();
  if (!system) {
    fmt::print(stderr, "nimbrel-font: no font library: {}\n", system.error());
    return 1;
  }
  const auto catalog = makeCatalog(**system);
  if (!catalog || !config) return 1;
  font::SharedGridSet set(heapAllocator(), *catalog);
  auto grid = set.acquire(**config, {.points = 13, .xdpi = 72, .ydpi = 72});
  if (!grid) {
    fmt::print(stderr, "nimbrel-font: no font grid: {}\n", grid.error());
    return 1;
  }
  FileWriter out(stdout), err(stderr);
  for (const char32_t codepoint : request.codepoints) {
    const auto status =
        cli::showFace::printCodepoint(out, err, grid->grid(), request.style, request.presentation, codepoint);
    if (!status) return 1;
    if (*status) return **status;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "metrics") return metrics(argc, argv);
  if (command == "discover" || command == "fallback") return findFonts(argc, argv);
  if (command == "show-face") return showFace(argc, argv);
  if (command == "sprite") return spriteCommand(argc, argv);
  if (command == "sheet") return sheetCommand(argc, argv);
  return refuse("the command is metrics FILE, discover, fallback, show-face, sprite or sheet");
}
