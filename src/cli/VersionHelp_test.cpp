/*
 * Compares the whole version text, with and without the hyperlink, against a fixed expectation,
 * and checks that both writers of text pass on a write error.
 */
#include "cli/VersionHelp.h"

#include <gtest/gtest.h>

#include "base/TestWriters.h"

namespace nimbrel::cli {
namespace {

// No two fields hold the same text, so a mix-up of two of them shows in the output.
constexpr BuildInfo sample{
    .app_name = "VORLIX",
    .app_version = "1.2.3",
    .commit = "0123abcde",
    .commit_link_prefix = "https://example.org/c/",
    .core_version = "1.2.3-HEAD-+0123abcde",
    .channel = "tip",
    .toolchain = "gcc",
    .toolchain_version = "12.2.0",
    .build_mode = "ReleaseFast",
    .app_runtime = "none",
    .font_engine = "fontconfig",
    .renderer = "renderer.generic.Renderer(renderer.OpenGL)",
    .event_loop = "epoll",
};

constexpr std::string_view sample_body =
    "Version\n"
    "  - version: 1.2.3\n"
    "  - terminal engine: nimbrel 1.2.3-HEAD-+0123abcde\n"
    "  - channel: tip\n"
    "Build Config\n"
    "  - gcc version   : 12.2.0\n"
    "  - build mode    : ReleaseFast\n"
    "  - app runtime   : none\n"
    "  - font engine   : fontconfig\n"
    "  - renderer      : renderer.generic.Renderer(renderer.OpenGL)\n"
    "  - libsandur     : epoll\n";

TEST(VersionText, PlainAndLinked) {
  const std::pair<bool, std::string> cases[] = {
      {false, "VORLIX 1.2.3\n\n" + std::string(sample_body)},
      {true, "\x1b]8;;https://example.org/c/0123abcde\x1b\\VORLIX 1.2.3\n\n\x1b]8;;\x1b\\" + std::string(sample_body)},
  };
  for (const auto& [terminal, expected] : cases) {
    input::testing::StringWriter out;
    ASSERT_TRUE(writeVersion(out, sample, terminal));
    EXPECT_EQ(out.text, expected) << terminal;
  }
}

TEST(VersionText, StopsAtTheWritersError) {
  // For the version text, room 0 fails at the first write, 20 within the link's address, and 200
  // within the "build mode" line, which 194 bytes precede. The usage text fails in its first write
  // each time, as that piece is longer than 200 bytes.
  for (const std::size_t room : {0uz, 20uz, 200uz}) {
    input::testing::ShortWriter version(room);
    EXPECT_EQ(writeVersion(version, sample, true), fail(Error::WriteFailed)) << room;
    input::testing::ShortWriter usage(room);
    EXPECT_EQ(writeUsage(usage), fail(Error::WriteFailed)) << room;
  }
}

}  // namespace
}  // namespace nimbrel::cli
