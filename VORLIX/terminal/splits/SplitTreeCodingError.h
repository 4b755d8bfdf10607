#pragma once

// Why a coded split tree could not be read: the kind of failure and the
// message the session store logs. A leaf's own decoder reports its failures
// with the same type, and they reach the caller unchanged.

#include <string>
#include <string_view>

namespace vorlix {

struct SplitTreeCodingError {
  enum class Kind { keyNotFound, typeMismatch, dataCorrupted };

  Kind kind = Kind::dataCorrupted;
  std::string message;

  friend bool operator==(const SplitTreeCodingError&, const SplitTreeCodingError&) = default;

  static SplitTreeCodingError keyNotFound(std::string_view key);
  // A value that is not `expected` (say "an integer") under `key`; an
  // empty key for the tree object itself.
  static SplitTreeCodingError typeMismatch(std::string_view key, std::string_view expected);
  // `version` as its JSON text.
  static SplitTreeCodingError unsupportedVersion(std::string_view version);
  static SplitTreeCodingError noValidNodeType();
  // A direction or path component naming no case, or more than one.
  static SplitTreeCodingError invalidNumberOfKeys();
  static SplitTreeCodingError nestingTooDeep();
};

}  // namespace vorlix
