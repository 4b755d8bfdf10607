/*
 * Checks which lengths and versions OS2::init accepts and that it reads the fields from the right
 * offsets. The tables are synthetic: apart from the version, each byte holds its own offset, so
 * the value of a field tells where it was read from. Bytes builds such a table, and u16At and
 * u32At work out what a correct read must give.
 */
#include "font/opentype/OS2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace nimbrel::font::opentype {
namespace {

// `length` bytes, each its own offset, behind the version; in memory of
// exactly that size, so a read past it is seen by the address sanitizer.
struct Bytes {
  Bytes(std::uint16_t version, std::size_t length) : size(length), data(std::make_unique<std::byte[]>(length)) {
    for (std::size_t i = 0; i < length; ++i) data[i] = std::byte(i);
    // The version replaces the first two bytes after the fill. The guards let tables of 0 and 1
    // bytes be built, which are too short to hold it.
    if (length > 0) data[0] = std::byte(version >> 8);
    if (length > 1) data[1] = std::byte(version);
  }
  std::span<const std::byte> span() const { return {data.get(), size}; }

  std::size_t size;
  std::unique_ptr<std::byte[]> data;
};

// What a big-endian number at `offset` reads as when every byte is its offset.
constexpr std::uint16_t u16At(std::uint16_t offset) { return std::uint16_t(offset << 8 | (offset + 1)); }
// For example u32At(42) is 0x2A2B2C2D, the bytes 42 to 45 in order.
constexpr std::uint32_t u32At(std::uint32_t offset) { return std::uint32_t(u16At(offset)) << 16 | u16At(offset + 2); }

TEST(OS2, LengthsAndVersions) {
  struct Case {
    std::uint16_t version;
    std::size_t length;
    Result<void> result;
  };
  // Versions 0, 1, 2 and 5 are tried one byte short of their length and exactly at it. An empty
  // result stands for success.
  const Case cases[] = {
      {0, 0, fail(Error::EndOfStream)},  {0, 1, fail(Error::EndOfStream)},
      {0, 77, fail(Error::EndOfStream)}, {0, 78, {}},
      {1, 85, fail(Error::EndOfStream)}, {1, 86, {}},
      {2, 95, fail(Error::EndOfStream)}, {2, 96, {}},
      {3, 96, {}},                       {4, 96, {}},
      {5, 99, fail(Error::EndOfStream)}, {5, 100, {}},
      {6, 100, fail(Error::OS2VersionNotSupported)},
      {0xFFFF, 200, fail(Error::OS2VersionNotSupported)},
  };
  for (const Case& c : cases) {
    const Bytes bytes(c.version, c.length);
    const auto table = OS2::init(bytes.span());
    EXPECT_EQ(table.has_value(), c.result.has_value()) << c.version << " " << c.length;
    // The errors can be compared only when both sides failed; a disagreement has already been
    // reported above.
    if (!table && !c.result) {
      EXPECT_EQ(table.error(), c.result.error()) << c.version << " " << c.length;
    }
  }
}

TEST(OS2, FieldsAtTheirOffsets) {
  // Version 5 is the one that has all the fields, and 100 bytes is its exact length.
  const Bytes bytes(5, 100);
  const OS2 table = *OS2::init(bytes.span());
  EXPECT_EQ(table.version, 5u);
  EXPECT_EQ(table.xAvgCharWidth, std::int16_t(u16At(2)));
  EXPECT_EQ(table.usWeightClass, u16At(4));
  EXPECT_EQ(table.usWidthClass, u16At(6));
  EXPECT_EQ(table.fsType, u16At(8));
  EXPECT_EQ(table.ySubscriptXSize, std::int16_t(u16At(10)));
  EXPECT_EQ(table.ySuperscriptYOffset, std::int16_t(u16At(24)));
  EXPECT_EQ(table.yStrikeoutSize, std::int16_t(u16At(26)));
  EXPECT_EQ(table.yStrikeoutPosition, std::int16_t(u16At(28)));
  EXPECT_EQ(table.sFamilyClass, std::int16_t(u16At(30)));
  EXPECT_EQ(table.panose[0], 32u);
  // The first and last elements together show that the array covers offsets 32 to 41.
  EXPECT_EQ(table.panose[9], 41u);
  EXPECT_EQ(table.ulUnicodeRange1, u32At(42));
  EXPECT_EQ(table.ulUnicodeRange4, u32At(54));
  EXPECT_EQ(table.achVendID[0], 58u);
  EXPECT_EQ(table.achVendID[3], 61u);
  EXPECT_EQ(table.fsSelection, u16At(62));
  EXPECT_EQ(table.usFirstCharIndex, u16At(64));
  EXPECT_EQ(table.usLastCharIndex, u16At(66));
  EXPECT_EQ(table.sTypoAscender, std::int16_t(u16At(68)));
  EXPECT_EQ(table.sTypoDescender, std::int16_t(u16At(70)));
  EXPECT_EQ(table.sTypoLineGap, std::int16_t(u16At(72)));
  EXPECT_EQ(table.usWinAscent, u16At(74));
  EXPECT_EQ(table.usWinDescent, u16At(76));
  // An absent optional never equals a value, so from here on the comparisons also prove that the
  // field is present.
  EXPECT_EQ(table.ulCodePageRange1, u32At(78));
  EXPECT_EQ(table.ulCodePageRange2, u32At(82));
  EXPECT_EQ(table.sxHeight, std::int16_t(u16At(86)));
  EXPECT_EQ(table.sCapHeight, std::int16_t(u16At(88)));
  EXPECT_EQ(table.usDefaultChar, u16At(90));
  EXPECT_EQ(table.usBreakChar, u16At(92));
  EXPECT_EQ(table.usMaxContext, u16At(94));
  EXPECT_EQ(table.usLowerOpticalPointSize, u16At(96));
  EXPECT_EQ(table.usUpperOpticalPointSize, u16At(98));
}

TEST(OS2, FieldsPastTheVersionAreAbsent) {
  // All three tables here are 100 bytes long, enough for version 5, so a field can be absent only
  // because of the version number.
  const Bytes v0(0, 100);
  const OS2 zero = *OS2::init(v0.span());
  EXPECT_EQ(zero.ulCodePageRange1, std::nullopt);
  EXPECT_EQ(zero.sxHeight, std::nullopt);
  const Bytes v1(1, 100);
  const OS2 one = *OS2::init(v1.span());
  EXPECT_EQ(one.ulCodePageRange2, u32At(82));
  EXPECT_EQ(one.sCapHeight, std::nullopt);
  const Bytes v4(4, 100);
  const OS2 four = *OS2::init(v4.span());
  EXPECT_EQ(four.usMaxContext, u16At(94));
  EXPECT_EQ(four.usLowerOpticalPointSize, std::nullopt);
}

}  // namespace
}  // namespace nimbrel::font::opentype
