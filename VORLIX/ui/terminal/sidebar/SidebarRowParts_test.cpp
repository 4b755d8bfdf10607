// The sidebar rows' shared parts: the badge's fill, the toolbar's count and
// the list row's stretch.

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "ui/terminal/sidebar/SidebarListRow.h"
#include "ui/terminal/sidebar/SidebarSectionToolbar.h"
#include "ui/terminal/sidebar/SidebarStatusBadge.h"

namespace vorlix::ui {
namespace {

// A badge with no background derives its fill from its colour; a given background is used as it
// is, without the 15 percent.
TEST(SidebarRowParts, ABadgeWithoutAFillUsesItsColourAtFifteenPercent) {
  const QColor orange(255, 149, 0);
  const SidebarStatusBadge plain(QStringLiteral("LIVE"), {.color = orange});
  QColor expected = orange;
  expected.setAlphaF(0.15F);
  // Colour equality includes the alpha, so the right hue at another strength fails.
  EXPECT_EQ(plain.fill(), expected);
  const SidebarStatusBadge filled(QStringLiteral("LIVE"), {.color = orange, .background = QColor(Qt::black)});
  EXPECT_EQ(filled.fill(), QColor(Qt::black));
}

// A missing, zero or negative count shows the title alone. From 1 the dot and the number follow as
// two labels of their own, in that order.
TEST(SidebarRowParts, AToolbarShowsTheDotAndCountFromOne) {
  const struct {
    std::optional<std::int64_t> count;
    QStringList texts;
  } cases[] = {
      {std::nullopt, {QStringLiteral("Queue")}},
      {0, {QStringLiteral("Queue")}},
      {-1, {QStringLiteral("Queue")}},
      {1, {QStringLiteral("Queue"), QStringLiteral("·"), QStringLiteral("1")}},
  };
  for (const auto& test : cases) {
    // The toolbar takes the button, so each case needs a new one. It is not a QLabel and stays out
    // of the texts.
    const SidebarSectionToolbar toolbar("Queue", test.count, {}, new QPushButton(QStringLiteral("+")));
    QStringList texts;
    for (const QLabel* label : toolbar.findChildren<QLabel*>()) texts << label->text();
    EXPECT_EQ(texts, test.texts);
  }
}

TEST(SidebarRowParts, ARowWithoutSubtitleKeepsItsTitleOnTopAcrossTheFullWidth) {
  QWidget list;
  auto* const title = new QLabel(QStringLiteral("main.cpp"));
  auto* const row = new SidebarListRow({.verticalAlignment = Qt::AlignTop}, nullptr, title, nullptr, nullptr, &list);
  row->setGeometry(0, 0, 300, 80);
  list.resize(300, 80);
  // Showing the list makes the row's layout place the title; the positions below are read after
  // that.
  list.show();
  EXPECT_EQ(row->width(), 300);
  // The default padding is 6 down and 8 across. Top alignment keeps the title at 6 in a row 80
  // high, where centring would push it down.
  EXPECT_EQ(title->y(), 6);
  EXPECT_EQ(title->x(), 8);
}

}  // namespace
}  // namespace vorlix::ui
