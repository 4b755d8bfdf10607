/*
 * Covers what happens when a configuration naming a background image is applied, without a GPU or
 * a single draw. The fixture writes files into a temporary directory and passes their paths
 * through replaceConfig. Tests then look at the image slot, the captured log lines and the count
 * of record writes. As nothing is presented, an image marked for unloading stays in its slot here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "config/Config.h"
#include "renderer/TestFontGrid.h"
#include "renderer/TestImageFiles.h"
#include "renderer/generic/Renderer.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::renderer::generic {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;
using testing::Bytes;

// One opaque RGBA pixel, enough wherever a test needs an image that decodes.
const Bytes red_pixel{255, 0, 0, 255};

// The default configuration with the given "key = value" settings.
DerivedConfig configWith(std::initializer_list<std::pair<const char*, const char*>> settings) {
  auto config = config::Config::makeDefault();
  EXPECT_TRUE(config);
  for (const auto& [key, value] : settings) EXPECT_TRUE((*config)->parseField(key, value)) << key;
  return DerivedConfig::from(**config);
}

// The renderer starts from the defaults with no image set, so the slot's contents come from the
// test's own calls to show().
class BackgroundImageLoad : public ::testing::Test {
 protected:
  std::string file(const std::string& name, const Bytes& bytes) {
    const std::string path = (directory_.path() / name).string();
    testing::writeFile(path, bytes);
    return path;
  }

  // Builds a whole new configuration each time, so a setting applied earlier in the test falls
  // back to its default.
  Result<void> show(const std::string& path) {
    return renderer_.replaceConfig(configWith({{"background-image", path.c_str()}}));
  }

  nimbrel::testing::TemporaryDirectory directory_;
  testing::TestFontGrid grid_{font::EmbeddedFont::jetbrains_mono_regular};
  Renderer renderer_{heapAllocator(), grid_.grid, *font::Shaper::init(heapAllocator(), {}), configWith({})};
};

// A PNG named as a JPEG and a JPEG with no extension must both decode, each by its own bytes. The
// empty log shows that neither the misleading name nor the absent one causes a warning.
TEST_F(BackgroundImageLoad, ContentDecidesTheTypeBeforeTheName) {
  nimbrel::testing::LogCapture log;
  ASSERT_TRUE(show(file("photo.JPG", testing::encodePng(1, 1, red_pixel))));
  EXPECT_FALSE(renderer_.backgroundImage().empty());
  ASSERT_TRUE(show(file("plain", testing::encodeJpeg(1, 1, 1, {200}))));
  EXPECT_FALSE(renderer_.backgroundImage().empty());
  EXPECT_THAT(log.lines(), IsEmpty());
}

// Each case follows a good image, which a file problem leaves in place.
TEST_F(BackgroundImageLoad, FileProblemsAreLoggedAndKeepThePreviousImage) {
  // A real FIFO with no writer: a plain blocking open for reading would wait on it for ever.
  const std::string fifo = (directory_.path() / "pipe.png").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string missing = (directory_.path() / "missing.png").string();
  // The first three cases reach type detection and the last three fail while opening. The GIF
  // bytes win over the .png name, and five bytes without a known signature leave image.QOI
  // undetermined, its name notwithstanding.
  const struct {
    std::string path;
    std::string line;
  } cases[] = {
      {file("image.QOI", Bytes{1, 2, 3, 4, 5}),
       "warning(generic_renderer): Cannot determine file type for background image file\"" +
           (directory_.path() / "image.QOI").string() + "\"!"},
      {file("anim.png", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}),
       "warning(generic_renderer): Unsupported file type gif for background image file\"" +
           (directory_.path() / "anim.png").string() + "\"!"},
      {file("image.webp", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}),
       "warning(generic_renderer): Unsupported file type webp for background image file\"" +
           (directory_.path() / "image.webp").string() + "\"!"},
      {missing, "warning(generic_renderer): error opening background image file \"" + missing +
                    "\": error.FileNotFound"},
      // Opened without blocking: a FIFO nobody writes to must not hang the renderer.
      {fifo, "warning(generic_renderer): error opening background image file \"" + fifo + "\": error.NotAFile"},
      {directory_.path().string(), "warning(generic_renderer): error opening background image file \"" +
                                       directory_.path().string() + "\": error.NotAFile"},
  };
  const std::string good = file("good.png", testing::encodePng(1, 1, red_pixel));
  for (const auto& c : cases) {
    // The good image is loaded before the log is captured, so the single expected line can come
    // only from the case itself.
    ASSERT_TRUE(show(good));
    nimbrel::testing::LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    // A file problem is a warning, not an error, so the call still succeeds.
    EXPECT_TRUE(show(c.path)) << c.path;
    // A generous bound that catches a hang, not a slow load.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.path;
    EXPECT_THAT(log.lines(), ElementsAre(c.line));
    EXPECT_FALSE(renderer_.backgroundImage().empty()) << c.path;
  }
}

// Here the name does decide: the bytes match no signature, so .PNG and .jfif pick the decoder,
// upper case included. The decoder then fails, and unlike a file problem this comes back as an
// error.
TEST_F(BackgroundImageLoad, AFileNamedAsAnImageButUndecodableIsADecodeError) {
  const struct {
    const char* name;
    const char* prefix;
  } cases[] = {
      {"image.PNG", "warning(wuffs_png): decode err="},
      {"photo.jfif", "warning(wuffs_jpeg): decode err="},
  };
  for (const auto& c : cases) {
    nimbrel::testing::LogCapture log;
    const Result<void> loaded = show(file(c.name, Bytes{'n', 'o', 'p', 'e', '!'}));
    ASSERT_FALSE(loaded) << c.name;
    EXPECT_EQ(loaded.error(), Error::WuffsError);
    ASSERT_THAT(log.lines(), SizeIs(1));
    // Only the prefix is compared, which shows which decoder ran without tying the test to its
    // error text.
    EXPECT_THAT(log.lines()[0], StartsWith(c.prefix));
  }
}

// The new configuration names no image but the old one did, and that alone makes replaceConfig run
// the load step and mark the slot.
TEST_F(BackgroundImageLoad, RemovingTheSettingUnloadsTheImage) {
  ASSERT_TRUE(show(file("good.png", testing::encodePng(1, 1, red_pixel))));
  ASSERT_FALSE(renderer_.backgroundImage().empty());
  ASSERT_TRUE(renderer_.replaceConfig(configWith({})));
  // Gone at the next upload; until then the slot still holds it.
  EXPECT_FALSE(renderer_.backgroundImage().empty());
  // The mark tells this state apart from an image that is simply still in use.
  EXPECT_TRUE(renderer_.backgroundImage().unloading());
}

// Counts the writes instead of comparing values, since a needless rewrite would leave the same
// values behind.
TEST_F(BackgroundImageLoad, OnlyAChangedSettingRewritesTheRecord) {
  // The constructor wrote the record once.
  EXPECT_EQ(renderer_.backgroundImageRecordWrites(), 1u);
  EXPECT_EQ(renderer_.backgroundImageRecord().opacity, 1.0f);
  EXPECT_EQ(renderer_.backgroundImageRecord().info, 0x04);

  // Opacity goes from 1 to 0.5, which changes the settings but leaves info alone.
  ASSERT_TRUE(renderer_.replaceConfig(configWith({{"background-image-opacity", "0.5"}})));
  EXPECT_EQ(renderer_.backgroundImageRecordWrites(), 2u);
  EXPECT_EQ(renderer_.backgroundImageRecord().opacity, 0.5f);
  EXPECT_EQ(renderer_.backgroundImageRecord().info, 0x04);

  // Other settings, and the same background settings again, leave it.
  ASSERT_TRUE(renderer_.replaceConfig(configWith({{"background-image-opacity", "0.5"}, {"font-thicken", "true"}})));
  EXPECT_EQ(renderer_.backgroundImageRecordWrites(), 2u);

  // Three settings change in one configuration, and the record is still written once, not once for
  // each.
  ASSERT_TRUE(renderer_.replaceConfig(configWith({{"background-image-opacity", "0.5"},
                                                  {"background-image-position", "bottom-right"},
                                                  {"background-image-fit", "none"},
                                                  {"background-image-repeat", "true"}})));
  EXPECT_EQ(renderer_.backgroundImageRecordWrites(), 3u);
  EXPECT_EQ(renderer_.backgroundImageRecord().info, 0x78);
  // "center" and "center-center" are the same setting.
  ASSERT_TRUE(renderer_.replaceConfig(configWith({{"background-image-position", "center-center"}})));
  // Taken after the first spelling is applied, so the check below measures only the step to the
  // second.
  const std::uint64_t writes = renderer_.backgroundImageRecordWrites();
  ASSERT_TRUE(renderer_.replaceConfig(configWith({{"background-image-position", "center"}})));
  // Going from one spelling to the other still counts as a change and writes the record once more;
  // info ends at the value it had under the defaults.
  EXPECT_EQ(renderer_.backgroundImageRecordWrites(), writes + 1);
  EXPECT_EQ(renderer_.backgroundImageRecord().info, 0x04);
}

}  // namespace
}  // namespace nimbrel::renderer::generic
