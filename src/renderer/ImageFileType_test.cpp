/*
 * Checks image type detection in three steps: by signature alone, by name alone, and by both when
 * they disagree. The first two tests run over tables of inputs and expected types, where near
 * misses stand beside the matches so that a check that became too loose would fail. The last test
 * shows which of the two sources wins.
 */
#include "renderer/ImageFileType.h"

#include <gtest/gtest.h>

#include <string>

namespace nimbrel::renderer {
namespace {

// The span only views `text`, so the string must outlive it. A temporary passed within one full
// expression, as in the tests below, lives long enough.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The literals carry the s suffix because many hold zero bytes; built from a plain pointer, such a
// string would end at the first one. The Exif rows probe the length limit: 4 marker bytes, 2
// length bytes and "Exif" with one zero make 11, one too few.
TEST(ImageFileType, SignaturesDecideTheType) {
  using namespace std::string_literals;
  const struct {
    std::string bytes;
    ImageFileType type;
    const char* why;
  } cases[] = {
      {"\xFF\xD8\xFF\xDB"s, ImageFileType::jpeg, "quantisation table first"},
      {"\xFF\xD8\xFF\xE0\0\x10JFIF\0"s, ImageFileType::jpeg, "JFIF"},
      {"\xFF\xD8\xFF\xEE"s, ImageFileType::jpeg, "Adobe"},
      {"\xFF\xD8\xFF\xE1\0\0Exif\0\0"s, ImageFileType::jpeg, "Exif in bytes 6 to 11"},
      {"\xFF\xD8\xFF\xE1\0\0Exif\0"s, ImageFileType::unknown, "Exif needs 12 bytes"},
      {"\xFF\xD8\xFF\xE1\0\0Exif\0X"s, ImageFileType::unknown, "Exif not followed by two zero bytes"},
      {"\xFF\xD8\xFF\xC0"s, ImageFileType::unknown, "another marker"},
      {"\xFF\xD8\xFF"s, ImageFileType::unknown, "three bytes are only checked for BM"},
      {"\x89PNG\r\n\x1A\n"s, ImageFileType::png, "the PNG signature"},
      {"\x89PNG\r\n\x1A"s, ImageFileType::unknown, "a cut PNG signature"},
      {"GIF87a"s, ImageFileType::gif, "GIF 87a"},
      {"GIF89a..."s, ImageFileType::gif, "GIF 89a"},
      {"GIF88a"s, ImageFileType::unknown, "no such GIF version"},
      {"BM"s, ImageFileType::bmp, "two bytes suffice for BMP"},
      {"qoif\0\0\0\x02"s, ImageFileType::qoi, "QOI"},
      {"RIFF\x10\0\0\0WEBPVP8 "s, ImageFileType::webp, "WebP"},
      {"RIFF\x10\0\0\0WAVE"s, ImageFileType::unknown, "another RIFF file"},
      {""s, ImageFileType::unknown, "empty"},
  };
  for (const auto& c : cases) EXPECT_EQ(sniffImageFileType(bytesOf(c.bytes)), c.type) << c.why;
}

// The rows cover letter case, which matters for .qoi and .webp alone, a trailing slash, a dot in a
// directory name and a double extension.
TEST(ImageFileType, NamesDecideWhenNoSignatureMatches) {
  const struct {
    const char* path;
    ImageFileType type;
  } cases[] = {
      {"photo.jpg", ImageFileType::jpeg},      {"photo.JPEG", ImageFileType::jpeg},
      {"photo.JfIf", ImageFileType::jpeg},     {"image.PNG", ImageFileType::png},
      {"anim.Gif", ImageFileType::gif},        {"old.BMP", ImageFileType::bmp},
      {"image.qoi", ImageFileType::qoi},       {"image.QOI", ImageFileType::unknown},
      {"image.webp", ImageFileType::webp},     {"image.WebP", ImageFileType::unknown},
      {"/a/b.png/", ImageFileType::png},       {"/dir.png/image", ImageFileType::unknown},
      {"archive.png.gz", ImageFileType::unknown}, {"noextension", ImageFileType::unknown},
      {"", ImageFileType::unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(imageFileTypeFromName(c.path), c.type) << c.path;
}

TEST(ImageFileType, ContentWinsOverTheName) {
  EXPECT_EQ(detectImageFileType(bytesOf("\x89PNG\r\n\x1A\n"), "photo.JPG"), ImageFileType::png);
  // These bytes match no signature, so the upper-case extension decides.
  EXPECT_EQ(detectImageFileType(bytesOf("not an image"), "photo.JPG"), ImageFileType::jpeg);
}

}  // namespace
}  // namespace nimbrel::renderer
