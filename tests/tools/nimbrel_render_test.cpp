/*
 * Feeds terminal input to the render tool and checks single pixels, or whole cells, of the PNG it
 * writes. The fixture puts input and configuration into a temporary folder, runs the tool on a
 * grid of 6 by 2 cells and reads the picture back. Cell sizes are worked out by dividing the
 * picture by the grid, so no test depends on the font's metrics. Free functions further down build
 * what later tests feed in: a small PNG, base64 text and image escape sequences.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ReadPng.h"
#include "RunCommand.h"
#include "support/TemporaryDirectory.h"

namespace {

using nimbrel::tools::testing::runCommand;
using nimbrel::tools::testing::Image;
using nimbrel::tools::testing::Pixel;
using nimbrel::tools::testing::readPng;

class NimbrelRender : public ::testing::Test {
 protected:
  // The grid is passed to the tool and also divides the picture into cells, so both uses must keep
  // the same numbers.
  static constexpr std::uint16_t cols = 6;
  static constexpr std::uint16_t rows = 2;

  // The frame of `input` under the configuration `config`.
  Image render(const std::string& input, const std::string& config, const std::string& options = "") {
    const std::string in = file("input", input);
    const std::string config_path = file("config", config);
    // Each render reuses these file names, so the picture has to be read into memory before the
    // next call overwrites it.
    const std::string out = (directory_.path() / "out.png").string();
    const auto run = runCommand(std::string(NIMBREL_RENDER_TOOL) + " --cols " + std::to_string(cols) +
                                " --rows " + std::to_string(rows) + " --font-size 14 " + options + " --config " + config_path +
                                " -o " + out + " " + in + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.out;
    Image image = readPng(out);
    // The frame must be whole cells with no padding, or the cell arithmetic in centre and plain
    // would drift. An empty image passes this too, which is why tests check the width themselves.
    EXPECT_EQ(image.width % cols, 0U);
    EXPECT_EQ(image.height % rows, 0U);
    return image;
  }

  // Binary mode keeps escape and PNG bytes unchanged. The stream is a temporary that closes at the
  // end of its statement, so the file is complete before its path is returned. Tests also use this
  // to place a shader or picture beside the configuration, which then names it without a folder.
  std::string file(const std::string& name, const std::string& text) {
    const std::string path = (directory_.path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // With cells of 10 by 20 pixels, cell (2, 1) is sampled at x = 2 * 10 + 5 = 25 and y = 20 + 10 =
  // 30.
  static Pixel centre(const Image& image, int col, int row) {
    const std::uint32_t cell_width = image.width / cols;
    const std::uint32_t cell_height = image.height / rows;
    return image.at(col * cell_width + cell_width / 2, row * cell_height + cell_height / 2);
  }

  // Whether every pixel of cell (col, row) is `colour`.
  static bool plain(const Image& image, int col, int row, Pixel colour) {
    const std::uint32_t cell_width = image.width / cols;
    const std::uint32_t cell_height = image.height / rows;
    for (std::uint32_t y = row * cell_height; y < (row + 1) * cell_height; ++y) {
      for (std::uint32_t x = col * cell_width; x < (col + 1) * cell_width; ++x) {
        if (image.at(x, y) != colour) return false;
      }
    }
    return true;
  }

  nimbrel::testing::TemporaryDirectory directory_;
};

// Fixing these colours lets the tests state expected pixels as numbers; palette entry 1 is what
// SGR 41 selects.
constexpr const char* colours = "background = #102030\nforeground = #e0d0c0\npalette = 1=#aa1020\n";

// Spaces with a background each: 16-colour, 256-colour (cube entry 100 is
// levels 2, 2, 0 of 0, 95, 135, 175, 215, 255), 24-bit, inverse, default.
constexpr const char* pattern = "\x1b[41m \x1b[48;5;100m \x1b[48;2;10;200;30m \x1b[0;7m \x1b[0m  ";

TEST_F(NimbrelRender, EachCellShowsItsBackgroundAtItsCentre) {
  struct Case {
    const char* name;
    std::string config;
    std::array<Pixel, 5> expected;
  };
  // At opacity 0.5 the background 0x10, 0x20, 0x30 is stored as 8, 16, 24, and alpha 127.5 rounds
  // to 128. The inverse cell shows the foreground colour as its background.
  const std::array<Case, 2> cases{{
      {"opaque", colours,
       {Pixel{0xaa, 0x10, 0x20, 255}, {135, 135, 0, 255}, {10, 200, 30, 255}, {0xe0, 0xd0, 0xc0, 255},
        {0x10, 0x20, 0x30, 255}}},
      // The window's background shows through at half opacity (premultiplied);
      // coloured cells stay opaque.
      {"half opacity", std::string(colours) + "background-opacity = 0.5\n",
       {Pixel{0xaa, 0x10, 0x20, 255}, {135, 135, 0, 255}, {10, 200, 30, 255}, {0xe0, 0xd0, 0xc0, 255},
        {8, 16, 24, 128}}},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image image = render(pattern, c.config);
    ASSERT_GT(image.width, 0U);
    // The sixth cell is left out: the pattern's six spaces fill the row, and the cursor stays on
    // the last of them.
    for (int col = 0; col < 5; ++col) {
      const Pixel got = centre(image, col, 0);
      for (int channel = 0; channel < 4; ++channel) {
        EXPECT_NEAR(got[channel], c.expected[col][channel], 1) << "cell " << col << " channel " << channel;
      }
    }
    EXPECT_EQ(centre(image, 0, 1), c.expected[4]) << "an untouched row";
  }
}

// The frame is the terminal's as shown: the block cursor after the text too.
TEST_F(NimbrelRender, GlyphPixelsAppearOnlyInTheCellsHoldingTextAndTheCursor) {
  const Image image = render("A  #\r\n  x", colours);
  ASSERT_GT(image.width, 0U);
  const Pixel background{0x10, 0x20, 0x30, 255};
  // Row 1 has two marked cells: the x in column 2 and the cursor after it in column 3.
  const std::array<std::array<bool, cols>, rows> text{{{true, false, false, true, false, false},
                                                       {false, false, true, true, false, false}}};
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      EXPECT_EQ(plain(image, col, row, background), !text[row][col]) << "cell " << col << ", " << row;
    }
  }
}

TEST_F(NimbrelRender, InputFedInSmallChunksDrawsTheSameFrame) {
  const std::string input = std::string(pattern) + "\x1b[1;31mab\r\n\x1b[4mcd\x1b]0;t\x07";
  const Image whole = render(input, colours);
  // Chunks of one byte split every escape sequence, the title string included, so the parser has
  // to carry its state from one feed to the next.
  const Image chunked = render(input, colours, "--chunk 1");
  ASSERT_GT(whole.width, 0U);
  EXPECT_EQ(chunked.width, whole.width);
  EXPECT_TRUE(chunked.rgba == whole.rgba);
}

TEST_F(NimbrelRender, ACustomShaderChangesTheImageAsItSays) {
  file("invert.glsl",
       "void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0 - texture(iChannel0, p / iResolution.xy).rgb, 1.0); }\n");
  const Image plain_image = render(pattern, colours);
  const Image inverted = render(pattern, std::string(colours) + "custom-shader = invert.glsl\n");
  ASSERT_EQ(inverted.width, plain_image.width);
  ASSERT_EQ(inverted.height, plain_image.height);
  for (int col = 0; col < cols; ++col) {
    const Pixel before = centre(plain_image, col, 0);
    const Pixel after = centre(inverted, col, 0);
    // The shader reads the same position it writes, so each cell's own colour is inverted: 16
    // becomes 239. Alpha is checked apart because the shader sets it to 1.
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_NEAR(after[channel], 255 - before[channel], 1) << "cell " << col << " channel " << channel;
    }
    EXPECT_EQ(after[3], 255);
  }
}

// A 2 x 2 PNG: red, green above blue, white.
std::string quadrants() {
  const std::array<std::uint8_t, 16> rgba{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = header.height = 2;
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(context, &header);
  spng_encode_image(context, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t size = 0;
  int status = 0;
  // The encoded buffer belongs to the caller and outlives the context, so it is copied into the
  // string and then released with free.
  void* encoded = spng_get_png_buffer(context, &size, &status);
  spng_ctx_free(context);
  std::string bytes(static_cast<const char*>(encoded), size);
  std::free(encoded);
  return bytes;
}

// Which of the image's colours `pixel` is closest to, by its strong channels.
std::string colourName(const Pixel& pixel) {
  // Scaling blends neighbouring colours, so a threshold stands in for exact values. Any other mix,
  // such as 255 255 0, comes back as numbers so that a failed test shows what was drawn.
  const bool r = pixel[0] > 160, g = pixel[1] > 160, b = pixel[2] > 160;
  if (r && g && b) return "white";
  if (r && !g && !b) return "red";
  if (!r && g && !b) return "green";
  if (!r && !g && b) return "blue";
  return std::to_string(pixel[0]) + " " + std::to_string(pixel[1]) + " " + std::to_string(pixel[2]);
}

TEST_F(NimbrelRender, TheConfiguredBackgroundImageIsDrawnBehindTheCells) {
  file("quadrants.png", quadrants());
  const Image image = render("", std::string(colours) + "background-image = quadrants.png\n"
                                                        "background-image-fit = stretch\n");
  ASSERT_GT(image.width, 0U);
  const std::uint32_t w = image.width, h = image.height;
  // Quarter points are the middles of the stretched quadrants, far from the blended seams. A
  // quarter of six columns is 1.5, so the cursor in cell 0 is not sampled.
  EXPECT_EQ(colourName(image.at(w / 4, h / 4)), "red");
  EXPECT_EQ(colourName(image.at(3 * w / 4, h / 4)), "green");
  EXPECT_EQ(colourName(image.at(w / 4, 3 * h / 4)), "blue");
  EXPECT_EQ(colourName(image.at(3 * w / 4, 3 * h / 4)), "white");
  // A cell with a background of its own covers the image.
  const Image covered = render("\x1b[41m \x1b[0m", std::string(colours) + "background-image = quadrants.png\n");
  EXPECT_EQ(centre(covered, 0, 0), (Pixel{0xaa, 0x10, 0x20, 255}));
}

// Standard base64, for image data sent through the terminal.
std::string base64(const std::string& bytes) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to an unsigned byte comes first because a negative char would otherwise set bits
    // above its own eight.
    std::uint32_t group = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) group |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) group |= std::uint8_t(bytes[i + 2]);
    // A group with n bytes left gives n + 1 digits and pads the rest. The single byte 0xff gives
    // 63 and 48, so "/w==". The subtraction cannot wrap, since i is below the size here.
    for (std::size_t k = 0; k < 4; ++k) out += k <= bytes.size() - i ? digits[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// A 1×1 RGB image of `rgb` shown at the cursor over `cols` × 1 cells, the
// cursor left where it was.
std::string kittyImage(int id, const std::string& rgb, int z, int cols = 1) {
  // The single pixel is scaled over the cells, so each covered cell has one flat colour; q=2 keeps
  // the terminal from replying.
  return "\x1b_Ga=T,q=2,f=24,s=1,v=1,C=1,r=1,c=" + std::to_string(cols) + ",i=" + std::to_string(id) +
         ",z=" + std::to_string(z) + ";" + base64(rgb) + "\x1b\\";
}

// The lengths are explicit because a plain C string would end at the first zero byte, leaving
// green empty.
const std::string red("\xff\x00\x00", 3);
const std::string green("\x00\xff\x00", 3);

void expectColour(const Pixel& got, const Pixel& expected, const char* what) {
  for (int channel = 0; channel < 4; ++channel) EXPECT_NEAR(got[channel], expected[channel], 2) << what;
}

// Cell 0 has a blue background, cell 1 a full block of text; a red image
// over both lands below the backgrounds, between them and the text, or
// above the text by its z.
TEST_F(NimbrelRender, AnImagesZPutsItBelowTheBackgroundsBelowTheTextOrAboveIt) {
  const std::string config = std::string(colours) + "palette = 4=#0000ff\n";
  const Pixel blue{0, 0, 255, 255};
  const Pixel text{0xe0, 0xd0, 0xc0, 255};
  const Pixel image_red{255, 0, 0, 255};
  struct Case {
    int z;
    Pixel background_cell;
    Pixel text_cell;
  };
  // The boundary is half the lowest 32-bit integer, -1073741824: one less puts the image under
  // cell backgrounds, while that value itself is still above them.
  const std::array<Case, 4> cases{{
      {-1073741825, blue, text},
      {-1073741824, image_red, text},
      {-1, image_red, text},
      {0, image_red, image_red},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    // The last move takes the cursor to the second row, where it cannot cover a sampled cell.
    const Image frame = render("\x1b[44m \x1b[m\xe2\x96\x88\x1b[H" + kittyImage(1, red, c.z, 2) + "\x1b[2;1H", config);
    ASSERT_GT(frame.width, 0U);
    expectColour(centre(frame, 0, 0), c.background_cell, "the cell with a background");
    expectColour(centre(frame, 1, 0), c.text_cell, "the cell with text");
    expectColour(centre(frame, 2, 0), {0x10, 0x20, 0x30, 255}, "a cell beside the image");
  }
}

// Whatever order they came in, the image of the larger id is drawn last.
TEST_F(NimbrelRender, ImagesOfEqualZAreDrawnByImageId) {
  struct Case {
    const std::string* colour_of_1;
    const std::string* colour_of_2;
    Pixel shown;
  };
  // Image 2 is sent first in both cases yet must end on top; swapping the colours shows that the
  // id decides.
  const std::array<Case, 2> cases{{{&red, &green, {0, 255, 0, 255}}, {&green, &red, {255, 0, 0, 255}}}};
  for (const Case& c : cases) {
    const Image frame =
        render("\x1b[1;4H" + kittyImage(2, *c.colour_of_2, 5) + kittyImage(1, *c.colour_of_1, 5) + "\x1b[2;1H", colours);
    ASSERT_GT(frame.width, 0U);
    expectColour(centre(frame, 3, 0), c.shown, "the shared cell");
  }
}

// An image twice as wide as tall in a virtual placement of 2 × 2 cells,
// shown through four placeholder cells whose marks number their row and
// column: it fills the placement's width, centred across the row boundary.
TEST_F(NimbrelRender, AVirtualPlacementSpansItsPlaceholderCells) {
  const std::string cell = "\xf4\x8e\xbb\xae";      // U+10EEEE
  const std::string zero = "\xcc\x85", one = "\xcc\x8d";  // U+0305, U+030D
  // Foreground palette index 1 names image 1. Each placeholder carries its row mark, then its
  // column mark.
  const Image image = render("\x1b_Ga=T,U=1,q=2,f=24,s=2,v=1,c=2,r=2,i=1;" + base64(red + red) + "\x1b\\" +
                                 "\x1b[H\x1b[38;5;1m" + cell + zero + zero + cell + zero + one + "\r\n" + cell + one +
                                 zero + cell + one + one,
                             colours);
  ASSERT_GT(image.width, 0U);
  const std::uint32_t cell_width = image.width / cols, cell_height = image.height / rows;
  // These columns lie just inside the image's left and right edges, one in each placeholder
  // column, so both halves must line up.
  for (const std::uint32_t x : {1U, 2 * cell_width - 2}) {
    SCOPED_TRACE(x);
    std::vector<std::uint32_t> red_rows;
    for (std::uint32_t y = 0; y < image.height; ++y) {
      const Pixel pixel = image.at(x, y);
      if (pixel[0] > 250 && pixel[1] < 5 && pixel[2] < 5) red_rows.push_back(y);
    }
    ASSERT_FALSE(red_rows.empty());
    // Last minus first plus one equals the count only when no row is missing. With cells of 8 by
    // 16, the band is rows 12 to 19, and 19 - 12 + 1 = 8.
    EXPECT_EQ(red_rows.back() - red_rows.front() + 1, red_rows.size()) << "one band";
    EXPECT_NEAR(double(red_rows.size()), double(cell_width), 1.0) << "as tall as half its width";
    EXPECT_NEAR(double(red_rows.front()), double(cell_height) - cell_width / 2.0, 1.0) << "from the first row";
    EXPECT_NEAR(double(red_rows.back() + 1), double(cell_height) + cell_width / 2.0, 1.0) << "into the second";
  }
  // The cursor rests in column 2 after the last placeholder, so the check looks at column 3.
  expectColour(image.at(3 * cell_width, cell_height), {0x10, 0x20, 0x30, 255}, "no image past its cells");
}

}  // namespace
