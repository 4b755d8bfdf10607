/*
 * Compares the encoder with fixed vectors and with what the base64 command prints for the same
 * bytes, which needs that command and a writable /tmp.
 */
#include "base/Base64Encode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace nimbrel {
namespace {

// The text gets its full length first because the encoder writes through a span and cannot grow
// it.
std::string encoded(std::string_view bytes) {
  std::string text(base64EncodedLength(bytes.size()), '?');
  base64Encode(bytes, text);
  return text;
}

// The test vectors of RFC 4648, section 10.
TEST(Base64Encode, RfcVectors) {
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [bytes, text] : vectors) EXPECT_EQ(encoded(bytes), text) << bytes;
}

// What coreutils' base64 makes of the same bytes.
std::string coreutilsBase64(std::string_view bytes) {
  char path[] = "/tmp/base64-XXXXXX";
  const int fd = mkstemp(path);
  std::FILE* file = fdopen(fd, "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  // Closing flushes the buffered bytes, so the command started next reads the whole file.
  std::fclose(file);
  // Without -w0 the command would break its output into lines, and the encoder writes no line
  // feeds.
  std::FILE* pipe = popen((std::string("base64 -w0 ") + path).c_str(), "r");
  std::string text;
  char chunk[512];
  while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) text.append(chunk, n);
  pclose(pipe);
  std::remove(path);
  return text;
}

TEST(Base64Encode, AgreesWithCoreutilsOnEveryByteAndEachPaddingLength) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(char(b));
  std::mt19937 random(7);
  for (int i = 0; i < 200; ++i) bytes.push_back(char(random()));
  // There are 456 bytes, a multiple of three, so the first three lengths end in no, one and two
  // "=".
  for (const std::size_t length : {bytes.size(), bytes.size() - 1, bytes.size() - 2, std::size_t(256)}) {
    const std::string_view prefix(bytes.data(), length);
    EXPECT_EQ(encoded(prefix), coreutilsBase64(prefix)) << length;
  }
}

}  // namespace
}  // namespace nimbrel
