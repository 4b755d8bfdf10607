/*
 * Checks that SvgIndex refuses malformed headers, takes its limits from the outer records and
 * finds glyphs by range. Tables are assembled byte by byte with svgTable and then moved into a
 * Table, whose allocation ends where the data does. The last test compares the binary search with
 * a plain scan over random ranges. An index only views the bytes, so each Table has to stay alive
 * while its index is used.
 */
#include "font/opentype/SvgIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace nimbrel::font::opentype {
namespace {

// A table in memory of exactly its size, so that a read past its end is
// seen by the address sanitizer.
class Table {
 public:
  explicit Table(const std::vector<std::uint8_t>& bytes)
      : size_(bytes.size()), bytes_(std::make_unique<std::byte[]>(bytes.size())) {
    for (std::size_t i = 0; i < size_; ++i) bytes_[i] = std::byte(bytes[i]);
  }
  std::span<const std::byte> span() const { return {bytes_.get(), size_}; }

 private:
  std::size_t size_;
  std::unique_ptr<std::byte[]> bytes_;
};

// High byte first, as OpenType stores its numbers.
void putU16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(std::uint8_t(value >> 8));
  bytes.push_back(std::uint8_t(value));
}

void putU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  putU16(bytes, std::uint16_t(value >> 16));
  putU16(bytes, std::uint16_t(value));
}

// Version, index offset 10, reserved, then the index: `count`, and records
// for the ranges given (documents are not needed here).
std::vector<std::uint8_t> svgTable(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& ranges,
                                   std::uint16_t count, std::uint16_t version = 0, std::uint32_t offset = 10) {
  // The header takes 2 + 4 + 4 = 10 bytes, which is why the default offset is 10. The count is
  // written as given, not taken from the ranges, so that a test can claim more or fewer records
  // than there are.
  std::vector<std::uint8_t> bytes;
  putU16(bytes, version);
  putU32(bytes, offset);
  putU32(bytes, 0);
  putU16(bytes, count);
  for (const auto& [start, end] : ranges) {
    putU16(bytes, start);
    putU16(bytes, end);
    putU32(bytes, 0);
    putU32(bytes, 0);
  }
  return bytes;
}

TEST(SvgIndex, Headers) {
  struct Case {
    const char* reason;
    std::vector<std::uint8_t> bytes;
    Result<bool> has_index;  // an index, no SVG glyphs, or the error
  };
  // The offset 9999 is clamped to the table's 12 bytes, which leaves none for the count. In the
  // table cut short, offset 6 leaves one byte of 7 where the count needs two. Three records
  // claimed with 24 bytes held gives 24 / 12 = 2, too few, and that yields no index rather than an
  // error.
  const Case cases[] = {
      {"empty", {}, fail(Error::InvalidSVGTable)},
      {"one byte", {0}, fail(Error::InvalidSVGTable)},
      {"version 1", svgTable({{10, 20}}, 1, 1), fail(Error::InvalidSVGTable)},
      {"no room for the offset", {0, 0, 0, 0, 0}, fail(Error::InvalidSVGTable)},
      {"offset past the end, clamped: no count", svgTable({}, 0, 0, 9999), fail(Error::InvalidSVGTable)},
      {"count cut short", {0, 0, 0, 0, 0, 6, 0}, fail(Error::InvalidSVGTable)},
      {"no records", svgTable({}, 0), false},
      {"more records claimed than held", svgTable({{10, 20}, {30, 40}}, 3), false},
      {"a count far past the end", svgTable({{10, 20}}, 0xFFFF), false},
      {"records that fit", svgTable({{10, 20}, {30, 40}}, 2), true},
      {"fewer claimed than held", svgTable({{10, 20}, {30, 40}}, 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const Table table(c.bytes);
    const auto index = SvgIndex::init(table.span());
    // This has to stop the test, since the branches below read an error or a value that both sides
    // must have.
    ASSERT_EQ(index.has_value(), c.has_index.has_value());
    if (!index) {
      EXPECT_EQ(index.error(), c.has_index.error());
    } else {
      EXPECT_EQ(index->has_value(), *c.has_index);
    }
  }
}

TEST(SvgIndex, RangesAreReadFromTheFirstAndLastRecord) {
  const Table table(svgTable({{10, 20}, {30, 40}, {50, 60}}, 3));
  const auto index = SvgIndex::init(table.span());
  ASSERT_TRUE(index && *index);
  EXPECT_EQ((*index)->count, 3u);
  EXPECT_EQ((*index)->first_glyph, 10u);
  EXPECT_EQ((*index)->last_glyph, 60u);
  for (const std::uint16_t glyph : {10, 15, 20, 30, 40, 50, 60}) EXPECT_TRUE((*index)->contains(glyph)) << glyph;
  // 21, 25, 29, 41 and 49 lie between first_glyph and last_glyph but in no range, so the search
  // itself has to turn them down.
  for (const std::uint16_t glyph : {0, 9, 21, 25, 29, 41, 49, 61, 0xFFFF}) {
    EXPECT_FALSE((*index)->contains(glyph)) << glyph;
  }

  // With a count of 1 the last glyph is 20, so 30 is not found although a record for it follows in
  // the bytes.
  const Table fewer(svgTable({{10, 20}, {30, 40}}, 1));
  EXPECT_FALSE((*SvgIndex::init(fewer.span()))->contains(30));
}

TEST(SvgIndex, ContainsAgreesWithAScanOfTheRecords) {
  // The fixed seed makes each run try the same ranges, so a failing round can be repeated.
  std::mt19937 random(41);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> ranges;
    std::uint16_t next = std::uint16_t(random() % 5);
    const int count = 1 + int(random() % 9);
    for (int i = 0; i < count; ++i) {
      // Each start is at least one past the previous end, which gives the ascending, separate
      // ranges the search depends on. A gap of zero makes neighbours touch. Nine ranges add at
      // most 7 each to a start of 4, so the numbers stay at 67 or below.
      const std::uint16_t start = std::uint16_t(next + random() % 4);
      const std::uint16_t end = std::uint16_t(start + random() % 4);
      ranges.emplace_back(start, end);
      next = std::uint16_t(end + 1);
    }
    const Table table(svgTable(ranges, std::uint16_t(ranges.size())));
    const auto index = SvgIndex::init(table.span());
    ASSERT_TRUE(index && *index);
    // The last range ends at next - 1, so the loop also tries three glyphs past it.
    for (std::uint16_t glyph = 0; glyph < next + 3; ++glyph) {
      bool expected = false;
      for (const auto& [start, end] : ranges) expected |= start <= glyph && glyph <= end;
      ASSERT_EQ((*index)->contains(glyph), expected) << "round " << round << " glyph " << glyph;
    }
  }
}

}  // namespace
}  // namespace nimbrel::font::opentype
