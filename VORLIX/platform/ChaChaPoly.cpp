/*
 * Encrypts and decrypts whole strings with one EVP context per call, freed on every return path.
 * Sealing yields nonce, ciphertext and tag as separate strings, and opening needs the same three
 * with the same key. Sizes are checked before OpenSSL gets a pointer to the caller's data, because
 * the EVP calls read fixed lengths from key, nonce and tag.
 */
#include "platform/ChaChaPoly.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace vorlix {

namespace {

struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

enum ChaChaErrorCode { badKey = 1, cipherFailed = 2, authenticationFailed = 3 };

AppError chaChaError(ChaChaErrorCode code, std::string message) { return {"ChaChaPoly", code, std::move(message), {}}; }

// Takes the oldest error off the thread's OpenSSL queue; "unknown" stays when the queue is empty.
AppError openSSLError(std::string_view step) {
  const unsigned long queued = ERR_get_error();
  char text[256] = "unknown";
  if (queued != 0) ERR_error_string_n(queued, text, sizeof text);
  return chaChaError(cipherFailed, std::string(step) + ": " + text);
}

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* bytesOf(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

}  // namespace

Expected<SealedBox> chaChaSeal(std::string_view key, std::string_view plaintext) {
  if (key.size() != chaChaKeyBytes) return std::unexpected(chaChaError(badKey, "The key is not 256 bits long"));
  // The buffers get their full size up front, since OpenSSL writes into them through raw pointers.
  // A stream cipher adds no padding, so 10 bytes of plaintext give 10 of ciphertext.
  SealedBox box{std::string(chaChaNonceBytes, '\0'), std::string(plaintext.size(), '\0'),
                std::string(chaChaTagBytes, '\0')};
  if (RAND_bytes(bytesOf(box.nonce), static_cast<int>(box.nonce.size())) != 1) {
    return std::unexpected(openSSLError("RAND_bytes"));
  }
  const Context context(EVP_CIPHER_CTX_new());
  int written = 0;
  int finalWritten = 0;
  // The chain stops at the first failure, and its order matters: the tag can be fetched only after
  // the final step.
  if (!context ||
      EVP_EncryptInit_ex(context.get(), EVP_chacha20_poly1305(), nullptr, bytesOf(key), bytesOf(box.nonce)) != 1 ||
      EVP_EncryptUpdate(context.get(), bytesOf(box.ciphertext), &written, bytesOf(plaintext),
                        static_cast<int>(plaintext.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), bytesOf(box.ciphertext) + written, &finalWritten) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_GET_TAG, chaChaTagBytes, bytesOf(box.tag)) != 1) {
    return std::unexpected(openSSLError("sealing"));
  }
  return box;
}

Expected<std::string> chaChaOpen(std::string_view key, const SealedBox& box) {
  if (key.size() != chaChaKeyBytes) return std::unexpected(chaChaError(badKey, "The key is not 256 bits long"));
  if (box.nonce.size() != chaChaNonceBytes || box.tag.size() != chaChaTagBytes) {
    return std::unexpected(chaChaError(cipherFailed, "The nonce or tag has the wrong size"));
  }
  std::string plaintext(box.ciphertext.size(), '\0');
  const Context context(EVP_CIPHER_CTX_new());
  int written = 0;
  // The expected tag goes in before the final step, which does the comparison.
  if (!context ||
      EVP_DecryptInit_ex(context.get(), EVP_chacha20_poly1305(), nullptr, bytesOf(key), bytesOf(box.nonce)) != 1 ||
      EVP_DecryptUpdate(context.get(), bytesOf(plaintext), &written, bytesOf(box.ciphertext),
                        static_cast<int>(box.ciphertext.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_SET_TAG, chaChaTagBytes,
                          const_cast<char*>(box.tag.data())) != 1) {
    return std::unexpected(openSSLError("opening"));
  }
  int finalWritten = 0;
  // Until this succeeds the decrypted bytes are unauthenticated, so a failure drops them and
  // returns only the error.
  if (EVP_DecryptFinal_ex(context.get(), bytesOf(plaintext) + written, &finalWritten) != 1) {
    return std::unexpected(chaChaError(authenticationFailed, "The authentication tag does not match"));
  }
  return plaintext;
}

}  // namespace vorlix
