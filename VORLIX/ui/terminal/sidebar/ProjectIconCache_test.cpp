#include "ui/terminal/sidebar/ProjectIconCache.h"

#include <gtest/gtest.h>

#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix::ui {
namespace {

TEST(ProjectIconCache, ReadsEachPathOnceOffTheMainThreadAndKeepsItSmall) {
  vorlix::testing::ManualMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  const std::string path = (folder.path() / "big.png").string();
  QImage big(1024, 512, QImage::Format_ARGB32);
  big.fill(Qt::green);
  ASSERT_TRUE(big.save(QString::fromStdString(path)));
  ProjectIconCache cache(queue);

  for (const std::optional<std::string>& blank : {std::optional<std::string>(), std::optional<std::string>(" \n")}) {
    EXPECT_FALSE(cache.icon(blank));
  }
  EXPECT_FALSE(cache.icon(path));
  EXPECT_FALSE(cache.icon("  " + path + "\n")) << "the same file, still being read";
  ASSERT_TRUE(queue.runUntil([&] { return cache.generation.get() == 1; }));
  const std::optional<QImage> image = cache.icon(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), QSize(256, 128));

  // A file that is no image is read once too, and stays without one.
  EXPECT_FALSE(cache.icon((folder.path() / "missing.png").string()));
  ASSERT_TRUE(queue.runUntil([&] { return cache.generation.get() == 2; }));
  EXPECT_FALSE(cache.icon((folder.path() / "missing.png").string()));
  queue.runUntilIdle();
  EXPECT_EQ(cache.generation.get(), 2u);
}

}  // namespace
}  // namespace vorlix::ui
