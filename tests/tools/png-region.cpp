// png-region PNG X Y W H [X Y W H ...]
//
// Prints one line per rectangle of the PNG (pixels, top-left origin): a
// digest of its RGBA pixels, row by row, as 16 hex digits; the number of
// distinct colours in it; and its most frequent colour as #rrggbbaa. Two
// rectangles of the same pixels print the same line. Exit status: 0, 1 when
// the file does not decode or a rectangle leaves the image, 64 for a bad
// command line.

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "ReadPng.h"
#include "ToolNumbers.h"

namespace {

using nimbrel::tools::parseNumber;
using nimbrel::tools::testing::Image;

constexpr int usage_status = 64;

struct Rectangle {
  std::uint32_t x, y, width, height;
};

std::optional<std::uint32_t> number(const char* text) { return parseNumber<std::uint32_t>(text); }

void describe(const Image& image, const Rectangle& area) {
  std::uint64_t digest = 0xcbf29ce484222325u;  // FNV-1a over the bytes
  std::map<std::uint32_t, std::uint64_t> colours;
  for (std::uint32_t y = area.y; y < area.y + area.height; ++y) {
    for (std::uint32_t x = area.x; x < area.x + area.width; ++x) {
      const std::uint8_t* const pixel = &image.rgba[(std::size_t{y} * image.width + x) * 4];
      std::uint32_t colour = 0;
      for (int i = 0; i < 4; ++i) {
        digest = (digest ^ pixel[i]) * 0x100000001b3u;
        colour = colour << 8 | pixel[i];
      }
      ++colours[colour];
    }
  }
  std::uint32_t common = 0;
  std::uint64_t most = 0;
  for (const auto& [colour, count] : colours) {
    if (count > most) common = colour, most = count;
  }
  std::printf("%016llx %zu #%08x\n", static_cast<unsigned long long>(digest), colours.size(), common);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 2) % 4 != 0) {
    std::fputs("usage: png-region PNG X Y W H [X Y W H ...]\n", stderr);
    return usage_status;
  }
  const Image image = nimbrel::tools::testing::readPng(argv[1]);
  if (image.width == 0) {
    std::fprintf(stderr, "png-region: cannot decode %s\n", argv[1]);
    return 1;
  }
  for (int i = 2; i < argc; i += 4) {
    const auto x = number(argv[i]), y = number(argv[i + 1]), width = number(argv[i + 2]),
               height = number(argv[i + 3]);
    if (!x || !y || !width || !height || *width == 0 || *height == 0) {
      std::fputs("usage: png-region PNG X Y W H [X Y W H ...]\n", stderr);
      return usage_status;
    }
    if (std::uint64_t{*x} + *width > image.width || std::uint64_t{*y} + *height > image.height) {
      std::fprintf(stderr, "png-region: %u,%u %ux%u leaves the %ux%u image\n", *x, *y, *width, *height, image.width,
                   image.height);
      return 1;
    }
    describe(image, {*x, *y, *width, *height});
  }
  return 0;
}
