/*
 * Checks how the identity is cleaned, joined and sent, largely through tables whose `why` is
 * printed when a case fails. The platform, the version override and the followed service domain
 * belong to the whole process, so a test that changes them has to bring back the defaults before
 * it ends, or later tests would see other values.
 */
#include "base/VorlixClientIdentity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Defaults.h"
#include "base/VorlixServiceDomain.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
namespace Identity = VorlixClientIdentity;

TEST(VorlixClientIdentity, EachPartIsCleanedByItsLimits) {
  // The table holds views only, so this text needs a name and must outlive the cases.
  const std::string forty(40, 'v');
  struct Case {
    // A reference is enough, since each limits function returns a static object.
    const Identity::Limits& limits;
    std::optional<std::string_view> input;
    std::string_view expected;
    std::string_view why;
  };
  // The cases take the cleaning steps one by one: letter case, filter, first character, length,
  // and the "unknown" for an empty rest. The literal with the two-byte letter is split because the
  // "b" after it would otherwise be read as another hex digit of the escape.
  const Case cases[] = {
      {Identity::platformLimits(), "macOS 15", "macos15", "lowercased, the space dropped"},
      {Identity::platformLimits(), "15-mac", "mac", "leading digits and dash dropped"},
      {Identity::platformLimits(), "123", "unknown", "no letter to begin with"},
      {Identity::platformLimits(), "\xc3\x9c" "bu-ntu", "bu-ntu", "a letter beyond ASCII is dropped"},
      {Identity::platformLimits(), "abcdefghijklmnopqrst", "abcdefghijklmnop", "cut to 16"},
      {Identity::versionLimits(), "2.0-beta+exp.5", "2.0-beta+exp.5", "every character allowed"},
      {Identity::versionLimits(), "(1.0)", "1.0", "brackets dropped"},
      {Identity::versionLimits(), "-.1.0", "1.0", "a version begins with a letter or digit"},
      {Identity::versionLimits(), forty, std::string_view(forty).substr(0, 32), "cut to 32"},
      {Identity::buildLimits(), "b 412", "b412", "the space dropped"},
      {Identity::buildLimits(), std::nullopt, "unknown", "absent"},
      {Identity::buildLimits(), "-412", "-412", "a build may begin with anything allowed"},
      {Identity::architectureLimits(), "x86_64", "x86_64", "unchanged"},
      {Identity::architectureLimits(), "arm64e-pre", "arm64epre", "no dash"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Identity::sanitize(test.input, test.limits), test.expected) << test.why;
  }
}

TEST(VorlixClientIdentity, TheIdentityJoinsItsCleanedParts) {
  EXPECT_EQ(Identity::format("macos", "1.8.0", "412", "arm64"), "macos/1.8.0 (412) arm64");
  EXPECT_EQ(Identity::format(std::nullopt, std::nullopt, std::nullopt, std::nullopt),
            "unknown/unknown (unknown) unknown");
  // 99 characters are more than any of the four limits allows, so each part is cut to its full
  // length and the result is the longest possible.
  const std::string longest = Identity::format(std::string(99, 'p'), std::string(99, 'v'), std::string(99, 'b'),
                                               std::string(99, 'a'));
  EXPECT_EQ(longest.size(), 93U);
}

TEST(VorlixClientIdentity, TheCurrentIdentityReadsTheInfoTableAndTheSettings) {
  EXPECT_EQ(Identity::platform(), "linux");
  // The expected texts in this test are those of an x86_64 build.
  EXPECT_EQ(Identity::architecture(), "x86_64");
  const InfoTable info(R"({"CFBundleShortVersionString": "2.1.0", "CFBundleVersion": "907"})");
  EXPECT_EQ(Identity::current(info), "linux/2.1.0 (907) x86_64");
  EXPECT_EQ(Identity::current(InfoTable("{}")), "linux/unknown (unknown) x86_64");
  // A number and a list are not turned into text; they count as absent, like the missing keys
  // above.
  EXPECT_EQ(Identity::current(InfoTable(R"({"CFBundleShortVersionString": 3, "CFBundleVersion": ["1"]})")),
            "linux/unknown (unknown) x86_64");

  // The override wins over the table's 2.1.0 while the build still comes from the table. Its space
  // shows that an override is cleaned too.
  Identity::setVersionOverride("9.9 beta");
  Identity::setPlatform("cli");
  EXPECT_EQ(Identity::current(info), "cli/9.9beta (907) x86_64");
  // Puts the shared settings back for the other tests; the last check also shows that clearing the
  // override brings the table's version back.
  Identity::setPlatform("linux");
  Identity::setVersionOverride(std::nullopt);
  EXPECT_EQ(Identity::current(info), "linux/2.1.0 (907) x86_64");
}

TEST(VorlixClientIdentity, OnlyTheServiceItsSubdomainsAndTheConfiguredHostAreTrusted) {
  struct Case {
    std::optional<std::string_view> host;
    std::optional<std::string_view> configured;
    bool trusted;
    std::string_view why;
  };
  // The table relies on the default domain, as no setting is followed here. The empty host is
  // paired with an empty configured host because the two would be equal if compared.
  const Case cases[] = {
      {"vorlix.app", std::nullopt, true, "the domain"},
      {"API.Vorlix.App", std::nullopt, true, "a subdomain, in another case"},
      {"evilvorlix.app", std::nullopt, false, "merely ends with the domain"},
      {"vorlix.app.example.com", std::nullopt, false, "the domain inside another"},
      {"staging.example.net", "Staging.Example.NET", true, "the configured host in another case"},
      {"other.example.net", "staging.example.net", false, "not the configured host"},
      {"sub.staging.example.net", "staging.example.net", false, "the configured host is matched whole"},
      {"api.openai.com", std::nullopt, false, "no configured host"},
      {"", "", false, "an empty host, an empty configured host"},
      {"", "vorlix.app", false, "an empty host"},
      {std::nullopt, "vorlix.app", false, "no host"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Identity::isTrustedHost(test.host, test.configured), test.trusted) << test.why;
  }
}

TEST(VorlixClientIdentity, TheHeaderGoesOnlyToTrustedHosts) {
  // The second field has the identity header's name in another case, to show what happens to a
  // value that is already there.
  const HttpHeaderFields untouched{{"Accept", "text/event-stream"}, {"x-vorlix-client", "forged"}};
  HttpHeaderFields headers = untouched;
  Identity::applyIfTrusted(headers, "api.anthropic.com", "vorlix.example");
  // For a host that is not trusted nothing is removed either: the value already there stays.
  EXPECT_EQ(headers, untouched);

  Identity::applyIfTrusted(headers, "api.vorlix.app", std::nullopt);
  // The old value is replaced in its place, and the name takes the spelling of `headerName`, so
  // the header is not sent twice.
  EXPECT_THAT(headers.fields(), ElementsAre(HttpHeaderFields::Field{"Accept", "text/event-stream"},
                                            HttpHeaderFields::Field{"X-VORLIX-Client", Identity::current()}));
}

TEST(VorlixClientIdentity, TheServiceDomainFollowsItsSetting) {
  testing::ManualMainQueue queue;
  const testing::TemporaryFolder folder;
  // Built from the folder and the queue, so it is declared after them and destroyed before them.
  Defaults defaults(folder.path(), queue);
  EXPECT_EQ(VorlixServiceDomain::current(), "vorlix.app");
  {
    // The domain follows the setting only as long as this connection lives, hence the inner block.
    const Connection following = VorlixServiceDomain::follow(defaults);
    // The spaces and capitals must be gone from the domain, because `isTrustedHost` lowercases
    // only the host it compares.
    defaults.set(std::string(VorlixServiceDomain::defaultsKey), " Example.ORG ");
    EXPECT_EQ(VorlixServiceDomain::current(), "example.org");
    EXPECT_TRUE(Identity::isTrustedHost("api.example.org", std::nullopt));
    // The default domain is replaced, not added to.
    EXPECT_FALSE(Identity::isTrustedHost("api.vorlix.app", std::nullopt));
    // Empty text, and below it a value that is not text, mean the default domain.
    defaults.set(std::string(VorlixServiceDomain::defaultsKey), "");
    EXPECT_EQ(VorlixServiceDomain::current(), "vorlix.app");
    defaults.set(std::string(VorlixServiceDomain::defaultsKey), 7);
    EXPECT_EQ(VorlixServiceDomain::current(), "vorlix.app");
  }
  // A usable value, so the unchanged domain can only come from the ended connection.
  defaults.set(std::string(VorlixServiceDomain::defaultsKey), "example.org");
  EXPECT_EQ(VorlixServiceDomain::current(), "vorlix.app") << "no longer followed";
}

}  // namespace
}  // namespace vorlix
