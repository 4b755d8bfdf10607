#pragma once

// Rich text as the conversion to Markdown reads it: paragraphs of styled
// runs, each paragraph with the lists it stands in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

// How a list numbers its items.
enum class ListMarkerFormat : std::uint8_t { decimal, lowerAlpha, upperAlpha, lowerRoman, upperRoman, bullet };

struct AttributedFont {
  double pointSize = 12;
  bool bold = false;
  bool italic = false;
  bool fixedPitch = false;

  friend bool operator==(const AttributedFont&, const AttributedFont&) = default;
};

struct AttributedRun {
  std::string text;
  // None: the run has no font of its own.
  std::optional<AttributedFont> font = std::nullopt;
  bool strikethrough = false;
  std::optional<std::string> link = std::nullopt;

  friend bool operator==(const AttributedRun&, const AttributedRun&) = default;
};

struct AttributedParagraph {
  // The lists it stands in, the innermost last; none outside a list.
  std::vector<ListMarkerFormat> lists;
  std::vector<AttributedRun> runs;

  std::string text() const;

  friend bool operator==(const AttributedParagraph&, const AttributedParagraph&) = default;
};

struct AttributedText {
  std::vector<AttributedParagraph> paragraphs;

  friend bool operator==(const AttributedText&, const AttributedText&) = default;
};

}  // namespace vorlix
