#include "ui/kit/ViewTree.h"

#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace vorlix::ui;

// window (QWidget)
//   frame (QFrame)
//     first (QLabel)
//       nested (QLabel)
//     button (QPushButton)
//       inner (QLabel)
//   second (QLabel, named "button" too)
//   lower (QFrame)
//     third (QLabel)
//   unnamed (QWidget)
struct Tree {
  QWidget window;
  QFrame* frame = new QFrame(&window);
  QLabel* first = new QLabel(frame);
  QLabel* nested = new QLabel(first);
  QPushButton* button = new QPushButton(frame);
  QLabel* inner = new QLabel(button);
  QLabel* second = new QLabel(&window);
  QFrame* lower = new QFrame(&window);
  QLabel* third = new QLabel(lower);
  QWidget* unnamed = new QWidget(&window);

  Tree() {
    window.setObjectName("window");
    button->setObjectName("button");
    second->setObjectName("button");
    inner->setObjectName("inner");
  }
};

TEST(ViewTree, ClassSearchesGoDepthFirstInChildOrder) {
  Tree tree;
  EXPECT_EQ(firstDescendant(tree.window, "QLabel"), tree.first);
  EXPECT_EQ(firstDescendant(tree.window, "QFrame"), tree.frame);
  EXPECT_EQ(firstDescendant(*tree.lower, "QLabel"), tree.third);
  EXPECT_EQ(firstDescendant(*tree.button, "QLabel"), tree.inner);
  EXPECT_EQ(descendants(tree.window, "QLabel"),
            (std::vector<QWidget*>{tree.first, tree.nested, tree.inner, tree.second, tree.third}));
  EXPECT_EQ(descendants(tree.window, "QFrame"), (std::vector<QWidget*>{tree.frame, tree.lower}));
  EXPECT_EQ(descendants(*tree.first, "QLabel"), (std::vector<QWidget*>{tree.nested}));
  // Exact names: no subclass or prefix matches.
  EXPECT_EQ(firstDescendant(tree.window, "QAbstractButton"), nullptr);
  EXPECT_EQ(firstDescendant(tree.window, "QLab"), nullptr);
}

TEST(ViewTree, TheReceiverIsNoDescendantButCountsAsContained) {
  Tree tree;
  EXPECT_EQ(firstDescendant(*tree.inner, "QLabel"), nullptr);
  EXPECT_TRUE(descendants(*tree.inner, "QLabel").empty());
  EXPECT_TRUE(containsView(*tree.inner, "QLabel"));
  EXPECT_TRUE(containsView(*tree.frame, "QPushButton"));
  EXPECT_FALSE(containsView(*tree.lower, "QPushButton"));
}

TEST(ViewTree, AWindowWithoutATabBarGivesNothing) {
  Tree tree;
  EXPECT_EQ(firstDescendant(tree.window, "QTabBar"), nullptr);
  EXPECT_FALSE(containsView(tree.window, "QTabBar"));
  EXPECT_EQ(firstViewInWindowTree(*tree.inner, "QTabBar"), nullptr);
  EXPECT_EQ(firstAncestor(*tree.inner, "QTabBar"), nullptr);
}

TEST(ViewTree, TheWindowTreeIsSearchedFromItsTop) {
  Tree tree;
  EXPECT_EQ(firstViewInWindowTree(*tree.third, "QWidget"), &tree.window);
  EXPECT_EQ(firstViewInWindowTree(*tree.third, "QFrame"), tree.frame);
  EXPECT_EQ(firstViewInWindowTree(*tree.third, "QPushButton"), tree.button);
}

TEST(ViewTree, AncestorsAreTheNearestMatchingParentWithinTheWindow) {
  Tree tree;
  EXPECT_EQ(firstAncestor(*tree.inner, "QFrame"), tree.frame);
  EXPECT_EQ(firstAncestor(*tree.inner, "QPushButton"), tree.button);
  EXPECT_EQ(firstAncestor(*tree.inner, "QWidget"), &tree.window);
  EXPECT_EQ(firstAncestor(*tree.nested, "QLabel"), tree.first);
  EXPECT_EQ(firstAncestor(*tree.first, "QLabel"), nullptr);
  EXPECT_EQ(firstAncestor(tree.window, "QWidget"), nullptr);
  // A dialog is a window of its own: its parent window is no ancestor.
  auto* const dialog = new QDialog(&tree.window);
  auto* const field = new QLabel(dialog);
  EXPECT_EQ(firstAncestor(*field, "QWidget"), nullptr);
  EXPECT_EQ(firstAncestor(*field, "QDialog"), dialog);
  EXPECT_EQ(firstViewInWindowTree(*field, "QPushButton"), nullptr);
}

TEST(ViewTree, IdentifiersMatchExactlyAndTheUnnamedNever) {
  Tree tree;
  EXPECT_EQ(firstDescendantWithIdentifier(tree.window, "button"), tree.button);
  EXPECT_EQ(firstDescendantWithIdentifier(tree.window, "inner"), tree.inner);
  EXPECT_EQ(firstDescendantWithIdentifier(tree.window, "window"), nullptr);
  EXPECT_EQ(firstDescendantWithIdentifier(tree.window, "butto"), nullptr);
  EXPECT_EQ(firstDescendantWithIdentifier(tree.window, ""), nullptr);
}

TEST(ViewTree, APinnedViewFillsItsParentAsItResizes) {
  QWidget parent;
  parent.resize(200, 120);
  auto* const child = new QWidget(&parent);
  pinEdgesToSuperview(*child);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  EXPECT_EQ(child->geometry(), parent.rect());
  parent.resize(320, 90);
  EXPECT_TRUE(QTest::qWaitFor([&] { return child->geometry() == parent.rect(); })) << child->width();
}

TEST(ViewTree, PinningWithoutAParentOrBesideAnotherLayoutChangesNothing) {
  QWidget alone;
  pinEdgesToSuperview(alone);
  EXPECT_EQ(alone.layout(), nullptr);
  EXPECT_EQ(alone.parentWidget(), nullptr);

  QWidget parent;
  auto* const layout = new QVBoxLayout(&parent);
  auto* const child = new QWidget(&parent);
  pinEdgesToSuperview(*child);
  EXPECT_EQ(parent.layout(), layout);
  EXPECT_EQ(layout->indexOf(child), -1);
}

}  // namespace
