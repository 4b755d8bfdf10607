// Parses its input as a working-directory URL: every part found must be a
// slice of the input, the path a prefix of what follows the authority, and
// a host percent-decoded into the 255 bytes a report decodes it into must
// fit them or be refused, never written past.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "termio/PwdUrl.h"

namespace nimbrel::termio {
namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "pwd_url_fuzz: %s\n", what);
  std::abort();
}

bool within(std::string_view part, std::string_view whole) {
  return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

}  // namespace
}  // namespace nimbrel::termio

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel::termio;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const nimbrel::Result<Url> url = parseUrl(input);
  if (!url) return 0;
  require(within(url->scheme, input) && url->scheme.data() == input.data(), "the scheme is not the input's start");
  require(within(url->path, input) && within(url->after_authority, input), "a part outside the input");
  require(url->after_authority.starts_with(url->path) &&
              (url->path.empty() || url->path.data() == url->after_authority.data()),
          "the path is not where the rest begins");
  require(url->after_authority.data() + url->after_authority.size() == input.data() + input.size(),
          "the rest does not run to the end");
  if (url->host) {
    require(!url->host->empty() && within(*url->host, input), "an empty host or one outside the input");
    std::array<char, 256> out{};
    const nimbrel::Result<std::string_view> decoded = percentDecode(*url->host, std::span(out).first(255));
    require(out[255] == 0, "decoding wrote past its buffer");
    if (decoded) require(decoded->size() <= 255 && decoded->size() <= url->host->size(), "a host longer decoded");
  }
  return 0;
}
