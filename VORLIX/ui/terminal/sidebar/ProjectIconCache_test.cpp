/*
 * Tests the decoder on files it writes itself, then the cache around it. The cache tests run its
 * main-thread work by hand through a manual queue: a first lookup returns nothing and starts a
 * read, the queue is run until the result has landed, and a later lookup sees it. The generation
 * counter and a counting decoder show how many reads took place.
 */
#include "ui/terminal/sidebar/ProjectIconCache.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::ui {
namespace {

struct Frame {
  int side;
  QRgb color;
};

// Appends the lowest `width` bytes, least significant first: 40 with a width of 4 becomes 28 00 00
// 00 in hex.
void putLittle(std::vector<char>& bytes, std::uint32_t value, int width) {
  for (int index = 0; index < width; ++index) bytes.push_back(char((value >> (8 * index)) & 0xFF));
}

// An icon file of square 32-bit frames, each stored as a bitmap.
void writeIco(const std::string& path, const std::vector<Frame>& frames) {
  std::vector<std::vector<char>> images;
  for (const Frame& frame : frames) {
    std::vector<char> image;
    // The header's own size, the width and the height; an icon's bitmap states double the height
    // because its mask rows are counted too.
    for (const std::uint32_t field : {40U, std::uint32_t(frame.side), std::uint32_t(2 * frame.side)}) {
      putLittle(image, field, 4);
    }
    putLittle(image, 1, 2);
    putLittle(image, 32, 2);
    // Six unused fields of 4 bytes complete the header: 12 + 2 + 2 + 24 = 40.
    for (int field = 0; field < 6; ++field) putLittle(image, 0, 4);
    for (int pixel = 0; pixel < frame.side * frame.side; ++pixel) putLittle(image, frame.color, 4);
    // The mask has one bit per pixel, each row padded to 4 bytes: a side of 16 takes 4 bytes a
    // row, a side of 48 takes 8. All zero bits mask nothing out.
    const int mask_row = ((frame.side + 31) / 32) * 4;
    image.insert(image.end(), std::size_t(mask_row * frame.side), '\0');
    images.push_back(std::move(image));
  }
  std::vector<char> file;
  putLittle(file, 0, 2);
  putLittle(file, 1, 2);
  putLittle(file, std::uint32_t(frames.size()), 2);
  // The images start after the 6-byte file header and one 16-byte entry per frame, at 70 for four
  // frames. Each entry must give its image's place, so the offset grows by the sizes already
  // listed.
  std::uint32_t offset = 6 + 16 * std::uint32_t(frames.size());
  for (std::size_t index = 0; index < frames.size(); ++index) {
    // The side has a single byte here, and the format writes 256 as 0.
    file.push_back(char(frames[index].side % 256));
    file.push_back(char(frames[index].side % 256));
    file.push_back(0);
    file.push_back(0);
    putLittle(file, 1, 2);
    putLittle(file, 32, 2);
    putLittle(file, std::uint32_t(images[index].size()), 4);
    putLittle(file, offset, 4);
    offset += std::uint32_t(images[index].size());
  }
  for (const std::vector<char>& image : images) file.insert(file.end(), image.begin(), image.end());
  std::ofstream(path, std::ios::binary).write(file.data(), std::streamsize(file.size()));
}

TEST(ProjectIconDecoding, TheWidestFrameScaledToAtMost256PixelsElseNothing) {
  vorlix::testing::TemporaryFolder folder;
  const std::string ico = (folder.path() / "multi.ico").string();
  // Two frames share the greatest width in different colours, so the colour tells which was
  // chosen; a wider-or-equal comparison would give yellow.
  writeIco(ico, {{16, 0xFFFF0000}, {48, 0xFF00FF00}, {32, 0xFF0000FF}, {48, 0xFFFFFF00}});
  const std::optional<QImage> widest = decodeProjectIcon(ico, 256);
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->size(), QSize(48, 48));
  EXPECT_EQ(widest->pixelColor(10, 10), QColor(Qt::green)) << "the first of the widest frames";
  EXPECT_EQ(decodeProjectIcon(ico, 24)->size(), QSize(24, 24));

  const std::string big = (folder.path() / "big.png").string();
  QImage wide(1024, 512, QImage::Format_ARGB32);
  wide.fill(Qt::green);
  ASSERT_TRUE(wide.save(QString::fromStdString(big)));
  // The longer side is brought from 1024 to 256, a quarter, and the height follows from 512 to
  // 128.
  EXPECT_EQ(decodeProjectIcon(big, 256)->size(), QSize(256, 128));

  const std::string text = (folder.path() / "notes.txt").string();
  std::ofstream(text) << "not an image\n";
  EXPECT_FALSE(decodeProjectIcon(text, 256));
  EXPECT_FALSE(decodeProjectIcon((folder.path() / "missing.png").string(), 256));
}

TEST(ProjectIconCache, ReadsEachPathOnceOffTheMainThreadAndKeepsItSmall) {
  vorlix::testing::ManualMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  const std::string path = (folder.path() / "big.png").string();
  QImage big(1024, 512, QImage::Format_ARGB32);
  big.fill(Qt::green);
  ASSERT_TRUE(big.save(QString::fromStdString(path)));
  ProjectIconCache cache(queue);

  // No path and a path of white space alike give no image.
  for (const std::optional<std::string>& blank : {std::optional<std::string>(), std::optional<std::string>(" \n")}) {
    EXPECT_FALSE(cache.icon(blank));
  }
  EXPECT_FALSE(cache.icon(path));
  // The surrounding white space is trimmed, so this names the file already asked for and starts no
  // second read.
  EXPECT_FALSE(cache.icon("  " + path + "\n")) << "the same file, still being read";
  ASSERT_TRUE(queue.runUntil([&] { return cache.generation.get() == 1; }));
  const std::optional<QImage> image = cache.icon(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), QSize(256, 128));

  // A file that is no image is read once too, and stays without one.
  EXPECT_FALSE(cache.icon((folder.path() / "missing.png").string()));
  // A failed read raises the generation as well, which is how the test knows that it has finished.
  ASSERT_TRUE(queue.runUntil([&] { return cache.generation.get() == 2; }));
  EXPECT_FALSE(cache.icon((folder.path() / "missing.png").string()));
  // Runs whatever the repeated lookup might have queued; another finished read would show in the
  // counter.
  queue.runUntilIdle();
  EXPECT_EQ(cache.generation.get(), 2u);
}

// With Qt's decoder and the files' real times, on a clock of the test's.
TEST(ProjectIconCache, AFileThatIsNoImageIsDecodedAgainOnlyOnceItsTimeChanges) {
  vorlix::testing::ManualMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  const std::string path = (folder.path() / "icon.png").string();
  std::ofstream(path) << "not an image yet\n";
  // Atomic because the decoder runs off the main thread while the test reads the count.
  std::atomic<int> decodes = 0;
  double clock = 0;
  // Declared after the queue, the counter and the clock it refers to, and so destroyed before
  // them.
  ProjectIconCache cache(ProjectIconCache::Services{
      .decode =
          [&decodes](const std::string& file, int size) {
            ++decodes;
            return decodeProjectIcon(file, size);
          },
      .now = [&clock] { return clock; },
      .queue = &queue,
  });
  // Waits for the cache to report that its work is done. The generation would not do here, since a
  // check that finds the file unchanged does not raise it.
  const auto settled = [&cache, &queue] {
    bool drained = false;
    cache.whenDrained([&drained] { drained = true; });
    return queue.runUntil([&drained] { return drained; });
  };

  EXPECT_FALSE(cache.icon(path));
  ASSERT_TRUE(settled());
  EXPECT_FALSE(cache.icon(path));
  // Moving the clock on lets the next lookup check the file's time again, without any waiting.
  clock += 60;
  EXPECT_FALSE(cache.icon(path));
  ASSERT_TRUE(settled());
  EXPECT_EQ(decodes.load(), 1) << "its time is unchanged";

  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
  // Pushes the time five seconds on, so the change shows even if both writes fall within one tick
  // of the file system's clock.
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
  clock += 60;
  EXPECT_FALSE(cache.icon(path)) << "nothing yet: the revalidation is under way";
  ASSERT_TRUE(settled());
  EXPECT_EQ(decodes.load(), 2);
  ASSERT_TRUE(cache.icon(path));
  EXPECT_EQ(cache.icon(path)->pixelColor(0, 0), QColor(Qt::red));
  // One step for the failed first read and one for the image; the check in between added none.
  EXPECT_EQ(cache.generation.get(), 2U);
}

}  // namespace
}  // namespace vorlix::ui
