#include "shell/BellController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "base/testing/TemporaryFolder.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/BellOutput.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RecordingBellOutput final : public BellOutput {
 public:
  void playAlertSound() override { calls.push_back("alert"); }
  void playSoundFile(const std::filesystem::path& file, double decibels) override {
    calls.push_back(fmt::format("file {} at {:.2f} dB", file.filename().string(), decibels));
  }
  void requestAttention() override { calls.push_back("attention"); }

  std::vector<std::string> calls;
};

class BellControllerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::startCoreOnce(); }

  std::vector<std::string> ring(const std::string& config) {
    const testing::LoadedConfig loaded(config);
    RecordingBellOutput output;
    BellController([&] { return loaded.config(); }).ring(&output);
    return output.calls;
  }

  std::string sound() const { return (folder.path() / "ding.oga").string(); }

  testing::TemporaryFolder folder;
};

TEST_F(BellControllerTest, EachFeatureRingsInItsOrder) {
  testing::writeFile(sound(), "OggS");
  EXPECT_THAT(ring("bell-features = system,audio,attention\nbell-audio-path = " + sound() + "\n"),
              ElementsAre("alert", "file ding.oga at -6.02 dB", "attention"));
  EXPECT_THAT(ring("bell-features = no-system,audio,no-attention\nbell-audio-path = " + sound() +
                   "\nbell-audio-volume = 1\n"),
              ElementsAre("file ding.oga at 0.00 dB"));
  EXPECT_THAT(ring("bell-features = attention\n"), ElementsAre("attention"));
}

TEST_F(BellControllerTest, TheSoundFileNeedsAPathAVolumeAndAReadableFile) {
  testing::writeFile(sound(), "OggS");
  const std::string audio_only = "bell-features = no-system,audio,no-attention\n";
  EXPECT_THAT(ring(audio_only), IsEmpty()) << "no path";
  EXPECT_THAT(ring(audio_only + "bell-audio-path = " + sound() + "\nbell-audio-volume = 0\n"), IsEmpty());
  EXPECT_THAT(ring(audio_only + "bell-audio-path = " + sound() + "\nbell-audio-volume = loud\n"),
              ElementsAre("file ding.oga at -6.02 dB"))
      << "an unreadable volume plays at one half";
  EXPECT_THAT(ring(audio_only + "bell-audio-path = " + (folder.path() / "missing.oga").string() + "\n"), IsEmpty());
}

TEST_F(BellControllerTest, WithoutAConfigurationOrAnOutputNothingRings) {
  RecordingBellOutput output;
  BellController([] { return Config(); }).ring(&output);
  EXPECT_THAT(output.calls, IsEmpty());
  const testing::LoadedConfig loaded("bell-features = system\n");
  BellController([&] { return loaded.config(); }).ring(nullptr);
}

}  // namespace
}  // namespace vorlix
