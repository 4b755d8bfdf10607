#pragma once

// A string the core allocated for the application, freed with it.

#include <nimbrel/nimbrel.h>

#include <string_view>

namespace vorlix {

class AllocatedString {
 public:
  explicit AllocatedString(nimbrel_string_s string) : string_(string) {}
  AllocatedString(AllocatedString&& other) noexcept : string_(other.string_) { other.string_ = {}; }
  AllocatedString& operator=(AllocatedString&& other) noexcept;
  AllocatedString(const AllocatedString&) = delete;
  AllocatedString& operator=(const AllocatedString&) = delete;
  ~AllocatedString() { nimbrel_string_free(string_); }

  const nimbrel_string_s& cString() const { return string_; }
  // Empty for no string.
  std::string_view string() const { return string_.ptr != nullptr ? std::string_view(string_.ptr, string_.len) : ""; }

 private:
  nimbrel_string_s string_;
};

}  // namespace vorlix
