// vorlix-kit render's pictures against cairo's drawing of the same shapes:
// cairo, another renderer, works from the shapes' definitions alone.

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReadPng.h"
#include "RunCommand.h"
#include "base/testing/TemporaryFolder.h"

namespace {

using nimbrel::tools::testing::readPng;
using nimbrel::tools::testing::runCommand;

// The pixels a picture covers at least half.
struct Coverage {
  int width = 0;
  int height = 0;
  // Row by row from the top: pixel (x, y) is at y * width + x.
  std::vector<bool> covered;

  // Outside the picture nothing is covered, so callers may ask about neighbours beyond the edge
  // without checking first.
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && covered[static_cast<std::size_t>(y * width + x)];
  }
  int count() const { return static_cast<int>(std::count(covered.begin(), covered.end(), true)); }
};

std::string kitCommand(const std::string& arguments) {
  // Standard error is dropped so that the messages of expected refusals do not fill the test's
  // log.
  return std::string(VORLIX_KIT_TOOL) + " render " + arguments + " 2>/dev/null";
}

Coverage rendered(const std::string& view, const std::string& options, const vorlix::testing::TemporaryFolder& folder) {
  // Each call overwrites the same file, which is fine because the result is copied out before
  // returning.
  const std::string path = (folder.path() / "view.png").string();
  EXPECT_EQ(runCommand(kitCommand(view + " " + path + " " + options)).status, 0) << view << " " << options;
  const auto image = readPng(path);
  Coverage coverage{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (std::uint32_t y = 0; y < image.height; ++y) {
    // Channel 3 is alpha; 128 of 255 is the first value above half. Colour plays no part in the
    // comparison.
    for (std::uint32_t x = 0; x < image.width; ++x) coverage.covered.push_back(image.at(x, y)[3] >= 128);
  }
  return coverage;
}

// Draws with `draw` on a clear square of `size` whose origin is its centre
// and whose y axis points up, as the shapes are defined.
template <class Draw>
Coverage cairoDrawing(int size, Draw draw) {
  // A new image surface starts out fully transparent, so only what `draw` paints gets covered.
  cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* const cr = cairo_create(surface);
  // Cairo applies the later call to a point first. With size 64, the point (0, 32) is flipped to
  // (0, -32) and then moved to (32, 0), the middle of the top edge.
  cairo_translate(cr, size / 2.0, size / 2.0);
  cairo_scale(cr, 1, -1);
  draw(cr);
  cairo_destroy(cr);
  // Pending drawing must be written out before the pixels are read directly.
  cairo_surface_flush(surface);
  Coverage coverage{size, size, {}};
  const unsigned char* const data = cairo_image_surface_get_data(surface);
  // Rows may be padded, so the step from one to the next is asked for, not computed from the
  // width.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The format is defined as a native 32-bit word with alpha in its top byte; reading a whole
      // word and shifting works for either byte order.
      const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
      coverage.covered.push_back((pixel >> 24) >= 128);
    }
  }
  cairo_surface_destroy(surface);
  return coverage;
}

// The spinner's arc: from angle 0 to 1.4 pi counter-clockwise around the
// square inset by half the line and a pixel, turned clockwise by `turns`.
Coverage cairoSpinner(int size, double line, double turns) {
  return cairoDrawing(size, [&](cairo_t* cr) {
    // With y pointing up, positive angles run counter-clockwise, hence the minus. A quarter turn
    // gives -pi/2.
    cairo_rotate(cr, -2 * std::numbers::pi * turns);
    cairo_arc(cr, 0, 0, size / 2.0 - (line / 2 + 1), 0, 1.4 * std::numbers::pi);
    cairo_set_line_width(cr, line);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  });
}

// The status ring: a 1-pixel stroke just inside the square.
Coverage cairoRing(int size) {
  return cairoDrawing(size, [&](cairo_t* cr) {
    // Half a pixel inside, the 1-pixel stroke reaches exactly to the edge: for size 32 it runs
    // from radius 15 to 16.
    cairo_arc(cr, 0, 0, size / 2.0 - 0.5, 0, 2 * std::numbers::pi);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  });
}

// Every pixel either covers has a pixel the other covers at most 1 away.
::testing::AssertionResult sameWithinAPixel(const Coverage& ours, const Coverage& theirs) {
  if (ours.width != theirs.width || ours.height != theirs.height) {
    return ::testing::AssertionFailure() << "sizes differ: " << ours.width << "x" << ours.height;
  }
  // Two blank pictures would otherwise count as equal.
  if (ours.count() == 0) return ::testing::AssertionFailure() << "nothing drawn";
  const auto near = [](const Coverage& coverage, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (coverage.at(x + dx, y + dy)) return true;
      }
    }
    return false;
  };
  for (int y = 0; y < ours.height; ++y) {
    for (int x = 0; x < ours.width; ++x) {
      // Both directions are needed: checking only our pixels would accept a picture with part of
      // the shape missing.
      if (ours.at(x, y) && !near(theirs, x, y)) return ::testing::AssertionFailure() << "only ours at " << x << "," << y;
      if (theirs.at(x, y) && !near(ours, x, y)) return ::testing::AssertionFailure() << "only cairo's at " << x << "," << y;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(VorlixKitRender, TheSpinnersArcIsCairosArcTurnedClockwiseOnceASecond) {
  const vorlix::testing::TemporaryFolder folder;
  struct Case {
    int size;
    double line;
    double seconds;
  };
  // One turn takes a second, so the seconds are passed to cairo as turns. 1.25 goes past a full
  // turn and must look like 0.25.
  const Case cases[] = {{32, 3, 0}, {32, 3, 0.25}, {64, 6, 0}, {64, 6, 0.25}, {48, 2, 0.5}, {48, 2, 1.25}};
  for (const Case& c : cases) {
    const std::string options = "--size " + std::to_string(c.size) + " --line " + std::to_string(c.line) +
                                  " --time " + std::to_string(c.seconds);
    EXPECT_TRUE(sameWithinAPixel(rendered("spinner", options, folder), cairoSpinner(c.size, c.line, c.seconds)))
        << options;
  }
  // The quarter turn is no symmetry of the arc: the pictures tell the times apart.
  EXPECT_FALSE(sameWithinAPixel(rendered("spinner", "--size 64 --line 6 --time 0.25", folder), cairoSpinner(64, 6, 0)));
}

TEST(VorlixKitRender, WithReducedMotionTheSpinnerStaysAtRest) {
  const vorlix::testing::TemporaryFolder folder;
  // The time is a quarter turn in, yet the expected arc is the one at turn 0. The test above shows
  // these two differ, so a spinner that still moved would fail here.
  EXPECT_TRUE(sameWithinAPixel(rendered("spinner", "--size 64 --line 6 --time 0.25 --reduce-motion", folder),
                               cairoSpinner(64, 6, 0)));
}

TEST(VorlixKitRender, TheStatusRingIsCairosOnePixelCircleInsideTheSquare) {
  const vorlix::testing::TemporaryFolder folder;
  // At 15 the centre falls in the middle of a pixel, not between two, which the even sizes never
  // try.
  for (const int size : {8, 15, 32, 64}) {
    EXPECT_TRUE(sameWithinAPixel(rendered("status-ring", "--size " + std::to_string(size), folder), cairoRing(size)))
        << size;
  }
}

TEST(VorlixKitRender, DrawsEveryViewAndRefusesMisuse) {
  const vorlix::testing::TemporaryFolder folder;
  for (const char* view : {"spinner", "pulsing-dot", "status-dot", "status-ring", "empty-state", "url-banner"}) {
    // Asks only that something is drawn; the exact shapes are compared for the spinner and the
    // ring alone.
    EXPECT_GT(rendered(view, "--size 64", folder).count(), 0) << view;
  }
  const std::string out = (folder.path() / "misuse.png").string();
  // A missing path, an option without its value, values out of range or not numeric, and unknown
  // names must all end with the same status.
  for (const std::string& arguments : {"no-such-view " + out, std::string("spinner"), "spinner " + out + " --size",
                                      "spinner " + out + " --size 0", "spinner " + out + " --time -1",
                                      "spinner " + out + " --line x", "spinner " + out + " --colour red"}) {
    EXPECT_EQ(runCommand(kitCommand(arguments)).status, 2) << arguments;
  }
}

}  // namespace
