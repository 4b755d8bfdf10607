// Feeds its input, whole, to each reader of font tables ('OS/2', 'head',
// 'post', 'hhea' and the 'SVG ' document index), as a font's table of that
// kind. Nothing may be read outside the input, and an SVG index must find
// exactly the glyphs its records hold.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "font/opentype/BigEndian.h"
#include "font/opentype/Head.h"
#include "font/opentype/Hhea.h"
#include "font/opentype/OS2.h"
#include "font/opentype/Post.h"
#include "font/opentype/SvgIndex.h"

namespace nimbrel::font::opentype {
namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "font_tables_fuzz: %s\n", what);
  std::abort();
}

void checkSvgIndex(std::span<const std::byte> table) {
  const auto index = SvgIndex::init(table);
  if (!index || !*index) return;
  const SvgIndex& svg = **index;
  require(svg.records.data() >= table.data() &&
              svg.records.data() + svg.records.size() <= table.data() + table.size(),
          "records outside the table");
  require(svg.records.size() == svg.count * SvgIndex::record_size, "records and count disagree");
  // Ranges in ascending order, as the format asks, are what the search
  // assumes; only for those must it agree with a scan.
  bool ascending = true;
  for (std::size_t i = 0; i < svg.count; ++i) {
    const std::uint16_t start = readU16(svg.records, i * SvgIndex::record_size);
    const std::uint16_t end = readU16(svg.records, i * SvgIndex::record_size + 2);
    ascending &= start <= end;
    if (i > 0) ascending &= readU16(svg.records, (i - 1) * SvgIndex::record_size + 2) < start;
  }
  for (std::uint32_t glyph = 0; glyph <= 0xFFFF; glyph += 1 + glyph / 64) {
    bool held = false;
    for (std::size_t i = 0; i < svg.count; ++i) {
      held |= readU16(svg.records, i * SvgIndex::record_size) <= glyph &&
              glyph <= readU16(svg.records, i * SvgIndex::record_size + 2);
    }
    const bool found = svg.contains(std::uint16_t(glyph));
    if (ascending) require(found == held, "the search and a scan of the records disagree");
  }
}

}  // namespace
}  // namespace nimbrel::font::opentype

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel::font::opentype;
  const std::span<const std::byte> table(reinterpret_cast<const std::byte*>(data), size);
  (void)OS2::init(table);
  (void)Head::init(table);
  (void)Post::init(table);
  (void)Hhea::init(table);
  checkSvgIndex(table);
  return 0;
}
