/*
 * Builds cards from one set of texts and varies only the button titles and actions, then reads the
 * button row, the buttons among the card's children and the effect of a click. The cases are no
 * title at all, a title without its action, and a complete secondary pair.
 */
#include "ui/kit/EmptyStateCard.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

namespace {

using vorlix::ui::EmptyStateCard;
using vorlix::ui::OnboardingEmptyState;

// Gives no titles and no actions, so each test adds just the ones it is about.
OnboardingEmptyState texts() { return {.symbolName = "tray", .title = "No jobs", .bodyText = "Jobs you start appear here."}; }

TEST(EmptyStateCard, NoTitlesGiveNoButtonRow) {
  const EmptyStateCard card(texts());
  EXPECT_EQ(card.buttonRow(), nullptr);
  EXPECT_TRUE(card.findChildren<QPushButton*>().isEmpty());
  EXPECT_EQ(card.accessibleName().toStdString(), "No jobs, Jobs you start appear here.");
}

TEST(EmptyStateCard, ATitleWithoutItsActionKeepsThePaddedRowButShowsNoButton) {
  OnboardingEmptyState state = texts();
  state.primaryActionTitle = "Start";
  const EmptyStateCard card(state);
  ASSERT_NE(card.buttonRow(), nullptr);
  EXPECT_EQ(card.buttonRow()->contentsMargins().top(), 2);
  EXPECT_TRUE(card.findChildren<QPushButton*>().isEmpty());
}

TEST(EmptyStateCard, OneSecondaryActionGivesOneStandardButtonAtTheLeadingEdge) {
  int pressed = 0;
  OnboardingEmptyState state = texts();
  state.secondaryActionTitle = "Add a host";
  state.secondaryAction = [&pressed] { ++pressed; };
  EmptyStateCard card(state);
  card.resize(300, card.sizeHint().height());
  card.show();
  // The button's place is read and the click sent only once the card is on screen and laid out.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
  const QList<QPushButton*> buttons = card.findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  QPushButton* const button = buttons.front();
  EXPECT_EQ(button, card.secondaryButton());
  EXPECT_EQ(button->text().toStdString(), "Add a host");
  EXPECT_FALSE(button->isDefault());
  EXPECT_EQ(button->geometry().left(), 2);  // the card's own side padding
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
}

}  // namespace
