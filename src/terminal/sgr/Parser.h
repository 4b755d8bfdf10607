#pragma once

// Walks the parameters of one CSI m sequence, yielding one attribute per step.
// Parameters are read as the VT parser stored them: a list of numbers and, for
// each, whether a colon (rather than a semicolon) followed it.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "terminal/sgr/Attribute.h"

namespace nimbrel::terminal {

namespace sgr {
// The attribute a parameter stands for on its own (no colour form, no
// sub-parameters), if any.
std::optional<Attribute> attributeOfCode(std::uint16_t code);
}  // namespace sgr

class SgrIterator {
 public:
  // Bit i set when parameter i is followed by a colon. A CSI record holds at
  // most 24 parameters; any beyond them count as followed by a semicolon.
  using Separators = std::bitset<24>;

  SgrIterator(std::span<const std::uint16_t> params, Separators params_sep)
      : params_(params), params_sep_(params_sep) {}

  // The next attribute, or nothing once the list is used up. An empty list
  // yields `unset` once. `unknown` attributes point into the parameters.
  std::optional<sgr::Attribute> next();

  // Applies every attribute left to `style`, in order, as next() and
  // sgr::applyAttribute would one at a time; unknown ones change nothing.
  // The colour forms and single codes are taken without building attributes.
  void applyTo(Style& style);

 private:
  bool colonAfter(std::size_t i) const { return i < params_sep_.size() && params_sep_[i]; }
  std::size_t colonRunFrom(std::size_t c) const;
  void skipColonGroup(std::size_t c);
  sgr::Attribute unknownFrom(std::size_t i) const;
  sgr::Attribute colonGroupUnknown(std::size_t i);
  sgr::Attribute underlineStyle(std::size_t i);
  sgr::Attribute color(sgr::Attribute::Tag direct, sgr::Attribute::Tag indexed, std::size_t i);
  std::optional<sgr::Attribute> directColor(sgr::Attribute::Tag tag, std::size_t i);
  bool applyColorForm(Style& style);

  std::span<const std::uint16_t> params_;
  Separators params_sep_;
  std::size_t idx_ = 0;  // the next parameter to read
};

}  // namespace nimbrel::terminal
