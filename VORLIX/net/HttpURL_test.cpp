/*
 * Runs tables of addresses and hosts through the three URL functions, with the text in question
 * printed on a mismatch. Accepted and refused inputs stand side by side, so a loosened rule shows
 * up as well as a tightened one.
 */
#include "net/HttpURL.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(HttpURL, ReadsSchemeAndHost) {
  struct Case {
    const char* text;
    std::optional<HttpURL> url;
  };
  // Scheme and host are expected in lower case, while the remainder keeps its port and spelling;
  // nullopt marks a refused text.
  const Case cases[] = {
      {"https://api.example.com", HttpURL{"https", "api.example.com", ""}},
      {"HTTPS://API.Example.com:8443/v1?x=1", HttpURL{"https", "api.example.com", ":8443/v1?x=1"}},
      {"http://127.0.0.1:8080/", HttpURL{"http", "127.0.0.1", ":8080/"}},
      {"http://[::1]:9/path", HttpURL{"http", "::1", ":9/path"}},
      {"ftp://example.com", std::nullopt},
      {"example.com", std::nullopt},
      {"https://", std::nullopt},
      {"https://user@evil.example/", std::nullopt},
      {"https://host:port/", std::nullopt},
      {"https://[::1/", std::nullopt},
  };
  for (const auto& [text, url] : cases) EXPECT_EQ(parseHttpURL(text), url) << text;
}

TEST(HttpURL, WellFormedAddressesHoldOnlyAddressCharacters) {
  for (const char* text : {"https://host/v1beta/models/gemini-2.5-pro:streamGenerateContent?alt=sse",
                           "http://127.0.0.1:9/a%2Fb?x=1&y=~#top", "https://host/[a]@!$'()*+,;="}) {
    EXPECT_TRUE(isWellFormedHttpURL(text)) << text;
  }
  // The last two texts pass the character scan and are refused by parseHttpURL, one for its scheme
  // and one for its empty host.
  for (const char* text : {"https://host/a b", "https://host/a\"b", "https://host/a\nb", "https://host/%zz",
                           "https://host/%4", "https://host/\xc3\xa4", "https://host/{id}", "ftp://host/",
                           "https:///path"}) {
    EXPECT_FALSE(isWellFormedHttpURL(text)) << text;
  }
}

TEST(HttpURL, LoopbackHostsAreThisMachineOnly) {
  for (const char* host : {"localhost", "127.0.0.1", "127.8.9.10", "::1"}) EXPECT_TRUE(isLoopbackHost(host)) << host;
  // Two of these names merely begin like a loopback host; the comparison and inet_pton both judge
  // the whole text, so they fail.
  for (const char* host : {"128.0.0.1", "10.0.0.1", "localhost.example.com", "::2", "127.0.0.1.nip.io", ""}) {
    EXPECT_FALSE(isLoopbackHost(host)) << host;
  }
}

}  // namespace
}  // namespace vorlix
