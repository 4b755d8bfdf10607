// The readers of 'head', 'post' and 'hhea': fixed-size headers whose fields
// sit at fixed offsets, refused when the table is shorter.

#include <gtest/gtest.h>

#include <memory>

#include "font/opentype/Head.h"
#include "font/opentype/Hhea.h"
#include "font/opentype/Post.h"

namespace nimbrel::font::opentype {
namespace {

// `length` bytes, each its own offset, in memory of exactly that size.
struct Bytes {
  explicit Bytes(std::size_t length) : size(length), data(std::make_unique<std::byte[]>(length)) {
    for (std::size_t i = 0; i < length; ++i) data[i] = std::byte(i);
  }
  std::span<const std::byte> span() const { return {data.get(), size}; }

  std::size_t size;
  std::unique_ptr<std::byte[]> data;
};

constexpr std::int16_t i16At(int offset) { return std::int16_t(offset << 8 | (offset + 1)); }

TEST(FixedTables, Head) {
  EXPECT_EQ(Head::init(Bytes(53).span()).error(), Error::EndOfStream);
  EXPECT_EQ(Head::init(Bytes(54).span())->unitsPerEm, std::uint16_t(i16At(18)));
}

TEST(FixedTables, Post) {
  EXPECT_EQ(Post::init(Bytes(31).span()).error(), Error::EndOfStream);
  const Post post = *Post::init(Bytes(32).span());
  EXPECT_EQ(post.underlinePosition, i16At(8));
  EXPECT_EQ(post.underlineThickness, i16At(10));
}

TEST(FixedTables, Hhea) {
  EXPECT_EQ(Hhea::init(Bytes(35).span()).error(), Error::EndOfStream);
  const Hhea hhea = *Hhea::init(Bytes(36).span());
  EXPECT_EQ(hhea.ascender, i16At(4));
  EXPECT_EQ(hhea.descender, i16At(6));
  EXPECT_EQ(hhea.lineGap, i16At(8));
}

}  // namespace
}  // namespace nimbrel::font::opentype
