#include "ui/kit/MarkdownBodyView.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include "base/testing/LogCapture.h"
#include "ui/kit/AgentSelectableText.h"
#include "ui/kit/FindDescendant.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/MarkdownListView.h"

namespace {

namespace md = vorlix::AgentMarkdown;
using vorlix::ui::AgentSelectableText;
using vorlix::ui::findDescendant;
using vorlix::ui::MarkdownBodyView;
using vorlix::ui::MarkdownListView;

// Stands for the block parser: whatever the text, these blocks.
class TestParser {
 public:
  // The lambda keeps the blocks and returns a copy at each call, so one parser can serve several
  // views.
  explicit TestParser(std::vector<md::Block> blocks) {
    md::installParser([blocks = std::move(blocks)](std::string_view) { return blocks; });
  }
  // Without this the blocks would still be there for the next test, and a view expected to show
  // its source would show them instead.
  ~TestParser() { md::installParser(nullptr); }
};

// Reads the first format run only, so the text must have at least one.
double firstPointSize(const AgentSelectableText& text) { return text.attributed().formats.front().format.fontPointSize(); }

TEST(MarkdownBodyView, AnEmptyTextIsAnEmptyStack) {
  const TestParser parser({});
  const MarkdownBodyView view("", 13);
  EXPECT_TRUE(view.rows().empty());
  EXPECT_TRUE(view.rowViews().empty());
  // A parse that succeeds with no blocks is not the same as having no parser: nothing is shown,
  // not even the source.
  EXPECT_FALSE(view.showsSource());
}

TEST(MarkdownBodyView, RowsAreTheBlocksWithTheirIndices) {
  // The first and the last block are equal, so only the index tells their rows apart.
  const TestParser parser({md::Paragraph{"a"}, md::Rule{}, md::Paragraph{"a"}});
  const MarkdownBodyView view("a\n\n---\n\na", 13);
  ASSERT_EQ(view.rows().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(view.rows()[i].id, i);
  EXPECT_EQ(view.rows()[2].block, md::Block(md::Paragraph{"a"}));
}

TEST(MarkdownBodyView, HeadingsGrowBySizeLevelUpToThree) {
  const TestParser parser({md::Heading{1, "one"}, md::Heading{2, "two"}, md::Heading{3, "three"}, md::Heading{6, "six"}});
  MarkdownBodyView view("", 13);
  view.resize(300, view.heightForWidth(300));
  view.show();
  // From a body of 13: 13 + (4 − level) × 1.5 for levels 1 to 3, and level 6 is treated as level
  // 3. All of these are exact in binary, so they can be compared for equality.
  const double expected[] = {17.5, 16, 14.5, 14.5};
  ASSERT_EQ(view.rowViews().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto* const text = findDescendant<AgentSelectableText>(*view.rowViews()[i]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(firstPointSize(*text), expected[i]) << "level of row " << i;
    EXPECT_EQ(text->attributed().formats.front().format.fontWeight(), QFont::DemiBold);
    // The heading's padding lies above the text only, so it shows as the offset of the text inside
    // its row view.
    EXPECT_EQ(text->mapTo(view.rowViews()[i], QPoint(0, 0)).y(), 4) << "padding above";
  }
}

TEST(MarkdownBodyView, AnImageWithoutAlternativeTextSaysImage) {
  // The first image has a source but no alternative text, the second the reverse: the label
  // depends on the alternative text alone.
  const TestParser parser({md::Image{"data:image/png;base64,AAAA", ""}, md::Image{"", "A chart"}});
  const MarkdownBodyView view("", 13);
  const QList<QLabel*> first = view.rowViews()[0]->findChildren<QLabel*>();
  // The row creates the symbol before the text label, and findChildren keeps that order, so index
  // 0 is the symbol and index 1 the words.
  ASSERT_EQ(first.size(), 2);
  EXPECT_FALSE(first[0]->pixmap().isNull()) << "the photo symbol";
  EXPECT_EQ(first[1]->text().toStdString(), "Image");
  EXPECT_EQ(view.rowViews()[1]->findChildren<QLabel*>()[1]->text().toStdString(), "A chart");
}

TEST(MarkdownBodyView, TaskItemsShowTheirBoxAndOtherBracketsStay) {
  // The prefixes include the space after the bracket. "[x]a" lacks it, so that item keeps its full
  // text and an ordinary bullet.
  const TestParser parser({md::List{false,
                                    {{"[X] shipped", 0, false, std::nullopt},
                                     {"[ ] open", 0, false, std::nullopt},
                                     {"[x]a", 0, false, std::nullopt}}}});
  const MarkdownBodyView view("", 13);
  const auto* const list = findDescendant<MarkdownListView>(*view.rowViews()[0]);
  ASSERT_NE(list, nullptr);
  const std::vector<MarkdownListView::ItemView>& items = list->itemViews();
  ASSERT_EQ(items.size(), 3u);
  const QPalette palette = list->palette();
  EXPECT_EQ(items[0].task, MarkdownListView::Task::done);
  EXPECT_FALSE(items[0].marker->pixmap().isNull());
  EXPECT_EQ(items[0].text->attributed().text.toStdString(), "shipped");
  // A finished item's text fades to the secondary colour; an open one keeps the label colour.
  EXPECT_EQ(items[0].text->attributed().formats.front().format.foreground().color(),
            vorlix::ui::semanticColor(vorlix::ui::SemanticColor::secondaryLabel, palette));
  EXPECT_EQ(items[1].task, MarkdownListView::Task::open);
  EXPECT_EQ(items[1].text->attributed().formats.front().format.foreground().color(),
            vorlix::ui::semanticColor(vorlix::ui::SemanticColor::label, palette));
  EXPECT_EQ(items[2].task, MarkdownListView::Task::none);
  EXPECT_EQ(items[2].marker->text().toStdString(), "•");
  EXPECT_EQ(items[2].text->attributed().text.toStdString(), "[x]a");
}

TEST(MarkdownBodyView, NestedItemsAreIndentedByDepthInsideTheListsInset) {
  const TestParser parser({md::List{true,
                                    {{"one", 0, true, std::nullopt},
                                     {"two", 1, true, std::nullopt},
                                     {"three", 2, true, std::nullopt}}}});
  MarkdownBodyView view("", 13);
  view.resize(400, view.heightForWidth(400));
  view.show();
  const auto* const list = findDescendant<MarkdownListView>(view);
  ASSERT_NE(list, nullptr);
  // Each item is the first at its own depth, so every one of them is numbered 1.
  EXPECT_EQ(list->markers(), (std::vector<std::string>{"1.", "1.", "1."}));
  const std::vector<MarkdownListView::ItemView>& items = list->itemViews();
  EXPECT_EQ(items[0].marker->mapTo(&view, QPoint(0, 0)).x(), 4);
  // Depth 2 at 14 per level gives 28, and the 4 is the inset around the whole list.
  EXPECT_EQ(items[2].marker->mapTo(&view, QPoint(0, 0)).x(), 28 + 4);
  // Either the font asks for a fixed pitch or the font it resolves to has one; which of them holds
  // depends on the installed fonts.
  EXPECT_TRUE(items[2].marker->font().fixedPitch() || QFontInfo(items[2].marker->font()).fixedPitch());
  // Marker and text share the first baseline.
  const QFontMetrics marker(items[0].marker->font());
  const QFontMetrics text(AgentSelectableText::systemFont(13));
  // Both tops are rounded to whole pixels, so the baselines may differ by a fraction.
  EXPECT_NEAR(items[0].marker->mapTo(&view, QPoint(0, 0)).y() + marker.ascent(),
              items[0].text->mapTo(&view, QPoint(0, 0)).y() + text.ascent(), 1);
}

TEST(MarkdownBodyView, AWideCodeBlockScrollsAndADiagramNeitherWrapsNorScrolls) {
  // There is no space in it to break at, and at 400 letters it is far wider than the 300 pixel
  // column.
  const std::string wide(400, 'x');
  const TestParser parser({md::Code{"cpp", wide}, md::Mermaid{wide}});
  MarkdownBodyView view("", 13);
  view.resize(300, view.heightForWidth(300));
  view.show();
  const auto* const scroller = view.rowViews()[0]->findChild<QScrollArea*>();
  ASSERT_NE(scroller, nullptr);
  EXPECT_EQ(scroller->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // The range is kept up although the bar is hidden, so a maximum above 0 shows that there is more
  // to the right.
  EXPECT_GT(scroller->horizontalScrollBar()->maximum(), 0) << "it scrolls sideways";
  const auto* const code = findDescendant<AgentSelectableText>(*scroller);
  EXPECT_FALSE(code->wraps());
  EXPECT_EQ(code->attributed().text.toStdString(), wide);
  // Code is set one point below the body's 13.
  EXPECT_EQ(code->attributed().formats.front().format.fontPointSize(), 12);
  EXPECT_EQ(view.rowViews()[1]->findChild<QScrollArea*>(), nullptr);
  const auto* const diagram = findDescendant<AgentSelectableText>(*view.rowViews()[1]);
  EXPECT_FALSE(diagram->wraps());
  // The hint still reports the full line; the diagram's box is what cuts it off, which leaves the
  // column at 300.
  EXPECT_GT(diagram->sizeHint().width(), 300) << "one line, however wide";
  EXPECT_EQ(view.width(), 300) << "the column keeps its width";
}

TEST(MarkdownBodyView, WithoutAParserItShowsTheSourceAndSaysSoOnce) {
  md::installParser(nullptr);
  // The capture must exist before the first view, because that view's constructor writes the line.
  const vorlix::testing::LogCapture log;
  const MarkdownBodyView first("# Title *not* parsed", 13);
  // Built with the parser still missing, so this one must add no second line to the log.
  const MarkdownBodyView second("again", 13);
  EXPECT_TRUE(first.showsSource());
  EXPECT_TRUE(first.rows().empty());
  ASSERT_EQ(first.rowViews().size(), 1u);
  // The source text is put into the stack without a box round it, so the row view is the text view
  // itself.
  const auto* const source = static_cast<const AgentSelectableText*>(first.rowViews()[0]);
  EXPECT_EQ(source->attributed().text.toStdString(), "# Title *not* parsed");
  EXPECT_EQ(source->attributed().formats.size(), 1u);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"notice (MarkdownBodyView): markdown parser unavailable; showing source"}));
}

}  // namespace
