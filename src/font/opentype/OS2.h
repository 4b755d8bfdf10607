#pragma once

// The 'OS/2' table: the font's metrics for Windows and its classification.
// Fields a version does not have are absent.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "base/Error.h"

namespace nimbrel::font::opentype {

struct OS2 {
  std::uint16_t version;
  std::int16_t xAvgCharWidth;
  std::uint16_t usWeightClass;
  std::uint16_t usWidthClass;
  std::uint16_t fsType;
  std::int16_t ySubscriptXSize;
  std::int16_t ySubscriptYSize;
  std::int16_t ySubscriptXOffset;
  std::int16_t ySubscriptYOffset;
  std::int16_t ySuperscriptXSize;
  std::int16_t ySuperscriptYSize;
  std::int16_t ySuperscriptXOffset;
  std::int16_t ySuperscriptYOffset;
  std::int16_t yStrikeoutSize;
  std::int16_t yStrikeoutPosition;
  std::int16_t sFamilyClass;
  std::array<std::uint8_t, 10> panose;
  std::uint32_t ulUnicodeRange1;
  std::uint32_t ulUnicodeRange2;
  std::uint32_t ulUnicodeRange3;
  std::uint32_t ulUnicodeRange4;
  std::array<std::uint8_t, 4> achVendID;
  std::uint16_t fsSelection;
  std::uint16_t usFirstCharIndex;
  std::uint16_t usLastCharIndex;
  std::int16_t sTypoAscender;
  std::int16_t sTypoDescender;
  std::int16_t sTypoLineGap;
  std::uint16_t usWinAscent;
  std::uint16_t usWinDescent;
  // From version 1.
  std::optional<std::uint32_t> ulCodePageRange1{};
  std::optional<std::uint32_t> ulCodePageRange2{};
  // From version 2.
  std::optional<std::int16_t> sxHeight{};
  std::optional<std::int16_t> sCapHeight{};
  std::optional<std::uint16_t> usDefaultChar{};
  std::optional<std::uint16_t> usBreakChar{};
  std::optional<std::uint16_t> usMaxContext{};
  // From version 5.
  std::optional<std::uint16_t> usLowerOpticalPointSize{};
  std::optional<std::uint16_t> usUpperOpticalPointSize{};

  // fsSelection's bit 7: the typographic ascender, descender and line gap
  // are the ones to lay lines out with.
  static constexpr std::uint16_t use_typo_metrics = 1 << 7;

  // Versions 0 to 5, each at least as long as its fields. EndOfStream for
  // a table too short, OS2VersionNotSupported for another version.
  [[nodiscard]] static Result<OS2> init(std::span<const std::byte> bytes) noexcept;
};

}  // namespace nimbrel::font::opentype
