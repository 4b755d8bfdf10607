/*
 * Tests the transcoder on images built in memory, so no files are needed. Qt encodes the plain
 * ones; withExif adds an orientation and a thumbnail to a JPEG, and twoFrameGif packs an animation
 * bit by bit. Pictures show only their width and height, so pixels are checked by encoding to PNG
 * and reading that back with imageOf. Red and blue areas then tell which part or frame came out.
 */
#include "ui/platform/QtImageTranscoder.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <gtest/gtest.h>

namespace vorlix::ui {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Quality 100 keeps a JPEG's colours near the originals, so reddish and bluish can still tell them
// apart.
Bytes encodedAs(const QImage& image, const char* format) {
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format, 100));
  return Bytes(file.begin(), file.end());
}

// Appends the low `count` bytes of the value, highest first: 0x0112 with a count of 2 gives 0x01,
// 0x12, and 8 with a count of 4 gives 0, 0, 0, 8.
void appendBigEndian(Bytes& bytes, std::uint32_t value, int count) {
  for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A segment after the start of image: APP1 with an Exif orientation, and an
// embedded thumbnail (in the second directory) when one is given.
Bytes withExif(const Bytes& jpeg, std::uint16_t orientation, const Bytes& thumbnail = {}) {
  Bytes tiff = {'M', 'M', 0, 0x2a};
  // The first directory starts at offset 8, right after these eight header bytes. Offsets count
  // from the start of tiff, not of the file.
  appendBigEndian(tiff, 8, 4);
  appendBigEndian(tiff, 1, 2);
  for (const std::uint32_t field : {0x0112u, 3u}) appendBigEndian(tiff, field, 2);
  appendBigEndian(tiff, 1, 4);
  appendBigEndian(tiff, orientation, 2);
  // The value field has four bytes and the orientation takes the first two, so two zeros fill it.
  appendBigEndian(tiff, 0, 2);
  // Header 8, entry count 2, one entry of 12 and the link to the next directory 4 make 26, which
  // is the size of tiff once that link is written.
  const std::uint32_t second = 8 + 2 + 12 + 4;
  // A link of 0 ends the chain of directories when there is no thumbnail.
  appendBigEndian(tiff, thumbnail.empty() ? 0 : second, 4);
  if (!thumbnail.empty()) {
    appendBigEndian(tiff, 2, 2);
    // The thumbnail's bytes follow the second directory: 26 + 2 + 24 + 4 = 56. Another entry here
    // would move them by 12.
    const std::uint32_t data = second + 2 + 2 * 12 + 4;
    for (const auto& [tag, value] : {std::pair{0x0201u, data}, std::pair{0x0202u, std::uint32_t(thumbnail.size())}}) {
      appendBigEndian(tiff, tag, 2);
      appendBigEndian(tiff, 4, 2);
      appendBigEndian(tiff, 1, 4);
      appendBigEndian(tiff, value, 4);
    }
    appendBigEndian(tiff, 0, 4);
    tiff.insert(tiff.end(), thumbnail.begin(), thumbnail.end());
  }
  Bytes segment = {0xff, 0xe1};
  // The length counts its own two bytes and the six of the Exif mark, but not the two marker bytes
  // before it. It has 16 bits, so tiff may have at most 65527 bytes; the thumbnail has to be
  // small.
  appendBigEndian(segment, static_cast<std::uint32_t>(6 + tiff.size() + 2), 2);
  // The explicit length of 6 keeps the two zero bytes, which a view made from the literal alone
  // would leave out.
  for (const char letter : std::string_view("Exif\0\0", 6)) segment.push_back(static_cast<std::uint8_t>(letter));
  segment.insert(segment.end(), tiff.begin(), tiff.end());
  // The segment goes between the two bytes that start the image and the rest of the JPEG.
  Bytes file(jpeg.begin(), jpeg.begin() + 2);
  file.insert(file.end(), segment.begin(), segment.end());
  file.insert(file.end(), jpeg.begin() + 2, jpeg.end());
  return file;
}

// A 16 × 16 GIF of red (colour 0) then blue (colour 1) frames. Its LZW
// stream clears the table every two pixels, so every code keeps three bits.
Bytes twoFrameGif() {
  Bytes file = {'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0, 0xf0, 0, 0, 0xff, 0, 0, 0, 0, 0xff};
  for (const std::uint64_t colour : {0u, 1u}) {
    file.insert(file.end(), {0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0, 0, 0, 0, 16, 0, 16, 0, 0, 2});
    // Codes are packed from the low bit up: 8 × (clear, colour, colour)
    // fill 9 bytes, and 16 of those the frame.
    Bytes data(9 * 16, 0);
    // 8 × 16 groups of three codes make 384 codes of three bits, which is 1152 bits or exactly the
    // 144 bytes of data. With two pixels a group they cover 256 pixels, the whole 16 × 16 frame.
    for (std::size_t code = 0; code < 3 * 8 * 16; ++code) {
      // Each group is the clear code 4 and two colour codes. For colour 1 the codes 4, 1, 1 set
      // bits 2, 3 and 6, so the first byte is 0x4c.
      const std::uint64_t value = code % 3 == 0 ? 4 : colour;
      for (std::size_t bit = 0; bit < 3; ++bit) {
        const std::size_t at = 3 * code + bit;
        // A code may cross a byte: code 2 takes bits 6 to 8, so its last bit lands in data[1].
        if ((value >> bit & 1) != 0) data[at / 8] |= static_cast<std::uint8_t>(1 << (at % 8));
      }
    }
    // The end code 5 starts on a byte of its own, since the codes before it fill their bytes
    // exactly.
    data.push_back(0x05);
    // One byte holds the block's length, here 145, so the frame fits a single block of at most 255
    // bytes.
    file.push_back(static_cast<std::uint8_t>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    // An empty block ends the frame's data.
    file.push_back(0);
  }
  file.push_back(0x3b);
  return file;
}

QImage imageOf(const Bytes& bytes) { return QImage::fromData(bytes.data(), static_cast<int>(bytes.size())); }

// Left half red, right half blue.
QImage halves(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width / 2; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
  }
  return image;
}

// The limits leave room for the small colour shifts of JPEG.
bool reddish(QRgb pixel) { return qRed(pixel) > 200 && qBlue(pixel) < 60; }
bool bluish(QRgb pixel) { return qBlue(pixel) > 200 && qRed(pixel) < 60; }

TEST(QtImageTranscoder, InstalledWhileItLives) {
  // Needs every transcoder made by an earlier test to be gone already.
  ASSERT_EQ(ImageTranscoder::installed(), nullptr);
  {
    const QtImageTranscoder transcoder;
    EXPECT_EQ(ImageTranscoder::installed(), &transcoder);
  }
  EXPECT_EQ(ImageTranscoder::installed(), nullptr);
}

TEST(QtImageTranscoder, DecodesTheOrientedFullImageNeverTheThumbnail) {
  const QtImageTranscoder transcoder;
  const Bytes plain = encodedAs(halves(40, 20), "jpeg");
  const Bytes thumbnail = encodedAs(halves(8, 8), "jpeg");
  // The thumbnail is 8 × 8, so the size check below would show if it had been decoded instead.
  const Bytes turned = withExif(plain, 6, thumbnail);
  const auto picture = transcoder.decode(turned);
  ASSERT_TRUE(picture);
  EXPECT_EQ((ImageTranscoder::Size{picture->width(), picture->height()}), (ImageTranscoder::Size{20, 40}));
  // Orientation 6 turns the picture a quarter clockwise: its left half is on top.
  const auto png = transcoder.encodePng(*picture);
  ASSERT_TRUE(png);
  const QImage shown = imageOf(*png);
  EXPECT_TRUE(reddish(shown.pixel(10, 5)));
  EXPECT_TRUE(bluish(shown.pixel(10, 35)));

  const auto upright = transcoder.decode(withExif(plain, 1));
  ASSERT_TRUE(upright);
  EXPECT_EQ(upright->width(), 40);
  EXPECT_EQ(transcoder.decode(Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}), nullptr);
}

TEST(QtImageTranscoder, AnAnimationGivesItsFirstFrame) {
  const Bytes gif = twoFrameGif();
  QByteArray file(reinterpret_cast<const char*>(gif.data()), static_cast<qsizetype>(gif.size()));
  QBuffer buffer(&file);
  // Qt's own reader first proves that the fixture has a red and then a blue frame; otherwise a red
  // result below would say nothing about which frame was taken.
  QImageReader frames(&buffer);
  const QImage first = frames.read();
  const QImage second = frames.read();
  ASSERT_TRUE(reddish(first.pixel(8, 8)));
  ASSERT_TRUE(bluish(second.pixel(8, 8))) << "the fixture's second frame";

  const QtImageTranscoder transcoder;
  const auto picture = transcoder.decode(gif);
  ASSERT_TRUE(picture);
  const auto png = transcoder.encodePng(*picture);
  ASSERT_TRUE(png);
  const QImage frame = imageOf(*png);
  EXPECT_EQ(frame.size(), QSize(16, 16));
  EXPECT_TRUE(reddish(frame.pixel(8, 8)));
}

TEST(QtImageTranscoder, ScalesTheLongerSideAndRoundsTheOther) {
  const QtImageTranscoder transcoder;
  // The short sides are 66.67, rounded to 67, then 1.49, rounded to 1, and 0.3, which must become
  // 1 and not 0.
  const std::vector<std::pair<QSize, ImageTranscoder::Size>> table = {
      {{300, 200}, {100, 67}}, {{200, 300}, {67, 100}}, {{201, 3}, {100, 1}}, {{3, 1000}, {1, 100}}};
  for (const auto& [from, to] : table) {
    const auto picture = transcoder.decode(encodedAs(halves(from.width(), from.height()), "png"));
    ASSERT_TRUE(picture);
    const auto scaled = transcoder.scaled(*picture, 100);
    ASSERT_TRUE(scaled);
    EXPECT_EQ((ImageTranscoder::Size{scaled->width(), scaled->height()}), to) << from.width() << "x" << from.height();
  }
}

TEST(QtImageTranscoder, EncodesPngAndJpegAtTheQualityAsked) {
  const QtImageTranscoder transcoder;
  QImage noise(300, 200, QImage::Format_RGB32);
  // The fixed seed gives the same pixels on each run. Noise compresses badly, so the quality shows
  // clearly in the file size.
  QRandomGenerator random(223);
  for (int y = 0; y < noise.height(); ++y) {
    // The top byte is set to full opacity, as an RGB32 pixel expects.
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random.generate() | 0xff000000u);
  }
  const auto picture = transcoder.decode(encodedAs(noise, "png"));
  ASSERT_TRUE(picture);
  const auto png = transcoder.encodePng(*picture);
  ASSERT_TRUE(png);
  // Converted first because the decoded PNG may come in another pixel format than the noise.
  EXPECT_EQ(imageOf(*png).convertToFormat(QImage::Format_RGB32), noise) << "PNG is lossless";
  std::vector<std::size_t> sizes;
  for (const int quality : {90, 75, 60, 45}) {
    const auto jpeg = transcoder.encodeJpeg(*picture, quality);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ((Bytes(jpeg->begin(), jpeg->begin() + 3)), (Bytes{0xff, 0xd8, 0xff}));
    EXPECT_EQ(imageOf(*jpeg).size(), QSize(300, 200));
    sizes.push_back(jpeg->size());
  }
  // The qualities run downwards, so the sizes must not grow; equal neighbours would pass.
  EXPECT_TRUE(std::ranges::is_sorted(sizes, std::greater<>())) << "lower qualities make smaller files";
}

}  // namespace
}  // namespace vorlix::ui
