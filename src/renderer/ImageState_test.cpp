/*
 * Drives the renderer's image table through a frame's steps: kitty images are sent and placed in a
 * terminal, preparation turns the storage into draw records and pending pixels, and the upload
 * pass makes textures or frees entries. The fixture's terminal and image state are shared by the
 * helpers, which have to run in the order send, show, prepare, upload, since each step reads what
 * the one before left behind. Some tests skip the terminal and call prepImage directly, or build
 * single images state by state. Failures are checked through the log lines and the state an entry
 * is left in, as preparation and upload return no error.
 */
#include "renderer/ImageState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/TestGpu.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/TerminalStream.h"
#include "terminal/kitty/TestGraphics.h"

namespace nimbrel::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = Image::State;
using terminal::kitty::graphics::Delete;
using terminal::kitty::graphics::Display;
using terminal::kitty::graphics::testing::GraphicsTerminal;
using terminal::kitty::graphics::testing::grayImage;

// A terminal of 10 × 20 cells of 10 × 20 pixels, its kitty images, and the
// renderer's image state.
class ImageStateTest : public testing::GpuTest {
 protected:
  // Sending an id again stores the image with a new transmit time, which is what makes the next
  // preparation take it as changed even when the size is the same.
  void send(std::uint32_t id, std::uint32_t width = 4, std::uint32_t height = 2) {
    ASSERT_TRUE(t.send(grayImage(width, height, id)));
  }
  // The cursor gives the cell of the top-left corner. It is told to stay there after placing, so
  // text a test writes next starts from a known cell.
  void show(const Display& display, std::uint16_t x = 0, std::uint16_t y = 0) {
    t.cursorTo(x, y);
    Display placed = display;
    placed.cursor_movement = Display::CursorMovement::none;
    t.place(placed);
  }
  // The empty viewport means no placeholder cells are found; the test for virtual placements
  // therefore calls prepKittyGraphics itself with real rows.
  void prepare(Allocator& allocator = heapAllocator()) { images.prepKittyGraphics(allocator, t.terminal, {}, 10, 20); }
  // A missing image fails the test here, and the pending returned then only lets the caller carry
  // on without a null pointer.
  State stateOf(std::uint32_t id) {
    const Image* image = images.find(ImageKey::kitty(id));
    EXPECT_NE(image, nullptr) << id;
    return image == nullptr ? State::pending : image->state();
  }

  GraphicsTerminal t{heapAllocator(), 10, 20, 1'000'000};
  ImageState images{heapAllocator()};
};

TEST_F(ImageStateTest, AReSentImageReplacesItsTextureAtTheNextUploadAndAnUnchangedOneCostsNothing) {
  send(1);
  show({.image_id = 1});
  prepare();
  EXPECT_EQ(stateOf(1), State::pending);
  images.uploadAndRelease(gl());
  EXPECT_EQ(stateOf(1), State::ready);
  EXPECT_EQ(images.uploads(), 1U);

  // Prepared again with nothing changed: no copy, no upload.
  nimbrel::testing::CountingAllocator counting;
  // The flag is raised by hand, so the storage counts as changed while image 1 keeps its transmit
  // time. prepImage then leaves the entry alone, and rebuilding the one record needs no new memory
  // either.
  t.storage().dirty = true;
  prepare(counting);
  EXPECT_EQ(counting.allocations, 0U);
  images.uploadAndRelease(gl());
  EXPECT_EQ(images.uploads(), 1U);

  // Since a texture exists by now, the new pixels lead to replace rather than pending.
  send(1);
  prepare();
  EXPECT_EQ(stateOf(1), State::replace);
  EXPECT_EQ(images.find(ImageKey::kitty(1))->drawable(), nullptr) << "the old pixels are not drawn";
  images.uploadAndRelease(gl());
  EXPECT_EQ(stateOf(1), State::ready);
  EXPECT_NE(images.find(ImageKey::kitty(1))->drawable(), nullptr);
  EXPECT_EQ(images.uploads(), 2U);
  // Preparation has to clear the flag itself, or an unchanged storage would still count as changed
  // on the next frame.
  EXPECT_FALSE(t.storage().dirty);
}

TEST_F(ImageStateTest, DeletingAllImagesUnloadsEveryKittyEntryAtTheNextFrameButNotTheOverlay) {
  send(1);
  send(2);
  show({.image_id = 1});
  show({.image_id = 2}, 3, 3);
  prepare();
  const std::byte pixel[4]{};
  // The overlay lives in the same table under its own key kind, so a sweep for images gone from
  // the storage must pass over it.
  ASSERT_TRUE(images.prepImage(heapAllocator(), ImageKey::overlay(), {1, 0}, pixel, 1, 1, PixelFormat::rgba));
  images.uploadAndRelease(gl());
  ASSERT_EQ(images.imageCount(), 3U);

  // With delete_data the images leave the storage along with their placements; it is their absence
  // there that marks the table's entries for unload.
  terminal::kitty::graphics::deleteImages(t.terminal, Delete{.kind = Delete::Kind::all, .delete_data = true});
  // Preparation only marks. The entries keep their textures, hence unload_ready, until the upload
  // pass below frees them and the count falls from 3 to 1.
  prepare();
  EXPECT_EQ(stateOf(1), State::unload_ready);
  EXPECT_EQ(stateOf(2), State::unload_ready);
  EXPECT_EQ(images.find(ImageKey::overlay())->state(), State::ready);
  EXPECT_THAT(images.kittyPlacements(), IsEmpty());
  images.uploadAndRelease(gl());
  EXPECT_EQ(images.imageCount(), 1U);
  EXPECT_NE(images.find(ImageKey::overlay()), nullptr);
}

// Every state an image can be in, reached the way the renderer reaches it.
Image imageIn(State state, platform::gpu::Gl& gl) {
  // Builds the state step by step: an image starts pending, an upload makes it ready, new pixels
  // make it replace, and the unload mark comes last. For unload_replace the path is pending,
  // ready, replace, unload_replace.
  const std::byte pixel[4]{};
  const auto pending = [&] {
    return PendingPixels{*PixelBuffer::copy(heapAllocator(), pixel), 1, 1, PixelFormat::rgba};
  };
  Image image(pending());
  const bool textured = state == State::ready || state == State::replace || state == State::unload_ready ||
                        state == State::unload_replace;
  if (textured) {
    EXPECT_TRUE(image.upload(gl, heapAllocator()));
  }
  // This must come before markForUnload, because markForReplace takes an unload mark off again and
  // would leave the image in replace.
  if (state == State::replace || state == State::unload_replace) image.markForReplace(pending());
  // The comparison relies on the three unload states standing last in the enum, as markedForUnload
  // does.
  if (state >= State::unload_pending) image.markForUnload();
  EXPECT_EQ(image.state(), state);
  return image;
}

TEST_F(ImageStateTest, MarkingMovesEachStateAsItsPayloadAllows) {
  struct Case {
    State from;
    State unloaded;
    State replaced;
  };
  // The unload mark keeps what the image holds: pixels only, a texture only, or both, and marking
  // twice changes nothing. New pixels cancel the mark, and the result depends on the texture
  // alone: replace where there is one, pending where there is none.
  const Case cases[] = {
      {State::pending, State::unload_pending, State::pending},
      {State::replace, State::unload_replace, State::replace},
      {State::ready, State::unload_ready, State::replace},
      {State::unload_pending, State::unload_pending, State::pending},
      {State::unload_ready, State::unload_ready, State::replace},
      {State::unload_replace, State::unload_replace, State::replace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.from));
    Image unloaded = imageIn(c.from, gl());
    unloaded.markForUnload();
    EXPECT_EQ(unloaded.state(), c.unloaded);
    Image replaced = imageIn(c.from, gl());
    // Empty pixels will do, since only the state is looked at and nothing is uploaded.
    replaced.markForReplace({});
    EXPECT_EQ(replaced.state(), c.replaced);
  }
}

TEST_F(ImageStateTest, RecordsAreSortedByZThenIdAndSplitIntoLayers) {
  // Image n gets the nth value. The two values near -1073741824 stand on either side of the border
  // between the lowest layer and the next, and the two -1 entries, ids 2 and 6, test the tie
  // broken by id.
  const std::int32_t zs[] = {0, -1, -1073741825, 7, -1073741824, -1};
  for (std::uint32_t id = 1; id <= std::size(zs); ++id) {
    send(id);
    show({.image_id = id, .z = zs[id - 1]}, 0, std::uint16_t(id));
  }
  prepare();
  std::vector<std::pair<std::int32_t, std::uint32_t>> order;
  for (const ImagePlacement& record : images.kittyPlacements()) order.emplace_back(record.z, record.image.id);
  EXPECT_THAT(order, ElementsAre(std::pair(-1073741825, 3U), std::pair(-1073741824, 5U), std::pair(-1, 2U),
                                 std::pair(-1, 6U), std::pair(0, 1U), std::pair(7, 4U)));
  // Both ends are exclusive indexes into the sorted records: [0, 1) lies below the backgrounds,
  // [1, 4) below the text and [4, 6) above it. So z -1073741824 already belongs to the middle
  // layer, and z 0 to the top one.
  EXPECT_EQ(images.kittyBgEnd(), 1U);
  EXPECT_EQ(images.kittyTextEnd(), 4U);
}

// A 4 × 2 image in cells of 10 × 20 pixels.
TEST_F(ImageStateTest, ARecordsSizeFollowsTheCellsAskedForAndItsSourceStaysInTheImage) {
  struct Case {
    Display display;
    std::uint32_t width, height;
    std::uint32_t source_x, source_width;
  };
  // One given side fixes the other by the image's proportions: 3 columns are 30 pixels wide and 30
  // × 2 / 4 = 15 high, 2 rows are 40 high and 40 × 4 / 2 = 80 wide. Both sides given stretch the
  // image. The source is cut to the image without shrinking the drawn size: x 3 with width 5
  // leaves 1 source pixel drawn 5 wide, and x 9 is held at 4 with nothing left.
  const Case cases[] = {
      {{.image_id = 1}, 4, 2, 0, 4},
      {{.image_id = 1, .columns = 3}, 30, 15, 0, 4},
      {{.image_id = 1, .rows = 2}, 80, 40, 0, 4},
      {{.image_id = 1, .columns = 1, .rows = 1}, 10, 20, 0, 4},
      {{.image_id = 1, .x = 3, .width = 5}, 5, 2, 3, 1},
      {{.image_id = 1, .x = 1}, 4, 2, 1, 3},
      {{.image_id = 1, .x = 9}, 4, 2, 4, 0},
  };
  send(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width * 1000 + c.height);
    show(c.display, 2, 5);
    prepare();
    ASSERT_EQ(images.kittyPlacements().size(), 1U);
    const ImagePlacement& record = images.kittyPlacements()[0];
    EXPECT_EQ(std::pair(record.x, record.y), std::pair(2U, 5));
    EXPECT_EQ(std::pair(record.width, record.height), std::pair(c.width, c.height));
    EXPECT_EQ(std::pair(record.source_x, record.source_width), std::pair(c.source_x, c.source_width));
    // Clears the placement so that the next case again yields exactly one record; image 1 itself
    // stays and can be placed again.
    t.storage().removePlacementsIf([](const auto&, const auto&) { return true; }, false);
  }
}

TEST_F(ImageStateTest, APlacementScrolledOutOfTheViewportIsNeitherDrawnNorUploaded) {
  send(1);
  show({.image_id = 1, .rows = 1}, 0, 19);
  terminal::TerminalStream stream{terminal::StreamHandler(t.terminal)};
  // The cursor is still on the bottom row, so the newline scrolls by one and the record moves from
  // row 19 to 18.
  stream.nextSlice("\n");
  prepare();
  ASSERT_EQ(images.kittyPlacements().size(), 1U);
  EXPECT_EQ(images.kittyPlacements()[0].y, 18);

  // A state that has prepared nothing yet, so an image count of 0 proves that the hidden image was
  // never copied for upload.
  ImageState fresh(heapAllocator());
  // With the first newline this makes 20 rows, which takes the one-row placement from row 19 to
  // -1, wholly above the viewport.
  stream.nextSlice(std::string(19, '\n'));
  fresh.prepKittyGraphics(heapAllocator(), t.terminal, {}, 10, 20);
  EXPECT_THAT(fresh.kittyPlacements(), IsEmpty());
  EXPECT_EQ(fresh.imageCount(), 0U);
}

TEST_F(ImageStateTest, PlacementsThatCannotBeShownAreLoggedAndLeftOut) {
  send(1, 8, 2);
  show({.image_id = 1});
  nimbrel::testing::LogCapture captured;
  // One less than the image's width of 8, so prepImage refuses it before an entry is made.
  images.max_texture_size = 7;
  prepare();
  EXPECT_THAT(images.kittyPlacements(), IsEmpty());
  EXPECT_EQ(images.imageCount(), 0U);
  EXPECT_THAT(captured.lines(),
              ElementsAre("warning(renderer_image): error preparing kitty placement err=error.DimensionsTooLarge"));

  // Before the terminal knows its pixel size, nothing has a size in cells.
  captured.clear();
  // Zero lifts the size limit, leaving the missing pixel width as the sole reason for the empty
  // result. This case passes without a log line.
  images.max_texture_size = 0;
  t.terminal.width_px = 0;
  prepare();
  EXPECT_THAT(images.kittyPlacements(), IsEmpty());
  EXPECT_THAT(captured.lines(), IsEmpty());
}

TEST_F(ImageStateTest, AFailedUploadIsLoggedAndTheImageGoesAtTheNextPass) {
  nimbrel::testing::LogCapture captured;
  // An image of no size passes preparation, but GL refuses to make a texture of it, which gives a
  // failing upload on demand.
  ASSERT_TRUE(images.prepImage(heapAllocator(), ImageKey::kitty(9), {1, 0}, {}, 0, 0, PixelFormat::rgba));
  images.uploadAndRelease(gl());
  EXPECT_EQ(images.find(ImageKey::kitty(9))->state(), State::unload_pending);
  EXPECT_THAT(captured.lines(), ElementsAre("error(metal): metal error=GL_INVALID_VALUE",
                                           "warning(renderer_image): error uploading image to GPU err=error.MetalFailed"));
  // The first pass only marked the entry; this one removes it without another attempt.
  images.uploadAndRelease(gl());
  EXPECT_EQ(images.imageCount(), 0U);
  EXPECT_EQ(images.uploads(), 0U);
}

TEST_F(ImageStateTest, APixelCopyThatFailsDropsANewEntryAndUnloadsAnOldOne) {
  const std::byte pixels[4]{};
  nimbrel::testing::SwitchedAllocator allocator;
  allocator.failing = true;
  // The failing allocator is handed to this call alone, while the state was built on the heap
  // allocator, so it is the pixel copy that fails.
  EXPECT_EQ(images.prepImage(allocator, ImageKey::kitty(1), {1, 0}, pixels, 1, 1, PixelFormat::rgba).error(),
            Error::OutOfMemory);
  EXPECT_EQ(images.imageCount(), 0U);

  ASSERT_TRUE(images.prepImage(heapAllocator(), ImageKey::kitty(1), {1, 0}, pixels, 1, 1, PixelFormat::rgba));
  // The time has to differ from {1, 0}: with an equal time the entry would be left alone and no
  // copy tried.
  EXPECT_EQ(images.prepImage(allocator, ImageKey::kitty(1), {2, 0}, pixels, 1, 1, PixelFormat::rgba).error(),
            Error::OutOfMemory);
  EXPECT_EQ(stateOf(1), State::unload_pending);
}

// Placeholder cells without marks: row 0, columns from 0.
TEST_F(ImageStateTest, PlaceholderRunsBecomeRecordsBetweenBackgroundsAndText) {
  // 20 × 10 pixels fill the width of the 2 × 1 cells asked for, 20 × 20 pixels, so the record
  // keeps the image's own size.
  send(1, 20, 10);
  show({.image_id = 1, .columns = 2, .rows = 1, .virtual_placement = true});
  const std::string placeholder = "\xf4\x8e\xbb\xae";
  terminal::TerminalStream stream{terminal::StreamHandler(t.terminal)};
  // The cursor goes to row 3, column 4, counted from 1, which is y 2 and x 3 in the record. The
  // foreground colour carries the image id and the underline colour the placement id: two cells
  // form a run of image 1, the third asks for image 9, which was never sent, and the last for a
  // placement 4 that image 1 does not have.
  stream.nextSlice("\x1b[3;4H\x1b[38;5;1m" + placeholder + placeholder + "\x1b[38;5;9m" + placeholder +
                   "\x1b[38;5;1;58;5;4m" + placeholder);
  terminal::RenderSnapshot snapshot(heapAllocator());
  ASSERT_TRUE(snapshot.update(t.terminal));

  nimbrel::testing::LogCapture captured;
  images.prepKittyGraphics(heapAllocator(), t.terminal, snapshot.rowList(), 10, 20);
  EXPECT_TRUE(images.kittyVirtual());
  ASSERT_EQ(images.kittyPlacements().size(), 1U);
  const ImagePlacement& record = images.kittyPlacements()[0];
  // Virtual placements get z -1, which puts them in the middle layer.
  EXPECT_EQ(std::tuple(record.x, record.y, record.z, record.width, record.height), std::tuple(3U, 2, -1, 20U, 10U));
  EXPECT_EQ(images.kittyBgEnd(), 0U);
  EXPECT_EQ(images.kittyTextEnd(), 1U);
  EXPECT_EQ(stateOf(1), State::pending);
  EXPECT_THAT(captured.lines(),
              ElementsAre("warning(renderer_image): missing image for virtual placement, ignoring image_id=9",
                          "warning(renderer_image): error rendering virtual placement "
                          "err=error.PlacementMissingPlacement"));
}

}  // namespace
}  // namespace nimbrel::renderer
