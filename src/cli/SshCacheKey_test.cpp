/*
 * Tests isValidKey in two ways: a table of keys with the expected verdict and its reason, and
 * 20000 random texts near IPv6 judged against inet_pton. The random part joins groups,
 * compressions and IPv4 tails that are wrong on purpose now and then, and checks each text bare,
 * with a zone and behind a user name. The table adds the cases on both sides of a limit, where one
 * byte turns the verdict.
 */
#include "cli/SshCacheKey.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace nimbrel::cli::sshCache {
namespace {

struct KeyCase {
  std::string key;
  bool valid;
  const char* why;
};

TEST(SshCacheKey, Cases) {
  // The long host names put dots at 63, 127 and 191, which makes labels of 63, 63, 63 and 61
  // bytes, or 62 in the name of 254. All these labels are legal, so only the total decides.
  const KeyCase cases[] = {
      {"example", true, "bare host name"},
      {"build-01.example.com", true, "dotted host name"},
      {"example.com.", true, "one final dot"},
      {"jo_e.x-1@example.com", true, "user name and host name"},
      {"user@10.0.0.1", true, "an IPv4 address passes as a host name"},
      {"user@::1", true, "IPv6 loopback"},
      {"fe80::1%3", true, "IPv6 with a zone"},
      {"fe80::1%4294967295", true, "the largest zone"},
      {"::ffff:192.0.2.1", true, "IPv4-mapped IPv6"},
      {"::FFFF:192.0.2.1", true, "hexadecimal digits in either case"},
      {"1:2:3:4:5:6:7:8", true, "eight groups"},
      {"::", true, "all zeros"},
      {std::string(64, 'u') + "@host", true, "user name of 64 bytes"},
      {std::string(63, 'a') + ".b", true, "label of 63 bytes"},
      {std::string(253, 'a').replace(63, 1, ".").replace(127, 1, ".").replace(191, 1, "."), true,
       "253 bytes of host name"},
      {"", false, "empty"},
      {"@example", false, "nothing before the at sign"},
      {"user@", false, "nothing after the at sign"},
      {std::string(65, 'u') + "@host", false, "user name of 65 bytes"},
      {"us er@host", false, "blank in the user name"},
      {"a@b@c", false, "a second at sign"},
      {"-host", false, "host name that begins with -"},
      {"host-", false, "host name that ends with -"},
      {"host_name", false, "underscore in a host name"},
      {std::string(64, 'a') + ".b", false, "label of 64 bytes"},
      {std::string(254, 'a').replace(63, 1, ".").replace(127, 1, ".").replace(191, 1, "."), false,
       "254 bytes of host name"},
      {".", false, "a lone dot"},
      {".host", false, "a leading dot"},
      {"a..b", false, "an empty label"},
      {"host..", false, "two final dots"},
      {"fe80::1%", false, "empty zone"},
      {"fe80::1%eth0", false, "zone by name"},
      {"fe80::1%4294967296", false, "zone too large"},
      {"::1.2.3.4", false, "IPv4 tail without ffff"},
      {"1::ffff:1.2.3.4", false, "IPv4 tail after more than ::ffff:"},
      {"::ffff:01.2.3.4", false, "leading zero in the IPv4 tail"},
      {"1::2::3", false, "two compressions"},
      {"1:2:3:4:5:6:7", false, "seven groups without compression"},
      {"1:2:3:4::5:6:7:8", false, "eight groups and a compression"},
      {"12345::", false, "five digits in a group"},
      {"[::1]", false, "brackets"},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidKey(c.key), c.valid) << c.key << ": " << c.why;
}

bool startsWithMappedPrefix(const std::string& text) {
  if (text.size() < 7) return false;
  std::string prefix = text.substr(0, 7);
  for (char& c : prefix) c = c == 'F' ? 'f' : c;
  return prefix == "::ffff:" && text.find(':', 7) == std::string::npos;
}

std::string randomHexGroup(std::mt19937& random) {
  // The final g is the one bad digit, drawn about once in 23, and lengths of 0 to 5 give empty
  // groups and groups that are too long.
  constexpr std::string_view digits = "0123456789abcdefABCDEFg";
  std::string group(random() % 6, '0');
  for (char& c : group) c = digits[random() % digits.size()];
  return group;
}

std::string randomIpv4(std::mt19937& random) {
  // Four of the eight octets are legal; three to five are joined, so addresses of the wrong length
  // occur as well.
  const char* const octets[] = {"0", "1", "10", "255", "256", "01", "999", ""};
  std::string address;
  for (unsigned i = 0, n = 3 + random() % 3; i < n; ++i) {
    address += std::string(i == 0 ? "" : ".") + octets[random() % std::size(octets)];
  }
  return address;
}

// Near-IPv6 texts: up to nine groups, some compressions, sometimes an IPv4
// tail or the ::ffff: prefix.
std::string randomAddress(std::mt19937& random) {
  std::string text = random() % 8 == 0 ? "::ffff:" : "";
  for (unsigned i = 0, n = random() % 10; i < n; ++i) {
    if (i > 0 || random() % 6 == 0) text += random() % 5 == 0 ? "::" : ":";
    text += randomHexGroup(random);
  }
  if (random() % 4 == 0) text += (text.ends_with(':') ? "" : ":") + randomIpv4(random);
  // Without a colon a text such as "abc" would be a valid host name, which inet_pton refuses, so
  // "::" is added.
  if (text.find(':') == std::string::npos) text += "::";
  return text;
}

// The C library's parser judges every text with a colon, which no host name
// has, apart from our two differences: the IPv4 tail only as ::ffff:a.b.c.d,
// and a numeric zone.
TEST(SshCacheKey, Ipv6AgreesWithInetPton) {
  // The seed is fixed and the standard defines what mt19937 yields, so a failure repeats with the
  // same texts.
  std::mt19937 random(4107);
  unsigned valid = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string address = randomAddress(random);
    in6_addr parsed;
    bool expected = inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
    if (address.find('.') != std::string::npos) expected = expected && startsWithMappedPrefix(address);
    valid += expected;
    ASSERT_EQ(isValidKey(address), expected) << address;
    // A zone of 0 to 99 must not change the verdict. inet_pton is given the address without it.
    const std::string zoned = address + "%" + std::to_string(random() % 100);
    ASSERT_EQ(isValidKey(zoned), expected) << zoned;
    ASSERT_EQ(isValidKey("u@" + address), expected) << address;
  }
  EXPECT_GT(valid, 2000u) << "the texts must be valid often enough to test something";
}

}  // namespace
}  // namespace nimbrel::cli::sshCache
