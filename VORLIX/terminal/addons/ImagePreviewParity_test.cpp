/*
 * Pins the exact bytes of each test payload, the embedded image, the table lookups and the
 * sending. The image is decoded by an outside tool, so it is checked apart from the code that
 * carries it. The sending tests use a real pane with a feed that only records, and count beeps to
 * tell a refused send from one that went out.
 */
#include "terminal/addons/ImagePreviewParity.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/process/ProcessRunner.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "platform/testing/RecordedSystemSound.h"

namespace vorlix {
namespace {

using ImagePreviewParity::Kind;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// What coreutils' base64 decodes the text (of base64 characters) to.
std::string decoded(std::string_view base64) {
  testing::TemporaryFolder folder;
  const std::filesystem::path out = folder.path() / "decoded";
  ProcessRunner::Spec spec;
  spec.launchPath = "/bin/sh";
  // Single quotes are enough here because base64 text holds no quote character. The result goes
  // through a file, as the decoded bytes are binary.
  spec.arguments = {"-c", "printf %s '" + std::string(base64) + "' | base64 -d >'" + out.string() + "'"};
  spec.timeout = 10;
  const ProcessRunner::Result result = ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());
  EXPECT_EQ(result.exitCode, 0) << result.stderrOutput;
  return testing::readFile(out).value_or("");
}

TEST(ImagePreviewParity, EachTestIsTheProtocolsSequenceThenItsMessage) {
  const std::string image(ImagePreviewParity::testImageBase64);
  // The dash is spelled as its three UTF-8 bytes, so the test also holds the payload's own escape
  // to that encoding.
  EXPECT_EQ(ImagePreviewParity::testPayload(Kind::kitty),
            "\x1B_Ga=T,f=100,c=1,r=1;" + image +
                "\x1B\\\nKitty test sent \xE2\x80\x94 if you see a tiny dot above, it rendered.\n");
  EXPECT_EQ(ImagePreviewParity::testPayload(Kind::iterm),
            "\x1B]1337;File=name=dGVzdC5wbmc=;inline=1:" + image + "\x07\niTerm imgcat test sent.\n");
  const std::string sixel = ImagePreviewParity::testPayload(Kind::sixel);
  EXPECT_EQ(sixel, "\x1BPq\"1;1;6;1#0;2;0;0;0#0?\x1B\\\nSixel test sent.\n");
  // The PNG must not slip into the sixel test, whose picture is its own.
  EXPECT_THAT(sixel, Not(HasSubstr(image)));
}

TEST(ImagePreviewParity, TheTestImageIsAOnePixelPngNamedTestPng) {
  const std::string png = decoded(ImagePreviewParity::testImageBase64);
  // The size, the PNG signature at the start and the closing IEND chunk with its checksum together
  // show that the text was neither cut nor altered at its ends.
  EXPECT_EQ(png.size(), 68U);
  EXPECT_TRUE(png.starts_with("\x89PNG\r\n\x1A\n"));
  EXPECT_TRUE(png.ends_with("IEND\xAE\x42\x60\x82"));
  EXPECT_EQ(decoded("dGVzdC5wbmc="), "test.png");
}

TEST(ImagePreviewParity, OnlyKittyIsSupportedAndEachRowIsFoundByItsTitle) {
  for (const Kind kind : ImagePreviewParity::allKinds) {
    const ImagePreviewParity::Row& row = ImagePreviewParity::row(kind);
    SCOPED_TRACE(row.rawValue);
    // A round trip from kind to title and back, which would fail if two rows shared a title.
    EXPECT_EQ(ImagePreviewParity::kindOfRawValue(row.rawValue), kind);
    EXPECT_EQ(row.tone == ImagePreviewParity::Tone::supported, kind == Kind::kitty);
  }
  EXPECT_EQ(ImagePreviewParity::row(Kind::sixel).detectedVia, "ESC P q \xE2\x80\xA6 ESC \\");
  // Neither a kind's short name nor empty text is a title, so the lookup gives nothing.
  EXPECT_EQ(ImagePreviewParity::kindOfRawValue("kitty"), std::nullopt);
  EXPECT_EQ(ImagePreviewParity::kindOfRawValue(""), std::nullopt);
}

class ImagePreviewParitySend : public ::testing::Test {
 protected:
  // Keeps what would have been fed and reports success, so the core never sees the bytes. It
  // captures the fixture and must not outlive it.
  ImagePreviewParity::Feed recording() {
    return [this](nimbrel_surface_t, std::string_view bytes) {
      fed.emplace_back(bytes);
      return true;
    };
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder folder;
  testing::RecordedSystemSound sound;
  std::vector<std::string> fed;
};

TEST_F(ImagePreviewParitySend, ATestReachesThePanesTerminalAsItsPayloadAlone) {
  const std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane = testing::makeShellPane(*app);
  ASSERT_NE(pane->surface(), nullptr);
  ImagePreviewParity::sendTest(Kind::sixel, pane.get(), recording());
  // A single entry shows that the sequence and its message go out in one feed, with nothing added
  // around them.
  EXPECT_THAT(fed, ElementsAre("\x1BPq\"1;1;6;1#0;2;0;0;0#0?\x1B\\\nSixel test sent.\n"));
  EXPECT_EQ(sound.beeps, 0);
  // Releases the pane while the app is still alive, then runs whatever its end left on the queue.
  pane.reset();
  queue.runUntilIdle();
}

TEST_F(ImagePreviewParitySend, WithoutAPaneOrItsSurfaceItBeepsAndSendsNothing) {
  const std::shared_ptr<App> app = testing::makeApp(folder, "");
  std::shared_ptr<SurfaceViewModel> pane = testing::makeShellPane(*app);
  // Leaves the pane in place but without its core surface, the case that a null check on the pane
  // alone would miss.
  pane->surfaceModel.reset();
  ImagePreviewParity::sendTest(Kind::kitty, pane.get(), recording());
  ImagePreviewParity::sendTest(Kind::kitty, nullptr, recording());
  // No terminal window is open.
  ImagePreviewParity::sendTest(Kind::kitty);
  EXPECT_THAT(fed, IsEmpty());
  // One beep for each of the three calls: no surface, no pane, and no window to take a pane from.
  EXPECT_EQ(sound.beeps, 3);
  pane.reset();
  queue.runUntilIdle();
}

}  // namespace
}  // namespace vorlix
