/*
 * Clones a record loaded from a temporary file, once before finalize() and once after, and
 * compares values through changedKeys. The original is then destroyed, so the last reads depend on
 * the copy's own memory.
 */
#include <gtest/gtest.h>

#include "config/Config.h"
#include "support/ConfigTesting.h"
#include "support/TemporaryDirectory.h"

#include <fstream>

namespace nimbrel::config {
namespace {

using testing::changedKeys;

TEST(ConfigClone, TheCopyHoldsEveryValueAndDiagnosticAndOutlivesTheOriginal) {
  testing::TemporaryDirectory dir;
  const std::string file = (dir.path() / "config").string();
  // The unknown key supplies the one diagnostic expected below; the relative image path is there
  // to be made absolute by loading.
  std::ofstream(file) << "font-size = 15\ntitle = hello\nkeybind = ctrl+a=new_tab\nnot-a-key = 1\n"
                         "palette = 3=#123456\nbackground-image = ?sky.png\n";
  std::unique_ptr<Config> original = *Config::makeDefault();
  ASSERT_TRUE(original->loadFile(file));
  const Result<std::unique_ptr<Config>> unfinished = original->clone(heapAllocator());
  ASSERT_TRUE(unfinished);
  EXPECT_EQ(changedKeys(*original, **unfinished), std::vector<std::string_view>{});
  EXPECT_FALSE((*unfinished)->_finalized);

  ASSERT_TRUE(original->finalize());
  const Result<std::unique_ptr<Config>> copy = original->clone(heapAllocator());
  ASSERT_TRUE(copy);
  EXPECT_EQ(changedKeys(*original, **copy), std::vector<std::string_view>{});
  EXPECT_TRUE((*copy)->_finalized);
  const std::vector<std::string> diagnostics = testing::diagnosticLines(*original);
  // The count is checked first, so that two empty lists cannot pass as equal.
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(testing::diagnosticLines(**copy), diagnostics);

  // Nothing of the copy lives in the original's arena.
  original.reset();
  EXPECT_EQ((*copy)->title, "hello");
  EXPECT_EQ((*copy)->font_size, 15.0f);
  EXPECT_TRUE((*copy)->background_image->path.ends_with("/sky.png"));
}

}  // namespace
}  // namespace nimbrel::config
