/*
 * Runs headers against a local open state and checks that clicks reach the state, that the state
 * reaches the accessible name, and that the chevron takes time to turn unless motion is reduced.
 * The state is declared before the header, which refers to it and so has to be destroyed first.
 */
#include "ui/terminal/sidebar/SidebarSectionHeader.h"

#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "platform/testing/FakeAccessibilitySettings.h"

namespace vorlix::ui {
namespace {

// An upper limit only; the wait ends as soon as the chevron arrives.
constexpr int header_wait_ms = 5000;

TEST(SidebarSectionHeader, AClickAnywhereInThePaddedRectangleToggles) {
  Published<bool> open{false};
  SidebarSectionHeader header("Mixed Case", 3, open);
  header.resize(240, header.sizeHint().height());
  header.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
  const QRect area = header.rect();
  // With a padding of 12 across and 4 down, the first three points lie outside everything painted
  // and must toggle all the same.
  const QPoint places[] = {{1, 1}, {area.right() - 1, area.bottom() - 1}, {area.right() - 2, 2}, area.center()};
  bool expected = false;
  for (const QPoint place : places) {
    QTest::mouseClick(&header, Qt::LeftButton, {}, place);
    expected = !expected;
    EXPECT_EQ(open.get(), expected) << place.x() << "," << place.y();
  }
}

TEST(SidebarSectionHeader, IsOneHeaderAnnouncedWithTheTitleUnchangedAndItsState) {
  Published<bool> open{true};
  SidebarSectionHeader header("Mixed Case", std::nullopt, open);
  QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(&header);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Heading);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Mixed Case section, expanded"));
  // The interface obtained earlier is asked again, so the new name must show without a new query.
  open.set(false);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Mixed Case section, collapsed"));
}

TEST(SidebarSectionHeader, TheChevronTurnsOverTimeUnlessMotionIsReduced) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced);
    testing::FakeAccessibilitySettings settings;
    // The header looks the setting up at each change, so it has to be set before `open.set(true)`.
    settings.setReduceMotion(reduced);
    Published<bool> open{false};
    SidebarSectionHeader header("Files", 1, open);
    EXPECT_EQ(header.chevronAngle(), 0);
    open.set(true);
    // No event loop has run since the change, so the angle is 90 here only if the chevron jumped.
    EXPECT_EQ(header.chevronAngle() == 90, reduced);
    EXPECT_TRUE(QTest::qWaitFor([&] { return header.chevronAngle() == 90; }, header_wait_ms));
  }
}

}  // namespace
}  // namespace vorlix::ui
