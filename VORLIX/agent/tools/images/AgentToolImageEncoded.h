#pragma once

// One image as a model request carries it.

#include <string>

namespace vorlix::AgentToolImageAttachment {

struct Encoded {
  // "image/png", "image/jpeg", "image/gif" or "image/webp".
  std::string mediaType;
  // Standard Base64 with padding and no line breaks.
  std::string base64;

  friend bool operator==(const Encoded&, const Encoded&) = default;
};

}  // namespace vorlix::AgentToolImageAttachment
