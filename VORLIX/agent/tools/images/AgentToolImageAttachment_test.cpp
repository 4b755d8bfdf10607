/*
 * Tests of how an image file becomes the attachment a model request carries: the media type by
 * extension and by content, the pixel size read from headers, and the loading, which passes small
 * images through and has large ones scaled and re-encoded. The builders below make just enough of
 * each format's header for those readers, and the fixture writes them to a temporary folder. A
 * fake transcoder records which scales and encodings were asked for, which is how the tests see
 * whether an image was fitted or came from the cache. The last test stands outside the fixture
 * because it needs a process with no transcoder installed.
 */
#include "agent/tools/images/AgentToolImageAttachment.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Base64.h"
#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"
#include "platform/testing/FakeImageTranscoder.h"

namespace vorlix::AgentToolImageAttachment {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Attempt = testing::FakeImageTranscoder::Attempt;
using Size = ImageTranscoder::Size;
using namespace std::string_view_literals;

// Texts with zero bytes must come in as sv literals; a plain literal converts up to its first zero
// and would lose the rest.
Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Most significant byte first: the shift starts at 8 * (count - 1), so 13 in 4 bytes gives 0, 0,
// 0, 13.
void appendBigEndian(Bytes& bytes, std::uint32_t value, int count) {
  for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Least significant byte first: 3000, which is 0x0BB8, in 2 bytes gives B8 0B.
void appendLittleEndian(Bytes& bytes, std::uint32_t value, int count) {
  for (int index = 0; index < count; ++index) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * index)));
}

Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes bytes = bytesOf("\x89PNG\r\n\x1a\n");
  // The chunk's data are 13 bytes: 4 and 4 for the sides and the 5 pushed last. No checksum
  // follows, as the size reader looks at the first 24 bytes only.
  appendBigEndian(bytes, 13, 4);
  for (const char letter : std::string_view("IHDR")) bytes.push_back(static_cast<std::uint8_t>(letter));
  appendBigEndian(bytes, width, 4);
  appendBigEndian(bytes, height, 4);
  for (const std::uint8_t rest : {8, 2, 0, 0, 0}) bytes.push_back(rest);
  return bytes;
}

Bytes gifHeader(std::uint32_t width, std::uint32_t height) {
  Bytes bytes = bytesOf("GIF89a");
  appendLittleEndian(bytes, width, 2);
  appendLittleEndian(bytes, height, 2);
  return bytes;
}

// SOI, then the given segments (marker and payload), then the frame header.
Bytes jpegHeader(std::uint8_t frameMarker, std::uint32_t width, std::uint32_t height,
                 const std::vector<std::pair<std::uint8_t, Bytes>>& before = {}) {
  Bytes bytes = {0xff, 0xd8};
  for (const auto& [marker, payload] : before) {
    bytes.insert(bytes.end(), {0xff, marker});
    // A segment's length counts its own two bytes, hence the 2 on top of the payload; the reader
    // adds it to the position of the length field to reach the next segment.
    appendBigEndian(bytes, static_cast<std::uint32_t>(payload.size() + 2), 2);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
  }
  // The second 0xff is a fill byte, which JPEG allows before a marker; the reader has to skip the
  // whole run to find the marker.
  bytes.insert(bytes.end(), {0xff, 0xff, frameMarker});
  // 11 is 2 for the length itself, 1 for the precision, 4 for the sides and 4 for the single
  // component's description.
  appendBigEndian(bytes, 11, 2);
  bytes.push_back(8);
  // A JPEG frame stores the height before the width, the reverse of the other formats here.
  appendBigEndian(bytes, height, 2);
  appendBigEndian(bytes, width, 2);
  bytes.insert(bytes.end(), {1, 1, 0x11, 0});
  return bytes;
}

Bytes webpHeader(std::string_view chunk, const Bytes& payload) {
  Bytes bytes = bytesOf("RIFF");
  // The RIFF size counts what follows it: 4 for WEBP, 8 for the chunk's type and length, then the
  // payload, which therefore starts at offset 20 of the file.
  appendLittleEndian(bytes, 4 + 8 + static_cast<std::uint32_t>(payload.size()), 4);
  for (const char letter : std::string("WEBP") + std::string(chunk)) bytes.push_back(static_cast<std::uint8_t>(letter));
  appendLittleEndian(bytes, static_cast<std::uint32_t>(payload.size()), 4);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

TEST(AgentToolImageAttachment, MimeTypeByExtensionInAnyCase) {
  // The last rows pin that only the final extension of the last path component counts: a folder
  // x.png gives its file no type, and archive.png.gz ends in gz.
  const std::vector<std::pair<std::string, std::optional<std::string>>> table = {
      {"/tmp/a.png", "image/png"},       {"/tmp/a.PNG", "image/png"},  {"shot.jpg", "image/jpeg"},
      {"shot.JpEg", "image/jpeg"},       {"anim.gif", "image/gif"},    {"pic.WEBP", "image/webp"},
      {"scan.tiff", std::nullopt},       {"README", std::nullopt},     {"/tmp/png", std::nullopt},
      {"/tmp/x.png/notes", std::nullopt}, {"archive.png.gz", std::nullopt},
  };
  for (const auto& [path, expected] : table) EXPECT_EQ(mimeType(path), expected) << path;
}

TEST(AgentToolImageAttachment, SniffedByTheFirstBytes) {
  // Signatures stand beside near misses, one byte short or one byte off. The RIFF rows need sv
  // because their size field holds zeros.
  const std::vector<std::pair<Bytes, std::optional<std::string>>> table = {
      {bytesOf("\x89PNG\r\n\x1a\nrest"), "image/png"},
      {bytesOf("\x89PNG\r\n\x1a"), std::nullopt},
      {Bytes{0xff, 0xd8, 0xff}, "image/jpeg"},
      {Bytes{0xff, 0xd8, 0xfe}, std::nullopt},
      {bytesOf("GIF87a"), "image/gif"},
      {bytesOf("GIF89a..."), "image/gif"},
      {bytesOf("GIF88a"), std::nullopt},
      {bytesOf("RIFF\x10\0\0\0WEBP"sv), "image/webp"},
      {bytesOf("RIFF\x10\0\0\0WEB"sv), std::nullopt},
      {bytesOf("RIFF\x10\0\0\0WAVE"sv), std::nullopt},
      {bytesOf("BM6\0\0\0"sv), std::nullopt},
      {Bytes{}, std::nullopt},
  };
  for (const auto& [bytes, expected] : table) {
    EXPECT_EQ(sniffMimeType(bytes), expected) << std::string(bytes.begin(), bytes.end());
  }
}

TEST(AgentToolImageAttachment, PixelSizeFromTheHeadersOfEachFormat) {
  const Bytes comment = bytesOf("made by hand");
  const Bytes huffman(30, 0);
  // Three bytes of frame tag, then the start code 9D 01 2A, which lands at offset 23 of the file;
  // the sides follow at 26 and 28.
  Bytes vp8 = {0x10, 0x02, 0x00, 0x9d, 0x01, 0x2a};
  appendLittleEndian(vp8, 640 | 0x4000, 2);  // scale bits above the 14 of the width
  appendLittleEndian(vp8, 480, 2);
  Bytes vp8l = {0x2f};
  // Both sides are stored less one in 14 bits each, the width lowest: 1022 | 766 << 14 reads back
  // as 1023 by 767. The shift binds tighter than the |, so it moves the height alone.
  appendLittleEndian(vp8l, (1023 - 1) | (767 - 1) << 14, 4);
  vp8l.push_back(0);
  Bytes vp8x = {0x10, 0, 0, 0};
  // With 24 bits a side, 70000 fits here, though it would not in the 16 bits of a GIF or JPEG. The
  // payload comes to 10 bytes and the file to 30, the least the reader accepts for this kind.
  appendLittleEndian(vp8x, 5000 - 1, 3);
  appendLittleEndian(vp8x, 70000 - 1, 3);
  const Bytes fullPng = pngHeader(800, 600);
  Bytes scanFirst = jpegHeader(0xc0, 10, 10);
  // Index 3 is the second fill byte, not the frame marker at index 4. The reader thus meets SOS
  // right after SOI and gives up, though a frame marker still follows.
  scanFirst[3] = 0xda;
  struct Case {
    const char* what;
    Bytes bytes;
    std::optional<Size> expected;
  };
  // The cut PNG keeps 20 bytes, so its width is whole and its height gone. C4 and CC lie among the
  // frame markers C0 to CF without being one; testing the range alone would read a table's bytes
  // as the sides.
  const std::vector<Case> table = {
      {"PNG", pngHeader(800, 600), Size{800, 600}},
      {"PNG cut inside IHDR", Bytes(fullPng.begin(), fullPng.begin() + 20), std::nullopt},
      {"PNG of zero width", pngHeader(0, 600), std::nullopt},
      {"GIF logical screen", gifHeader(3000, 2000), Size{3000, 2000}},
      {"baseline JPEG", jpegHeader(0xc0, 4000, 3000), Size{4000, 3000}},
      {"progressive JPEG after a comment", jpegHeader(0xc2, 1200, 1600, {{0xfe, comment}}), Size{1200, 1600}},
      {"Huffman tables are no frame", jpegHeader(0xc1, 64, 32, {{0xc4, huffman}, {0xcc, Bytes(2, 0)}}), Size{64, 32}},
      {"JPEG whose scan comes first", scanFirst, std::nullopt},
      {"JPEG cut in a segment", Bytes{0xff, 0xd8, 0xff, 0xe0, 0x00}, std::nullopt},
      {"lossy WebP", webpHeader("VP8 ", vp8), Size{640, 480}},
      {"lossless WebP", webpHeader("VP8L", vp8l), Size{1023, 767}},
      {"extended WebP", webpHeader("VP8X", vp8x), Size{5000, 70000}},
      {"WebP of another chunk", webpHeader("ALPH", Bytes(10, 0)), std::nullopt},
      {"no known signature", bytesOf("BM\x36\0\0\0\0\0\0\0"sv), std::nullopt},
  };
  for (const Case& row : table) EXPECT_EQ(pixelSize(row.bytes), row.expected) << row.what;
}

// Files of the formats' headers padded to a given length: the fake decoder
// never reads them.
class LoadInlineImage : public ::testing::Test {
 protected:
  // Pads but never cuts: a length below the header's own leaves the header whole. This is how a
  // file passes the byte limit while its header still reads.
  std::string file(const std::string& name, Bytes bytes, std::size_t length = 0) {
    if (bytes.size() < length) bytes.resize(length, 0x55);
    const std::string path = (folder.path() / name).string();
    testing::writeFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }

  static Bytes decoded(const Encoded& encoded) { return base64Decode(encoded.base64).value(); }

  const testing::TemporaryFolder folder;
  testing::FakeImageTranscoder transcoder;
  FittedCache cache;
};

// Has to lie above maximumBytes: the 1500 by 1500 images that use it are within the side limit, so
// their length alone makes them be re-encoded.
constexpr std::size_t large = 5'000'000;

TEST_F(LoadInlineImage, ImagesWithinTheLimitsPassThroughAsTheirContentSays) {
  // PNG bytes under a .jpg name: the extension only admits the file, and the content decides the
  // media type.
  const Bytes png = pngHeader(800, 600);
  EXPECT_EQ(loadInlineImage(file("named.jpg", png), cache), (Encoded{"image/png", base64Encode(png)}));
  // A side of exactly 2000 and a length of exactly maximumBytes: both limits are inclusive.
  const Bytes atLimits = gifHeader(2000, 100);
  const std::string full = file("full.gif", atLimits, maximumBytes);
  EXPECT_EQ(loadInlineImage(full, cache)->mediaType, "image/gif");
  // Exactly 16 bytes, enough for the chunk type to be read, but "VP8?" is none of the three known
  // kinds, so pixelSize gives nothing.
  const Bytes webp = bytesOf("RIFF\0\0\0\0WEBPVP8?"sv);
  EXPECT_EQ(loadInlineImage(file("unsized.webp", webp), cache), (Encoded{"image/webp", base64Encode(webp)}))
      << "a size the headers do not tell passes";
  EXPECT_THAT(transcoder.attempts(), ::testing::IsEmpty());
  EXPECT_THAT(cache.keys(), ::testing::IsEmpty());
}

TEST_F(LoadInlineImage, NothingForOtherExtensionsAndUnreadableOrEmptyFiles) {
  // The content is a PNG header, so the extension alone turns this file away.
  EXPECT_EQ(loadInlineImage(file("scan.tiff", pngHeader(10, 10)), cache), std::nullopt);
  EXPECT_EQ(loadInlineImage(file("empty.png", {}), cache), std::nullopt);
  EXPECT_EQ(loadInlineImage((folder.path() / "missing.png").string(), cache), std::nullopt);
  // A folder with an image's name passes the extension check, so the refusal has to come from
  // reading it.
  std::filesystem::create_directory(folder.path() / "folder.png");
  EXPECT_EQ(loadInlineImage((folder.path() / "folder.png").string(), cache), std::nullopt);
  EXPECT_THAT(transcoder.attempts(), ::testing::IsEmpty());
}

TEST_F(LoadInlineImage, LargeImagesAreScaledAndTriedDownTheCandidates) {
  struct Case {
    const char* what;
    Bytes header;
    std::size_t length;
    Size decodedSize;
    std::size_t firstFitting;  // index into the attempts
    std::vector<int> scales;
    std::vector<Attempt> attempts;
    std::string mediaType;
  };
  // PNG has no quality, so 0 stands in its place.
  const Attempt png1500{"png", 0, {1500, 1500}};
  // The scales hold the longer side asked for, and stay empty when the picture is within 2000
  // already. 4000 by 3000 is halved to 2000 by 1500; in the last row the decoded 3000 by 4000, not
  // the header's size, leads to 1500 by 2000. Attempts end with the first that fits, so a
  // firstFitting of 3 goes with four of them.
  const std::vector<Case> table = {
      {"a 4000 by 3000 JPEG", jpegHeader(0xc0, 4000, 3000), 0, {4000, 3000}, 0, {2000},
       {{"jpeg", 90, {2000, 1500}}}, "image/jpeg"},
      {"a 1500 by 1500 PNG of 5 MB keeps its size", pngHeader(1500, 1500), large, {1500, 1500}, 3, {},
       {png1500, {"jpeg", 90, {1500, 1500}}, {"jpeg", 75, {1500, 1500}}, {"jpeg", 60, {1500, 1500}}}, "image/jpeg"},
      {"a large GIF as PNG", gifHeader(3000, 3000), 0, {3000, 3000}, 0, {2000}, {{"png", 0, {2000, 2000}}},
       "image/png"},
      {"no known signature: JPEG only, at most 2000", bytesOf("BM\x36\0\0\0"sv), 0, {2600, 1300}, 1, {2000},
       {{"jpeg", 90, {2000, 1000}}, {"jpeg", 75, {2000, 1000}}}, "image/jpeg"},
      {"an unsized small image is never enlarged", bytesOf("BM\x36\0\0\0"sv), 0, {300, 200}, 0, {},
       {{"jpeg", 90, {300, 200}}}, "image/jpeg"},
      {"the orientation turned the decoded picture", jpegHeader(0xc0, 4000, 3000), 0, {3000, 4000}, 0, {2000},
       {{"jpeg", 90, {1500, 2000}}}, "image/jpeg"},
  };
  for (std::size_t index = 0; index < table.size(); ++index) {
    const Case& row = table[index];
    // A new fake per row keeps one row's recorded scales and attempts out of the next row's
    // comparison.
    testing::FakeImageTranscoder fake;
    fake.decoded = row.decodedSize;
    const std::size_t fitting = row.firstFitting;
    std::size_t asked = 0;
    // Counts its calls and lets only the one at index fitting be small enough. With 1, quality 90
    // comes out a byte too large and 75 is taken.
    fake.encodedBytes = [&asked, fitting](const Attempt&) { return asked++ == fitting ? 1000 : maximumBytes + 1; };
    // The rows share the cache, so each needs a path of its own; a repeated path with an equal
    // stamp would be answered without an attempt.
    const std::string name = "fixture" + std::to_string(index) + (row.mediaType == "image/png" ? ".gif" : ".png");
    const std::optional<Encoded> result = loadInlineImage(file(name, row.header, row.length), cache);
    ASSERT_TRUE(result) << row.what;
    EXPECT_EQ(result->mediaType, row.mediaType) << row.what;
    EXPECT_EQ(decoded(*result).size(), 1000u) << row.what;
    EXPECT_EQ(fake.scales(), row.scales) << row.what;
    EXPECT_EQ(fake.attempts(), row.attempts) << row.what;
  }
}

TEST_F(LoadInlineImage, NothingWhenNoCandidateFitsOrTheBytesAreNoImage) {
  // PNG yields 0 bytes and JPEG too many. Neither may pass as a result, and the empty PNG must not
  // end the trial before the JPEG qualities.
  transcoder.encodedBytes = [](const Attempt& attempt) { return attempt.format == "png" ? 0 : maximumBytes + 1; };
  EXPECT_EQ(loadInlineImage(file("noise.png", pngHeader(1500, 1500), large), cache), std::nullopt);
  EXPECT_EQ(transcoder.attempts().size(), 5u) << "PNG and the four JPEG qualities";
  // Without a decoded size the fake stands for a decoder that cannot read the bytes.
  transcoder.decoded.reset();
  EXPECT_EQ(loadInlineImage(file("text.png", bytesOf("just text")), cache), std::nullopt);
  EXPECT_THAT(cache.keys(), ::testing::IsEmpty());
}

TEST_F(LoadInlineImage, AFittedFileIsServedFromTheCacheUntilItChanges) {
  const std::string path = file("shot.jpg", jpegHeader(0xc0, 4000, 3000));
  const std::optional<Encoded> first = loadInlineImage(path, cache);
  EXPECT_EQ(loadInlineImage(path, cache), first);
  EXPECT_EQ(transcoder.attempts().size(), 1u) << "the second load is a hit";
  const std::string stamp = cache.keys().at(0).stamp;

  // Only the date changes, not the bytes, and it is set to whole seconds so that the expected
  // stamp can be written out.
  const timespec times[2] = {{.tv_sec = 1'700'000'000, .tv_nsec = 0}, {.tv_sec = 1'700'000'000, .tv_nsec = 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_TRUE(loadInlineImage(path, cache));
  EXPECT_EQ(transcoder.attempts().size(), 2u) << "a new stamp is fitted again";
  const std::vector<FittedCache::Key> keys = cache.keys();
  // The new stamp replaced the path's old entry instead of joining it.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].stamp, "1700000000.0:" + std::to_string(jpegHeader(0xc0, 4000, 3000).size()));
  EXPECT_NE(keys[0].stamp, stamp);
}

TEST_F(LoadInlineImage, NineLargeFilesPushOutTheFirst) {
  std::vector<std::string> paths;
  for (int index = 0; index < 9; ++index) {
    // The widths, 4000 to 4008, are all above 2000, so each file is fitted and thereby stored; the
    // ninth store exceeds the capacity of eight.
    paths.push_back(file("shot" + std::to_string(index) + ".jpg", jpegHeader(0xc0, 4000 + index, 3000)));
    ASSERT_TRUE(loadInlineImage(paths.back(), cache));
  }
  std::vector<std::string> cached;
  for (const FittedCache::Key& key : cache.keys()) cached.push_back(key.path);
  EXPECT_EQ(cached, std::vector<std::string>(paths.begin() + 1, paths.end()));
}

TEST(AgentToolImageAttachmentFitting, WithoutATranscoderNothingIsFittedAndThatIsLoggedOnce) {
  // A fake still installed would turn the refusals below into attempts.
  ASSERT_EQ(ImageTranscoder::installed(), nullptr);
  const testing::LogCapture log;
  const Bytes header = jpegHeader(0xc0, 4000, 3000);
  EXPECT_EQ(fitForModel(header, "image/jpeg"), std::nullopt);
  // The second call is refused like the first but adds no line to the log.
  EXPECT_EQ(fitForModel(header, "image/jpeg"), std::nullopt);
  EXPECT_THAT(log.lines(), ::testing::ElementsAre(
                              "notice (AgentToolImageAttachment): image fitting is not available in this process"));
}

}  // namespace
}  // namespace vorlix::AgentToolImageAttachment
