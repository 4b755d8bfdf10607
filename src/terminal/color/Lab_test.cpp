/*
 * Checks the Lab conversions at three levels: a few published values, a fixture file computed by
 * another implementation, and a round trip through all 8-bit colours. Separate cases cover Lab
 * values that no sRGB colour has. The round trip spreads its work over threads and gathers the
 * failures into one sorted list.
 */
#include "terminal/color/Lab.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace nimbrel::terminal::color {
namespace {

// Published CIE L*a*b* (D65) values of the sRGB primaries and white.
TEST(Lab, PrimariesAndWhiteMatchPublishedValues) {
  struct Case {
    RGB rgb;
    float l, a, b;
  };
  const Case cases[] = {
      {{255, 255, 255}, 100.00f, 0.00f, 0.00f},
      {{0, 0, 0}, 0.00f, 0.00f, 0.00f},
      {{255, 0, 0}, 53.24f, 80.09f, 67.20f},
      {{0, 255, 0}, 87.73f, -86.18f, 83.18f},
      {{0, 0, 255}, 32.30f, 79.19f, -107.86f},
  };
  // The table gives two decimals, so the tolerance is one unit of the last. The way back must be
  // exact, since it ends in whole bytes.
  for (const Case& c : cases) {
    const Lab lab = Lab::fromRgb(c.rgb);
    EXPECT_NEAR(lab.l, c.l, 0.01f) << int(c.rgb.r) << ' ' << int(c.rgb.g) << ' ' << int(c.rgb.b);
    EXPECT_NEAR(lab.a, c.a, 0.01f) << int(c.rgb.r) << ' ' << int(c.rgb.g) << ' ' << int(c.rgb.b);
    EXPECT_NEAR(lab.b, c.b, 0.01f) << int(c.rgb.r) << ' ' << int(c.rgb.g) << ' ' << int(c.rgb.b);
    EXPECT_EQ(lab.toRgb(), c.rgb);
  }
}

struct Reference {
  RGB rgb;
  Lab lab;
};

// Reads one colour per line, r g b and then l a b, separated by whitespace; lines starting with
// "#" are skipped. A file that can't be opened gives an empty vector, which the caller has to rule
// out.
std::vector<Reference> readReferences() {
  std::ifstream file(NIMBREL_FIXTURES_DIR "/lab/srgb-lab.txt");
  std::vector<Reference> references;
  std::string line;
  while (std::getline(file, line)) {
    if (line.starts_with('#')) continue;
    std::istringstream fields(line);
    int r, g, b;
    Reference reference{};
    fields >> r >> g >> b >> reference.lab.l >> reference.lab.a >> reference.lab.b;
    reference.rgb = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
    references.push_back(reference);
  }
  return references;
}

// Against python-colormath's double-precision conversion (see
// scripts/gen-lab-fixture), both ways.
TEST(Lab, AgreesWithAnIndependentImplementation) {
  const std::vector<Reference> references = readReferences();
  // Without this an absent or cut-off fixture would pass, as the loop would have little or nothing
  // to compare and worst would stay 0.
  ASSERT_GT(references.size(), 1500u);
  float worst = 0;
  for (const Reference& reference : references) {
    const Lab lab = Lab::fromRgb(reference.rgb);
    // Keeps the largest error of any component over the whole file, so a single bound after the
    // loop covers them all.
    worst = std::max({worst, std::abs(lab.l - reference.lab.l), std::abs(lab.a - reference.lab.a),
                      std::abs(lab.b - reference.lab.b)});
    EXPECT_EQ(reference.lab.toRgb(), reference.rgb)
        << int(reference.rgb.r) << ' ' << int(reference.rgb.g) << ' ' << int(reference.rgb.b);
  }
  // The rest is single precision and the rounded constants of the formula.
  EXPECT_LT(worst, 0.02f);
}

TEST(Lab, ColoursOutsideSrgbAreClamped) {
  struct Case {
    Lab lab;
    RGB expected;
    const char* reason;
  };
  // For l = -20, fy is -4 / 116, about -0.034; its cube is below the threshold, so the straight
  // line gives about -0.022 and the channels clamp to 0. For l = 150, fy is about 1.43 and its
  // cube about 2.9, so they clamp to 255.
  const Case cases[] = {
      {{150, 0, 0}, {255, 255, 255}, "lighter than white"},
      {{-20, 0, 0}, {0, 0, 0}, "darker than black"},
      {{50, 127, 0}, {255, 0, 125}, "redder than sRGB red: red clamps, green below 0 is 0 (python-colormath: 1.13, 0, 0.489)"},
      {{std::nanf(""), 0, 0}, {0, 0, 0}, "not a number: black, not an undefined conversion"},
  };
  for (const Case& c : cases) {
    const RGB rgb = c.lab.toRgb();
    EXPECT_EQ(rgb, c.expected) << c.reason << ": " << int(rgb.r) << ' ' << int(rgb.g) << ' ' << int(rgb.b);
  }
}

// Every sRGB colour, in parallel: the ones that do not come back.
std::vector<std::uint32_t> roundTripFailures() {
  constexpr std::uint32_t colours = 1u << 24;
  // hardware_concurrency may return 0 when the count is unknown; at least one worker is needed or
  // no colour would be checked.
  const std::uint32_t workers = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::mutex mutex;
  std::vector<std::uint32_t> failures;
  std::vector<std::thread> threads;
  for (std::uint32_t w = 0; w < workers; ++w) {
    // w is captured by value because the loop changes it while the threads run; the mutex and the
    // failures are shared by reference.
    threads.emplace_back([&, w] {
      std::vector<std::uint32_t> mine;
      // Each worker strides by the number of workers, so no colour is skipped or done twice: of 16
      // workers, number 3 takes 3, 19, 35 and so on.
      for (std::uint32_t packed = w; packed < colours; packed += workers) {
        // The casts keep the low 8 bits, so red is the lowest byte of a packed colour: 0x0000FF is
        // pure red.
        const RGB rgb{std::uint8_t(packed), std::uint8_t(packed >> 8), std::uint8_t(packed >> 16)};
        if (Lab::fromRgb(rgb).toRgb() != rgb) mine.push_back(packed);
      }
      // Collecting in a local vector first means the lock is taken once per worker, not once per
      // failure.
      std::lock_guard lock(mutex);
      failures.insert(failures.end(), mine.begin(), mine.end());
    });
  }
  // The threads use this function's locals, so all must have ended before the list is sorted and
  // returned.
  for (std::thread& thread : threads) thread.join();
  // Workers finish in no fixed order; sorting makes the reported list the same from run to run.
  std::sort(failures.begin(), failures.end());
  return failures;
}

// No exceptions: all 2^24 colours come back exactly.
TEST(Lab, EverySrgbColourComesBack) { EXPECT_THAT(roundTripFailures(), ::testing::IsEmpty()); }

}  // namespace
}  // namespace nimbrel::terminal::color
