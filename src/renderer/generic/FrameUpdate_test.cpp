/*
 * Runs frame updates against a small terminal and checks what each leaves behind: cell contents,
 * search highlights, overlay, images, scrollbar values and uniforms. Most tests build a Rig, feed
 * it text and escape sequences, run a frame and compare the result with expected values or with
 * bytes copied earlier. The renderer keeps its snapshot and flags from frame to frame, so the
 * order of feeds and frames within a test matters. Tests that ask whether a frame rebuilt cells
 * lower the flag beforehand, so that an earlier rebuild is not counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "config/Config.h"
#include "renderer/TestFontGrid.h"
#include "renderer/TestOverlay.h"
#include "renderer/generic/Renderer.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/PageListNode.h"
#include "terminal/TestRandomChange.h"

namespace nimbrel::renderer::generic {
namespace {

using font::sprite::Sprite;
using terminal::ChangingTerminal;
using Kind = LinkHighlightKind;

// Bits of the held-modifier mask, so they combine by or: ctrl | shift is 3 and super | shift is 9.
constexpr std::uint16_t ctrl = 2;
constexpr std::uint16_t shift = 1;
constexpr std::uint16_t super = 8;

// Starts from a fresh default configuration on each call, so a test can alter its own copy, as the
// scroll-to-bottom test does.
DerivedConfig defaultConfig() {
  auto config = config::Config::makeDefault();
  EXPECT_TRUE(config);
  return DerivedConfig::from(**config);
}

// Compiles the pattern anew and moves the regex into the link, which is why the tests hand their
// link lists on with std::move.
ConfiguredLink link(std::string_view pattern, Kind kind, std::uint16_t mods = 0) {
  auto regex = oni::Regex::compile(pattern);
  EXPECT_TRUE(regex);
  return {std::move(*regex), kind, mods};
}

// A terminal, the state the surface shares and a renderer over it.
struct Rig {
  explicit Rig(std::uint16_t cols = 16, std::uint16_t rows = 4, const DerivedConfig& config = defaultConfig())
      : terminal(cols, rows), renderer(heapAllocator(), grid.grid, *font::Shaper::init(heapAllocator(), {}), config) {}

  // Runs one update on the shared state. A false `blink_visible` is the phase in which a blinking
  // cursor is hidden.
  Result<void> frame(bool blink_visible = true) { return renderer.updateFrame(state, blink_visible); }

  // Renders the sprite one cell wide with the grid's own metrics. underlined() recognises it by
  // its place in the atlas, so these options have to lead to the same glyph the renderer used.
  font::Glyph sprite(Sprite sprite) {
    font::RenderOptions options;
    options.metrics = grid.grid.metrics();
    options.cell_width = 1;
    return grid.grid.renderGlyph(heapAllocator(), font::CollectionIndex::sprite(), std::uint32_t(sprite), options)
        ->glyph;
  }

  // Whether cell (x, y) has a single or double underline record.
  bool underlined(std::uint16_t x, std::uint16_t y) {
    const font::Glyph glyphs[] = {sprite(Sprite::underline), sprite(Sprite::underline_double)};
    // The lists are one ahead of the rows: row 0 is read from list 1, row 3 from list 4.
    for (const CellText& text : renderer.contents().lists()[y + 1].items()) {
      for (const font::Glyph& glyph : glyphs) {
        // Cell, atlas position and size must all agree, since the cell's other glyphs may sit in
        // the same list.
        if (text.grid_pos == std::array{x, y} && text.glyph_pos == std::array{glyph.atlas_x, glyph.atlas_y} &&
            text.glyph_size == std::array{glyph.width, glyph.height}) {
          return true;
        }
      }
    }
    return false;
  }
  // Columns come out in ascending order, so expected lists must be written that way: "foo" at
  // column 6 gives {6, 7, 8}.
  std::vector<std::uint16_t> underlinedColumns(std::uint16_t y) {
    std::vector<std::uint16_t> columns;
    for (std::uint16_t x = 0; x < renderer.contents().cols(); ++x) {
      if (underlined(x, y)) columns.push_back(x);
    }
    return columns;
  }

  // The order of these members matters: `state` is built from `mutex` and `terminal`, and
  // `renderer` from `grid`. Destruction runs the other way, so the renderer goes first.
  testing::TestFontGrid grid{font::EmbeddedFont::jetbrains_mono_regular};
  ChangingTerminal terminal;
  std::mutex mutex;
  State state{mutex, *terminal.terminal, nullptr, std::nullopt, {}};
  Renderer renderer;
};

// The contents as bytes, to tell whether a frame changed them.
std::vector<std::uint8_t> contentsBytes(const CellContents& contents) {
  // Copies the bytes instead of pointing at them, so that what was taken before a frame can still
  // be compared once the renderer has rewritten its buffers.
  std::vector<std::uint8_t> bytes;
  const auto add = [&bytes](const void* data, std::size_t size) {
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
  };
  add(contents.backgrounds().data(), contents.backgrounds().size_bytes());
  for (const auto& list : contents.lists()) add(list.items().data(), list.items().size_bytes());
  return bytes;
}

// While mode 2026 is on, a frame succeeds but leaves cells and cursor as they were. The first
// frame after it goes off takes in all that was fed meanwhile.
TEST(FrameUpdate, SynchronizedOutputFreezesTheFrame) {
  Rig rig;
  rig.terminal.feed("abc");
  ASSERT_TRUE(rig.frame());
  const auto before = contentsBytes(rig.renderer.contents());
  const auto cursor_before = rig.renderer.snapshot().cursor.x;
  rig.renderer.clearCellsRebuilt();

  rig.terminal.feed("\x1b[?2026h");
  // Fifty lines on a four-row screen scroll it many times and change the background colour too, so
  // even a partial update would show in the bytes.
  for (int i = 0; i < 50; ++i) rig.terminal.feed("xyz\r\n\x1b[41mq");
  ASSERT_TRUE(rig.frame());
  EXPECT_FALSE(rig.renderer.cellsRebuilt());
  EXPECT_EQ(contentsBytes(rig.renderer.contents()), before);
  EXPECT_EQ(rig.renderer.snapshot().cursor.x, cursor_before);

  rig.terminal.feed("\x1b[?2026l");
  ASSERT_TRUE(rig.frame());
  EXPECT_TRUE(rig.renderer.cellsRebuilt());
  EXPECT_NE(contentsBytes(rig.renderer.contents()), before);
}

// An update that finds nothing new leaves nothing to draw; one where the
// cursor moved, blinked or the text changed does. A steady cursor's blink
// changes nothing.
TEST(FrameUpdate, OnlyAChangeLeavesAFrameToDraw) {
  Rig rig;
  rig.terminal.feed("abc");
  ASSERT_TRUE(rig.frame());
  rig.renderer.clearCellsRebuilt();
  ASSERT_TRUE(rig.frame(false));
  EXPECT_FALSE(rig.renderer.cellsRebuilt()) << "a steady cursor";

  // Selects a blinking block cursor. The frame after it takes in that change, so that the second
  // one has nothing new to find.
  rig.terminal.feed("\x1b[1 q");
  ASSERT_TRUE(rig.frame());
  rig.renderer.clearCellsRebuilt();
  ASSERT_TRUE(rig.frame());
  EXPECT_FALSE(rig.renderer.cellsRebuilt()) << "nothing changed";

  ASSERT_TRUE(rig.frame(false));
  EXPECT_TRUE(rig.renderer.cellsRebuilt()) << "the blink hid the cursor";
  rig.renderer.clearCellsRebuilt();
  // Still the hidden phase: the switch from visible to hidden rebuilds cells, not each frame drawn
  // while hidden.
  ASSERT_TRUE(rig.frame(false));
  EXPECT_FALSE(rig.renderer.cellsRebuilt());

  // Moves the cursor one column left and alters no text, so only the cursor can cause the rebuild.
  rig.terminal.feed("\x1b[D");
  ASSERT_TRUE(rig.frame());
  EXPECT_TRUE(rig.renderer.cellsRebuilt()) << "the cursor moved";
  rig.renderer.clearCellsRebuilt();
  rig.terminal.feed("d");
  ASSERT_TRUE(rig.frame());
  EXPECT_TRUE(rig.renderer.cellsRebuilt()) << "new text";
  rig.renderer.clearCellsRebuilt();
  ASSERT_TRUE(rig.frame());
  EXPECT_FALSE(rig.renderer.cellsRebuilt());
}

// "foo" sits in columns 6 to 8 of row 0.
TEST(FrameUpdate, ConfiguredLinksFollowTheirKindPointerAndModifiers) {
  // Column 7 lies inside the match and column 1 before it; the cases with nullopt have no pointer
  // on the grid.
  const std::optional<MouseState::Cell> over = MouseState::Cell{7, 0};
  const std::optional<MouseState::Cell> elsewhere = MouseState::Cell{1, 0};
  const std::vector<std::uint16_t> foo{6, 7, 8};
  const std::vector<std::uint16_t> none;
  struct Case {
    Kind kind;
    std::uint16_t link_mods;
    std::optional<MouseState::Cell> mouse;
    std::uint16_t held;
    std::vector<std::uint16_t> underlined;
  };
  // The held modifiers must equal the link's, not merely contain them: a ctrl link stays plain
  // under ctrl | shift. A plain `always` link shows with ctrl held as well.
  const Case cases[] = {
      {Kind::always, 0, std::nullopt, 0, foo},
      {Kind::always, 0, elsewhere, ctrl, foo},
      {Kind::hover, 0, std::nullopt, 0, none},
      {Kind::hover, 0, over, 0, foo},
      {Kind::hover, 0, elsewhere, 0, none},
      {Kind::always_mods, ctrl, std::nullopt, ctrl, foo},
      {Kind::always_mods, ctrl, std::nullopt, 0, none},
      {Kind::always_mods, ctrl, std::nullopt, ctrl | shift, none},
      {Kind::hover_mods, ctrl, over, ctrl, foo},
      {Kind::hover_mods, ctrl, over, 0, none},
      {Kind::hover_mods, ctrl, elsewhere, ctrl, none},
      {Kind::hover_mods, ctrl, std::nullopt, ctrl, none},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(test.kind) << " held " << test.held << " mouse "
                                      << (test.mouse ? int(test.mouse->x) : -1));
    // Each case needs a new rig, as an underline stays in a row that is not drawn again and would
    // leak into the next case.
    Rig rig;
    rig.terminal.feed("go to foo now\r\nfoo");
    std::vector<ConfiguredLink> links;
    links.push_back(link("foo", test.kind, test.link_mods));
    rig.renderer.setLinks(std::move(links));
    rig.state.mouse = {test.mouse, test.held};
    ASSERT_TRUE(rig.frame());
    EXPECT_EQ(rig.underlinedColumns(0), test.underlined);
    // The hover kinds leave the other match alone.
    const bool everywhere = test.kind == Kind::always || test.kind == Kind::always_mods;
    // Row 1 is bare unless the kind covers the whole screen and its modifiers matched. For
    // `always_mods` without ctrl, `everywhere` is true but the expected list is empty, so row 1
    // must be empty too.
    EXPECT_EQ(rig.underlinedColumns(1).empty(), !everywhere || test.underlined.empty());
  }
}

// Text wrapped onto the next row still matches as one line.
TEST(FrameUpdate, ConfiguredLinksMatchAcrossSoftWraps) {
  Rig rig(8, 3);
  // The link has 14 characters and starts after "xx " at column 3. With 8 columns, 5 of them fit
  // on row 0, 8 fill row 1 and the last one lands on row 2.
  rig.terminal.feed("xx https://a.b/cd ok");
  std::vector<ConfiguredLink> links;
  links.push_back(link("https://[a-z./]+", Kind::always));
  rig.renderer.setLinks(std::move(links));
  ASSERT_TRUE(rig.frame());
  EXPECT_EQ(rig.underlinedColumns(0), (std::vector<std::uint16_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(rig.underlinedColumns(1), (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(rig.underlinedColumns(2), (std::vector<std::uint16_t>{0}));
}

// A pattern that backtracks past the limit ends the frame's link matching
// instead of stalling it; later patterns are not searched.
TEST(FrameUpdate, ALinkPatternPastTheRetryLimitEndsLinkMatching) {
  Rig rig(60, 2);
  // The "b" keeps `$` from matching after the 40 letters, so the regex goes back over the ways to
  // split them into "a" and "aa", whose number grows exponentially with the length. All 45
  // characters fit on one row of 60.
  rig.terminal.feed(std::string(40, 'a') + "b foo");
  std::vector<ConfiguredLink> links;
  links.push_back(link("^(a|aa)*$", Kind::always));
  links.push_back(link("foo", Kind::always));
  rig.renderer.setLinks(std::move(links));
  // Begins after the setup, so that the exact comparison below covers only what the frame logs.
  nimbrel::testing::LogCapture captured;
  // The update still succeeds: the regex error ends as one warning, and "foo" at columns 42 to 44
  // stays plain.
  ASSERT_TRUE(rig.frame());
  EXPECT_EQ(captured.lines(), (std::vector<std::string>{
                                  "warning(generic_renderer): error searching for regex links "
                                  "err=error.RetryLimitInSearchOver"}));
  EXPECT_TRUE(rig.underlinedColumns(0).empty());
}

// The pointer picks the link and super, with no other modifier, reveals it. The underline then
// covers the cells of that link on both rows, not just the run under the pointer.
TEST(FrameUpdate, Osc8LinksShowOnlyWithSuperAlone) {
  struct Case {
    MouseState::Cell mouse;
    std::uint16_t held;
    std::vector<std::uint16_t> row0;
    std::vector<std::uint16_t> row1;
  };
  // Row 0: "ab" linked to a, " " plain, "cd" linked to b; row 1: "ef"
  // linked to a again.
  const Case cases[] = {
      {{0, 0}, super, {0, 1}, {0, 1}},
      {{4, 0}, super, {3, 4}, {}},
      {{1, 1}, super, {0, 1}, {0, 1}},
      {{0, 0}, super | shift, {}, {}},
      {{0, 0}, ctrl, {}, {}},
      {{0, 0}, 0, {}, {}},
      {{2, 0}, super, {}, {}},  // no link under the pointer
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << test.mouse.x << "," << test.mouse.y << " held " << test.held);
    Rig rig;
    // OSC 8 with an address opens a link and with none closes it. The shared id and address make
    // "ab" and "ef" one link although they are apart; "cd" has its own.
    rig.terminal.feed(
        "\x1b]8;id=1;https://a\x1b\\ab\x1b]8;;\x1b\\ \x1b]8;;https://b\x1b\\"
        "cd\x1b]8;;\x1b\\\r\n\x1b]8;id=1;https://a\x1b\\ef\x1b]8;;\x1b\\");
    rig.state.mouse = {test.mouse, test.held};
    ASSERT_TRUE(rig.frame());
    EXPECT_EQ(rig.underlinedColumns(0), test.row0);
    EXPECT_EQ(rig.underlinedColumns(1), test.row1);
  }
}

// Columns 1 to 3 of the first page row `row`.
SearchMatch matchOn(const terminal::Screen& screen, std::uint16_t row) {
  // The row range is half-open, so `row` + 1 ends a match of one row, while end column 3 is
  // included. Rows count from the top of the page, which is the screen row here because nothing
  // has scrolled.
  const terminal::PageListNode* node = screen.pages.first;
  return {.chunks = {{node, node->serial, row, std::uint16_t(row + 1)}}, .start_column = 1, .end_column = 3};
}

TEST(FrameUpdate, AnEmptySearchClearsTheOldMarks) {
  Rig rig;
  rig.terminal.feed("abcdef\r\nghijkl");
  ASSERT_TRUE(rig.frame());
  const auto plain = contentsBytes(rig.renderer.contents());

  // No text is fed after the first frame, so the new search results alone must get the marks
  // drawn.
  rig.renderer.setSearchMatches(SearchMatches{matchOn(rig.terminal.screen(), 0)});
  rig.renderer.setSearchSelected(matchOn(rig.terminal.screen(), 1));
  ASSERT_TRUE(rig.frame());
  const auto& rows = rig.renderer.snapshot().rowList();
  using Highlight = terminal::RenderSnapshot::Highlight;
  // The third value tells the marks apart: 0 for a match, 1 for the selected one.
  EXPECT_EQ(rows[0].highlights.items()[0], (Highlight{1, 3, 0}));
  EXPECT_EQ(rows[1].highlights.items()[0], (Highlight{1, 3, 1}));
  EXPECT_NE(contentsBytes(rig.renderer.contents()), plain);

  rig.renderer.setSearchMatches(SearchMatches{});
  rig.renderer.setSearchSelected(std::nullopt);
  ASSERT_TRUE(rig.frame());
  for (const auto& row : rig.renderer.snapshot().rowList()) EXPECT_TRUE(row.highlights.empty());
  // Clearing must redraw the marked rows, down to the same bytes as before the search.
  EXPECT_EQ(contentsBytes(rig.renderer.contents()), plain);
}

// A link underline stays while its row is not drawn again; after the
// renewal every row is.
TEST(FrameUpdate, TheSnapshotIsRenewedAfterItsUpdateCount) {
  Rig rig;
  rig.terminal.feed("foo");
  std::vector<ConfiguredLink> links;
  links.push_back(link("foo", Kind::always));
  rig.renderer.setLinks(std::move(links));
  ASSERT_TRUE(rig.frame());
  ASSERT_EQ(rig.underlinedColumns(0), (std::vector<std::uint16_t>{0, 1, 2}));

  // Taking the links away makes no row dirty, so the underline already drawn remains.
  rig.renderer.setLinks({});
  ASSERT_TRUE(rig.frame());
  EXPECT_EQ(rig.underlinedColumns(0), (std::vector<std::uint16_t>{0, 1, 2})) << "a clean frame redraws nothing";

  // One short of the limit, the next frame still keeps the snapshot. The one after it starts
  // afresh and counts itself, which leaves the count at 1.
  rig.renderer.frameUpdate().update_count = FrameUpdateState::snapshot_renewal - 1;
  ASSERT_TRUE(rig.frame());
  EXPECT_EQ(rig.underlinedColumns(0), (std::vector<std::uint16_t>{0, 1, 2}));
  ASSERT_TRUE(rig.frame());
  EXPECT_TRUE(rig.underlinedColumns(0).empty());
  EXPECT_EQ(rig.renderer.frameUpdate().update_count, 1u);
}

// The overlay is decided anew in each frame: listing a feature creates it, and an empty list or a
// null inspector drops it.
TEST(FrameUpdate, TheOverlayExistsOnlyWhileTheInspectorAsksForIt) {
  Rig rig;
  rig.terminal.feed("\x1b]8;id=1;https://a\x1b\\ab\x1b]8;;\x1b\\");
  ASSERT_TRUE(rig.frame());
  EXPECT_FALSE(rig.renderer.frameUpdate().overlay);

  InspectorHook inspector{{OverlayFeature::hyperlinks}};
  // The state holds only a pointer, so later edits to this object's feature list reach the next
  // frame without setting it again.
  rig.state.inspector = &inspector;
  ASSERT_TRUE(rig.frame());
  ASSERT_TRUE(rig.renderer.frameUpdate().overlay);
  const font::Metrics& metrics = rig.grid.grid.metrics();
  // The picture covers the rig's 16 columns and 4 rows exactly.
  EXPECT_EQ(rig.renderer.frameUpdate().overlay->width(), 16 * metrics.cell_width);
  EXPECT_EQ(rig.renderer.frameUpdate().overlay->height(), 4 * metrics.cell_height);
  // Its picture goes to the GPU as the overlay image, drawn over the grid.
  const ImageState& images = rig.renderer.images();
  ASSERT_NE(images.find(ImageKey::overlay()), nullptr);
  // No draw runs in this test, so the image remains waiting for its upload.
  EXPECT_EQ(images.find(ImageKey::overlay())->state(), Image::State::pending);
  ASSERT_EQ(images.overlay_placements.items().size(), 1U);
  const ImagePlacement& record = images.overlay_placements.items()[0];
  EXPECT_EQ(std::tuple(record.x, record.y, record.z, record.width, record.height, record.source_width),
            std::tuple(0U, 0, 0, 16 * metrics.cell_width, 4 * metrics.cell_height, 16 * metrics.cell_width));

  inspector.overlay_features.clear();
  ASSERT_TRUE(rig.frame());
  EXPECT_FALSE(rig.renderer.frameUpdate().overlay);
  // The overlay object is gone, but its image entry stays, marked for unloading.
  EXPECT_EQ(images.find(ImageKey::overlay())->state(), Image::State::unload_pending);

  inspector.overlay_features = {OverlayFeature::semantic_prompts};
  ASSERT_TRUE(rig.frame());
  EXPECT_TRUE(rig.renderer.frameUpdate().overlay);
  // A feature is still listed here, so this shows that losing the inspector is enough.
  rig.state.inspector = nullptr;
  ASSERT_TRUE(rig.frame());
  EXPECT_FALSE(rig.renderer.frameUpdate().overlay);
}

// Output that scrolls moves the text under a placed image, and the image
// with it, though no image changed.
TEST(FrameUpdate, PlacedImagesFollowTheTextWhenItScrolls) {
  Rig rig;
  // Gives the cells a pixel size for placing images: 160 over 16 columns and 80 over 4 rows make
  // 10 by 20.
  rig.terminal.terminal->width_px = 160;
  rig.terminal.terminal->height_px = 80;
  // Moves to the second row, then sends and places a one-pixel image over one cell with the kitty
  // graphics protocol. C=1 keeps the cursor where it is.
  rig.terminal.feed("\x1b[2;1H\x1b_Ga=T,q=2,f=24,s=1,v=1,c=1,r=1,C=1,i=1;/wAA\x1b\\");
  ASSERT_TRUE(rig.frame());
  ASSERT_EQ(rig.renderer.images().kittyPlacements().size(), 1U);
  EXPECT_EQ(rig.renderer.images().kittyPlacements()[0].y, 1);

  // A line feed on the last row scrolls the screen by one, taking the image from row 1 to row 0.
  rig.terminal.feed("\x1b[4;1H\n");
  ASSERT_TRUE(rig.frame());
  ASSERT_EQ(rig.renderer.images().kittyPlacements().size(), 1U);
  EXPECT_EQ(rig.renderer.images().kittyPlacements()[0].y, 0);

  // Another one pushes the image above the viewport, where it gets no placement.
  rig.terminal.feed("\n");
  ASSERT_TRUE(rig.frame());
  EXPECT_TRUE(rig.renderer.images().kittyPlacements().empty());
}

using renderer::testing::near;
using renderer::testing::over;
using renderer::testing::pixelAt;
using renderer::testing::premultiplied;
using renderer::testing::Rgba;

// A two-row prompt "$ " / "> " followed by the input "ls" and its output:
// a bar beside both prompt rows, prompt cells and input cells tinted, the
// output left clear.
TEST(FrameUpdate, TheOverlayMarksPromptsAndInput) {
  Rig rig;
  // OSC 133 marks the parts: A starts the prompt, B the input and C the output. The second row has
  // no A of its own and still counts as prompt.
  rig.terminal.feed("\x1b]133;A\x07$ \r\n> \x1b]133;B\x07ls\x1b]133;C\x07\r\nout\r\n");
  InspectorHook inspector{{OverlayFeature::semantic_prompts}};
  rig.state.inspector = &inspector;
  ASSERT_TRUE(rig.frame());
  const Overlay& overlay = *rig.renderer.frameUpdate().overlay;
  const std::uint32_t cw = overlay.cellSize().width;
  const std::uint32_t ch = overlay.cellSize().height;
  // The samples at x = 2 and x = 6 must both fall in column 0, one on the bar and one beside it.
  ASSERT_GT(cw, 7u);
  const auto pixel = [&](std::uint32_t x, std::uint32_t y) { return pixelAt(overlay, x, y); };
  // Overlay pixels are premultiplied by their alpha, so the expected tints are too.
  const Rgba prompt = premultiplied({255, 200, 64}, 96);
  const Rgba input = premultiplied({64, 200, 255}, 96);
  // Samples halfway down a row, clear of its neighbours: with cells 20 high, row 1 gives 30.
  const auto middle = [ch](std::uint32_t row) { return row * ch + ch / 2; };
  EXPECT_TRUE(near(pixel(cw + cw / 2, middle(0)), prompt));
  EXPECT_TRUE(near(pixel(2, middle(1)), over(prompt, prompt))) << "the bar under the prompt cells";
  EXPECT_TRUE(near(pixel(6, middle(1)), prompt)) << "right of the bar";
  // Row 1 reads "> ls", so column 3 is the "s" of the input.
  EXPECT_TRUE(near(pixel(3 * cw + cw / 2, middle(1)), input));
  EXPECT_EQ(pixel(cw + cw / 2, middle(2)), (Rgba{})) << "output";
}

// Alpha is the opacity times 255, with halves going up: 0.5 gives 127.5 and so 128, 0.7 gives
// 178.5 and so 179. The glass kinds give 0 even at full opacity. The colour bytes are not scaled
// by the alpha.
TEST(FrameUpdate, BackgroundColourCarriesTheOpacity) {
  struct Case {
    double opacity;
    config::BackgroundBlur::Kind blur;
    std::uint8_t alpha;
  };
  using Blur = config::BackgroundBlur::Kind;
  const Case cases[] = {
      {1.0, Blur::false_, 255}, {0.5, Blur::false_, 128}, {0.0, Blur::true_, 0},
      {0.7, Blur::radius, 179}, {1.0, Blur::macos_glass_regular, 0}, {0.5, Blur::macos_glass_clear, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.opacity);
    auto config = config::Config::makeDefault();
    ASSERT_TRUE(config);
    (*config)->background_opacity = test.opacity;
    (*config)->background_blur.kind = test.blur;
    Rig rig(4, 2, DerivedConfig::from(**config));
    ASSERT_TRUE(rig.frame());
    const terminal::Rgb background = rig.renderer.snapshot().colors.background;
    EXPECT_EQ(rig.renderer.uniforms().bg_color, (std::array{background.r, background.g, background.b, test.alpha}));
  }
}

TEST(FrameUpdate, TheScrollbarReportsChangesOnly) {
  Rig rig(8, 3);
  ASSERT_TRUE(rig.frame());
  FrameUpdateState& frame = rig.renderer.frameUpdate();
  // The state starts with zeros, so the first frame's 3 rows already count as a change.
  EXPECT_TRUE(frame.scrollbar_changed);
  EXPECT_EQ(frame.scrollbar, (ScrollbarValues{3, 0, 3}));
  // Lowered by hand, so that if it is up after a later frame, that frame raised it.
  frame.scrollbar_changed = false;
  ASSERT_TRUE(rig.frame());
  EXPECT_FALSE(frame.scrollbar_changed);
  // Five lines with no final line break make 5 rows, and a viewport of 3 then starts at 5 - 3 = 2.
  rig.terminal.feed("1\r\n2\r\n3\r\n4\r\n5");
  ASSERT_TRUE(rig.frame());
  EXPECT_TRUE(frame.scrollbar_changed);
  EXPECT_EQ(frame.scrollbar, (ScrollbarValues{5, 2, 3}));
}

TEST(FrameUpdate, NewOutputScrollsToTheBottomOnlyWhenAsked) {
  for (const bool follow : {true, false}) {
    SCOPED_TRACE(follow);
    DerivedConfig config = defaultConfig();
    config.scroll_to_bottom_on_output = follow;
    Rig rig(8, 3, config);
    rig.terminal.feed("1\r\n2\r\n3\r\n4\r\n5\r\n");
    // Also records the newest page and its used rows, from which later frames tell new output from
    // mere scrolling.
    ASSERT_TRUE(rig.frame());
    FrameUpdateState& frame = rig.renderer.frameUpdate();
    // The final line break adds an empty row, so there are 6 rows and the top is at 6 - 3 = 3.
    ASSERT_EQ(frame.scrollbar.offset, 3u);

    rig.terminal.screen().scroll(terminal::scroll::Top{});
    ASSERT_TRUE(rig.frame());
    EXPECT_EQ(frame.scrollbar.offset, 0u) << "no new output, the viewport stays";

    rig.terminal.feed("6\r\n");  // a row more on the newest page
    ASSERT_TRUE(rig.frame());
    // The seventh row puts a following viewport at 7 - 3 = 4; otherwise it stays at the top, where
    // the scroll left it.
    EXPECT_EQ(frame.scrollbar.offset, follow ? 4u : 0u);
  }
}

// The custom shaders' colours are written when the snapshot changed only.
TEST(FrameUpdate, CustomShaderColoursFollowSnapshotChanges) {
  Rig rig;
  FrameUpdateState& frame = rig.renderer.frameUpdate();
  ASSERT_TRUE(rig.frame());
  EXPECT_EQ(frame.custom_shader_uniforms.iForegroundColor, shadertoy::Vec4{}) << "no custom shaders";

  // Raising the flag does not touch the snapshot, so the next frame writes no colours; the "x" fed
  // later makes one do so.
  frame.custom_shaders_loaded = true;
  ASSERT_TRUE(rig.frame());
  EXPECT_EQ(frame.custom_shader_uniforms.iForegroundColor, shadertoy::Vec4{}) << "nothing changed";

  rig.terminal.feed("x");
  ASSERT_TRUE(rig.frame());
  const terminal::Rgb foreground = rig.renderer.snapshot().colors.foreground;
  EXPECT_EQ(frame.custom_shader_uniforms.iForegroundColor,
            (shadertoy::Vec4{foreground.r / 255.0f, foreground.g / 255.0f, foreground.b / 255.0f, 1.0f}));
}

// A failure while the terminal is locked is returned, and the lock is
// given back.
TEST(FrameUpdate, AFailureUnderTheTerminalLockIsReturnedUnlocked) {
  // Put together without a Rig, whose renderer is tied to the heap allocator, because this one
  // needs an allocator that fails.
  testing::TestFontGrid grid{font::EmbeddedFont::jetbrains_mono_regular};
  ChangingTerminal terminal(8, 3);
  terminal.feed("abc");
  std::mutex mutex;
  State state{mutex, *terminal.terminal, nullptr, std::nullopt, {}};
  nimbrel::testing::FailingAllocator failing(1, true);
  Renderer renderer(failing, grid.grid, *font::Shaper::init(heapAllocator(), {}), defaultConfig());
  EXPECT_EQ(renderer.updateFrame(state, true), fail(Error::OutOfMemory));
  // Succeeds only if the failed update released the mutex. It is unlocked again because a mutex
  // must not be destroyed while held.
  EXPECT_TRUE(mutex.try_lock());
  mutex.unlock();
}

}  // namespace
}  // namespace nimbrel::renderer::generic
