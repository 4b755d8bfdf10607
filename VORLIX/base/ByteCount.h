#pragma once

// Byte counts as the user reads them: "1 byte", "12 KB", "1.5 MB", "1.23 GB".

#include <cstdint>
#include <string>

namespace vorlix {

enum class ByteCountStyle {
  // Decimal units: 1 KB is 1,000 bytes.
  file,
  // Binary units: 1 KB is 1,024 bytes.
  memory,
};

enum class ByteCountUnits {
  all,
  // Never below KB nor above MB.
  kilobytesAndMegabytes,
};

// KB without decimals, MB with one, GB and above with two, in the user's
// locale; 0 is "Zero KB".
std::string formatByteCount(std::int64_t bytes, ByteCountStyle style, ByteCountUnits units = ByteCountUnits::all);

}  // namespace vorlix
