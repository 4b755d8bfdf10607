/*
 * Checks the rendering of Markdown into a single line, and the bar's colours, slide, cutting and
 * hover behaviour in a real pane. The fixture's present() waits until the slide has ended, so the
 * tests using it look at a bar at rest; the slide test drives the bar directly to see it on its
 * way. Colours are read from pictures of the widget, which covers what paintEvent() really draws.
 */
#include "ui/surface/ChildExitedMessageBar.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "ui/kit/KitColors.h"
#include "ui/kit/testing/KitPictures.h"

namespace {

using vorlix::ChildExitedMessage;
using vorlix::ui::ChildExitedMessageBar;
using vorlix::ui::StyledLine;
using vorlix::ui::styledLineOf;
using vorlix::ui::testing::pictureOf;
using Level = ChildExitedMessage::Level;

// The format over the characters of `part` in `line`.
QTextCharFormat formatOf(const StyledLine& line, const QString& part) {
  const qsizetype at = line.text.indexOf(part);
  // A missing part fails the test but does not end it: at is then -1, no range matches, and the
  // default format comes back.
  EXPECT_GE(at, 0) << part.toStdString();
  for (const QTextLayout::FormatRange& range : line.formats) {
    if (range.start <= at && at + part.size() <= range.start + range.length) return range.format;
  }
  return {};
}

TEST(ChildExitedText, BoldAndCodeSpansAreFormattedAndTextTheMarkdownLosesShowsLiterally) {
  const StyledLine line = styledLineOf(QStringLiteral("Process exited after **`2.5 sec`**. Press **any** key."));
  EXPECT_EQ(line.text, QStringLiteral("Process exited after 2.5 sec. Press any key."));
  EXPECT_GE(formatOf(line, QStringLiteral("any")).fontWeight(), QFont::Bold);
  EXPECT_LT(formatOf(line, QStringLiteral("Press")).fontWeight(), QFont::Bold);
  // The code span may ask for fixed pitch by a flag or by naming a font family, so the font it
  // resolves to counts as well.
  EXPECT_TRUE(formatOf(line, QStringLiteral("2.5 sec")).fontFixedPitch() ||
              QFontInfo(formatOf(line, QStringLiteral("2.5 sec")).font()).fixedPitch());
  // Paragraphs join into one line.
  EXPECT_EQ(styledLineOf(QStringLiteral("one\n\ntwo")).text, QStringLiteral("one two"));
  // Markup that renders as nothing is shown as it was written.
  for (const QString& rejected : {QStringLiteral("---"), QStringLiteral("[ref]: https://example.com")}) {
    const StyledLine literal = styledLineOf(rejected);
    EXPECT_EQ(literal.text, rejected);
    // No ranges means the text did not come from the rendered document.
    EXPECT_TRUE(literal.formats.empty());
  }
}

// A bar in a pane 300 wide, at rest.
class ExitedBar : public ::testing::Test {
 protected:
  void SetUp() override {
    pane.resize(300, 200);
    pane.show();
  }
  void present(std::string text, Level level) {
    bar->present(ChildExitedMessage{std::move(text), level});
    bar->place();
    // The slide runs on the event loop, which qWaitFor keeps turning. When only the text or level
    // changes, the bar is already in place and this returns at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->geometry() == bar->restingGeometry(); }, 2000));
  }

  QWidget pane;
  // The pane owns the bar and deletes it. The pane is declared first because it must exist when
  // the bar is made its child.
  ChildExitedMessageBar* bar = new ChildExitedMessageBar(&pane);
};

TEST_F(ExitedBar, AnErrorIsRedAtHalfStrengthAndASuccessTheWindowsColour) {
  present("Process exited.", Level::error);
  QColor red = vorlix::ui::DesignColor::danger();
  const QColor corner = pictureOf(*bar).pixelColor(0, 0);
  // Half of 255 is 127.5, so 127 to 129 are accepted.
  EXPECT_NEAR(corner.alpha(), 128, 1);
  EXPECT_NEAR(corner.red(), red.red(), 2);
  EXPECT_NEAR(corner.green(), red.green(), 2);
  present("Process exited.", Level::success);
  EXPECT_EQ(pictureOf(*bar).pixelColor(0, 0), pane.palette().color(QPalette::Window));
}

TEST_F(ExitedBar, SlidesInFromTheBottomAndOutAgain) {
  // Without a message this leaves the bar where it is.
  bar->place();
  bar->present(ChildExitedMessage{"Process exited.", Level::success});
  EXPECT_GE(bar->y(), pane.height() - bar->height()) << "starts below its place";
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->geometry() == bar->restingGeometry(); }, 2000));
  // QRect's bottom() is the last row inside, 199 in a pane 200 high.
  EXPECT_EQ(bar->geometry().bottom(), pane.height() - 1);
  EXPECT_EQ(bar->width(), 300);
  bar->present(std::nullopt);
  // The bar may hide only when the animation has finished, not as soon as its message is gone.
  EXPECT_TRUE(bar->isVisible()) << "still sliding out";
  EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isHidden(); }, 2000));
}

TEST_F(ExitedBar, ALongTextEndsInAnEllipsisOnOneLineWhileReadersGetItWhole) {
  const std::string text(400, 'x');
  present(text, Level::success);
  const QString shown = bar->shownText();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  EXPECT_LT(shown.size(), 400);
  // The 16 are the bar's horizontal padding, 8 on each side.
  EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(shown), 300 - 16);
  EXPECT_EQ(bar->accessibleName(), QString::fromStdString(text));
  // Two lines of text would need at least twice the font's height.
  EXPECT_LT(bar->height(), 2 * QFontMetrics(bar->font()).height());
  present("short", Level::success);
  EXPECT_EQ(bar->shownText(), QStringLiteral("short"));
}

TEST_F(ExitedBar, IsFullyTransparentWhileHoveredAndTakesNoClicks) {
  present("Process exited.", Level::error);
  EXPECT_TRUE(bar->testAttribute(Qt::WA_TransparentForMouseEvents));
  // childAt() passes over widgets that are transparent for mouse events, so it finds the bare pane
  // here.
  EXPECT_EQ(pane.childAt(bar->geometry().center()), nullptr);
  bar->setHovered(true);
  const QImage hidden = pictureOf(*bar);
  // The corner would show the background, the middle the text: neither may be painted.
  for (const QPoint at : {QPoint(0, 0), QPoint(150, bar->height() / 2)}) EXPECT_EQ(hidden.pixelColor(at).alpha(), 0);
  bar->setHovered(false);
  EXPECT_NEAR(pictureOf(*bar).pixelColor(0, 0).alpha(), 128, 1);
}

}  // namespace
