/*
 * Builds the errors that reading a coded split tree can end in, pairing each kind with its
 * finished message, so that the reader only picks the failure and passes the key or the version
 * text to quote.
 */
#include "terminal/splits/SplitTreeCodingError.h"

#include <utility>

namespace vorlix {

SplitTreeCodingError SplitTreeCodingError::keyNotFound(std::string_view key) {
  return {Kind::keyNotFound, "No value found for the key \"" + std::string(key) + "\""};
}

SplitTreeCodingError SplitTreeCodingError::typeMismatch(std::string_view key, std::string_view expected) {
  std::string message = "Expected " + std::string(expected);
  // With "ratio" and "a number" the message reads: Expected a number for the key "ratio".
  if (!key.empty()) message += " for the key \"" + std::string(key) + "\"";
  return {Kind::typeMismatch, std::move(message)};
}

SplitTreeCodingError SplitTreeCodingError::unsupportedVersion(std::string_view version) {
  // The version is quoted as it comes.
  return {Kind::dataCorrupted, "Unsupported SplitTree version: " + std::string(version)};
}

SplitTreeCodingError SplitTreeCodingError::noValidNodeType() {
  return {Kind::dataCorrupted, "No valid node type found"};
}

SplitTreeCodingError SplitTreeCodingError::invalidNumberOfKeys() {
  return {Kind::typeMismatch, "Invalid number of keys found, expected one."};
}

SplitTreeCodingError SplitTreeCodingError::nestingTooDeep() {
  return {Kind::dataCorrupted, "SplitTree nesting too deep"};
}

}  // namespace vorlix
