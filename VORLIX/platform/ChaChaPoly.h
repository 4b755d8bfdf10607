#pragma once

// ChaCha20-Poly1305 without additional data, through OpenSSL.

#include <array>
#include <expected>
#include <string>
#include <string_view>

#include "base/AppError.h"

namespace vorlix {

inline constexpr std::size_t chaChaNonceBytes = 12;
inline constexpr std::size_t chaChaTagBytes = 16;
inline constexpr std::size_t chaChaKeyBytes = 32;

struct SealedBox {
  std::string nonce;
  std::string ciphertext;
  std::string tag;
};

// Sealed under a fresh random nonce. Errors are in the domain "ChaChaPoly".
Expected<SealedBox> chaChaSeal(std::string_view key, std::string_view plaintext);
// The plaintext, or an error when the key, nonce or tag do not fit or the tag
// does not match.
Expected<std::string> chaChaOpen(std::string_view key, const SealedBox& box);

}  // namespace vorlix
