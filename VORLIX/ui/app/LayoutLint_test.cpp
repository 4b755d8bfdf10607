/*
 * Tests layoutLint() on small windows that each hold one kind of fault or none. The widgets go
 * into the fixture's single row, and lint() shows the window before it looks, since only visible
 * widgets count and their sizes come from the layout. Layouts without a fault must give an empty
 * array; the others are checked for the number of findings first and then for the widgets they
 * name.
 */
#include "ui/app/LayoutLint.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <string>

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/HorizontalScroller.h"

namespace {

using vorlix::ui::Json;
using vorlix::ui::layoutLint;

const std::string long_text = "Broadcast input off to every split of the window";

// A window of 600 × 200 whose row holds what a test adds.
class LayoutLintTest : public ::testing::Test {
 protected:
  LayoutLintTest() : row_(new QHBoxLayout(&window_)) { window_.resize(600, 200); }

  // The layout gives the widget to the window, which then owns it. The name is what a finding
  // reports as its "object".
  template <class W>
  W* add(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    row_->addWidget(widget);
    return widget;
  }

  Json lint() {
    window_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
    return layoutLint(window_);
  }

  // Declared before row_, whose initialiser attaches the layout to this window.
  QWidget window_;
  QHBoxLayout* row_;
};

TEST_F(LayoutLintTest, TextsWithRoomAndElidedTextsAreNoFault) {
  add(new QLabel(QStringLiteral("Close Tabs")), "short");
  add(new QCheckBox(QStringLiteral("Press Return")), "check");
  add(new QPushButton(QStringLiteral("Run next now")), "button");
  // Twice the long text cannot fit in 60 pixels, so the empty result shows that an elided text is
  // not taken for a cut one.
  auto* const elided = add(new vorlix::ui::ElidedLabel(Qt::ElideRight), "elided");
  elided->setText(QString::fromStdString(long_text + long_text));
  elided->setFixedWidth(60);
  EXPECT_EQ(lint(), Json::array());
}

TEST_F(LayoutLintTest, ACutTextIsNamedWithTheRoomItNeeds) {
  struct Case {
    const char* name;
    QWidget* widget;
    std::string text;
  };
  auto* const label = new QLabel(QString::fromStdString(long_text));
  auto* const check = new QCheckBox(QString::fromStdString(long_text));
  auto* const button = new QPushButton(QString::fromStdString(long_text));
  auto* const wrapped = new QLabel(QString::fromStdString(long_text + " " + long_text));
  wrapped->setWordWrap(true);
  // A wrapped label is asked only for its height, with a needed width of 0, so it has to be made
  // too low rather than too narrow.
  wrapped->setFixedHeight(12);
  const Case cases[] = {
      {"label", label, long_text}, {"check", check, long_text}, {"button", button, long_text},
      {"wrapped", wrapped, long_text + " " + long_text}};
  for (const Case& c : cases) {
    // The explicit minimum overrides the one the text asks for, and the ignored policy keeps the
    // size hint out of the layout. Without them the row would widen the window until each text
    // fitted.
    c.widget->setMinimumWidth(10);
    c.widget->setSizePolicy(QSizePolicy::Ignored, c.widget->sizePolicy().verticalPolicy());
    c.widget->setMaximumWidth(120);
    add(c.widget, c.name);
  }
  const Json findings = lint();
  // Findings follow the order in which the widgets joined the window, so each can be compared with
  // the case of the same index.
  ASSERT_EQ(findings.size(), std::size(cases)) << findings.dump(2);
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    const Json& finding = findings[index];
    EXPECT_EQ(finding["kind"], "text");
    EXPECT_EQ(finding["object"], cases[index].name);
    EXPECT_EQ(finding["text"], cases[index].text);
    const Json& geometry = finding["geometry"];
    const Json& needs = finding["needs"];
    // "needs" is [width, height] and "geometry" is [x, y, width, height], hence 0 against 2 and 1
    // against 3. One side too short is enough.
    EXPECT_TRUE(needs[0].get<int>() > geometry[2].get<int>() || needs[1].get<int>() > geometry[3].get<int>())
        << finding.dump();
  }
}

TEST_F(LayoutLintTest, ATextCutByANarrowParentIsAFault) {
  auto* const holder = add(new QWidget, "holder");
  holder->setFixedWidth(60);
  // The holder has no layout, so the label keeps its full size and has room enough by itself; only
  // the 60 pixels of its parent cut it.
  auto* const label = new QLabel(QStringLiteral("Broadcast input off"), holder);
  label->setObjectName(QStringLiteral("clipped"));
  label->adjustSize();
  const Json findings = lint();
  ASSERT_EQ(findings.size(), 1u) << findings.dump(2);
  EXPECT_EQ(findings[0]["object"], "clipped");
  // The geometry gives the label's own width, not the part that shows.
  EXPECT_EQ(findings[0]["geometry"][2].get<int>(), label->width());
}

TEST_F(LayoutLintTest, TextsOfAScrolledRowOutOfSightAreNoFault) {
  auto* const row = new QWidget;
  auto* const labels = new QHBoxLayout(row);
  for (int index = 0; index < 40; ++index) labels->addWidget(new QLabel(QStringLiteral("Tab number %1").arg(index)));
  add(new vorlix::ui::HorizontalScroller(*row, 100), "scroller");
  EXPECT_EQ(lint(), Json::array());
  // Proves that the row really is wider than the window; otherwise the empty result would say
  // nothing about scrolled rows.
  EXPECT_GT(row->width(), 600);
}

TEST_F(LayoutLintTest, WidgetsOfOneLayoutThatOverlapAreAPairOverlaysAreNot) {
  auto* const first = add(new QLabel(QStringLiteral("Close Tabs")), "first");
  auto* const second = add(new QLabel(QStringLiteral("3")), "second");
  // Placed by hand over the others, as a pane's overlays are.
  auto* const overlay = new QLabel(QStringLiteral("overlay"), &window_);
  overlay->setObjectName(QStringLiteral("overlay"));
  ASSERT_EQ(lint(), Json::array());
  overlay->setGeometry(first->geometry());
  // Ten pixels to the right of the first label and of the same size, so the two overlap while the
  // short text "3" still has room. The overlay covers the first label exactly but adds no pair,
  // because no layout places it.
  second->setGeometry(first->geometry().translated(10, 0));
  const Json findings = layoutLint(window_);
  ASSERT_EQ(findings.size(), 1u) << findings.dump(2);
  EXPECT_EQ(findings[0]["kind"], "overlap");
  EXPECT_EQ(findings[0]["widgets"][0]["object"], "first");
  EXPECT_EQ(findings[0]["widgets"][1]["object"], "second");
  EXPECT_EQ(findings[0]["widgets"][1]["class"], "QLabel");
}

}  // namespace
