/*
 * Turns the raw bytes of an 'OS/2' table into an OS2 value. The version in the first two bytes
 * decides how many bytes must be present, and the fields are read only once that length is
 * confirmed. The big-endian readers check no bounds themselves, so a field added here also needs
 * the length of its version to cover it.
 */
#include "font/opentype/OS2.h"

#include "font/opentype/BigEndian.h"

namespace nimbrel::font::opentype {

namespace {

// The length a version's fields need.
std::optional<std::size_t> neededLength(std::uint16_t version) {
  // Each length is where the version's last field ends: 76 + 2 = 78, 82 + 4 = 86, 94 + 2 = 96 and
  // 98 + 2 = 100.
  switch (version) {
    case 0:
      return 78;
    case 1:
      return 86;
    case 2:
    case 3:
    case 4:
      return 96;
    case 5:
      return 100;
    default:
      return std::nullopt;
  }
}

}  // namespace

Result<OS2> OS2::init(std::span<const std::byte> bytes) noexcept {
  if (bytes.size() < 2) return fail(Error::EndOfStream);
  const std::uint16_t version = readU16(bytes, 0);
  const std::optional<std::size_t> needed = neededLength(version);
  // The version is judged before the length, so an unknown one gets this error however long the
  // table is.
  if (!needed) return fail(Error::OS2VersionNotSupported);
  // A longer table is accepted and its extra bytes are ignored.
  if (bytes.size() < *needed) return fail(Error::EndOfStream);

  OS2 table{
      .version = version,
      .xAvgCharWidth = readI16(bytes, 2),
      .usWeightClass = readU16(bytes, 4),
      .usWidthClass = readU16(bytes, 6),
      .fsType = readU16(bytes, 8),
      .ySubscriptXSize = readI16(bytes, 10),
      .ySubscriptYSize = readI16(bytes, 12),
      .ySubscriptXOffset = readI16(bytes, 14),
      .ySubscriptYOffset = readI16(bytes, 16),
      .ySuperscriptXSize = readI16(bytes, 18),
      .ySuperscriptYSize = readI16(bytes, 20),
      .ySuperscriptXOffset = readI16(bytes, 22),
      .ySuperscriptYOffset = readI16(bytes, 24),
      .yStrikeoutSize = readI16(bytes, 26),
      .yStrikeoutPosition = readI16(bytes, 28),
      .sFamilyClass = readI16(bytes, 30),
      .panose = {},
      .ulUnicodeRange1 = readU32(bytes, 42),
      .ulUnicodeRange2 = readU32(bytes, 46),
      .ulUnicodeRange3 = readU32(bytes, 50),
      .ulUnicodeRange4 = readU32(bytes, 54),
      .achVendID = {},
      .fsSelection = readU16(bytes, 62),
      .usFirstCharIndex = readU16(bytes, 64),
      .usLastCharIndex = readU16(bytes, 66),
      .sTypoAscender = readI16(bytes, 68),
      .sTypoDescender = readI16(bytes, 70),
      .sTypoLineGap = readI16(bytes, 72),
      .usWinAscent = readU16(bytes, 74),
      .usWinDescent = readU16(bytes, 76),
  };
  // The two byte arrays fill the gaps left in the offsets above: 32 to 41 and 58 to 61.
  for (std::size_t i = 0; i < table.panose.size(); ++i) table.panose[i] = readU8(bytes, 32 + i);
  for (std::size_t i = 0; i < table.achVendID.size(); ++i) table.achVendID[i] = readU8(bytes, 58 + i);
  // The steps add up: version 5 passes all three, version 1 only this one, and fields not reached
  // stay empty.
  if (version >= 1) {
    table.ulCodePageRange1 = readU32(bytes, 78);
    table.ulCodePageRange2 = readU32(bytes, 82);
  }
  if (version >= 2) {
    table.sxHeight = readI16(bytes, 86);
    table.sCapHeight = readI16(bytes, 88);
    table.usDefaultChar = readU16(bytes, 90);
    table.usBreakChar = readU16(bytes, 92);
    table.usMaxContext = readU16(bytes, 94);
  }
  if (version >= 5) {
    table.usLowerOpticalPointSize = readU16(bytes, 96);
    table.usUpperOpticalPointSize = readU16(bytes, 98);
  }
  return table;
}

}  // namespace nimbrel::font::opentype
