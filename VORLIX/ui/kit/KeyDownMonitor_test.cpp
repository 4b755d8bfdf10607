#include "ui/kit/KeyDownMonitor.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/FakeWindowSystem.h"
#include "ui/kit/KeyboardLayout.h"

namespace {

using vorlix::KeyDownEvent;
using vorlix::KeyDownMonitorCoordinator;
using vorlix::ui::KeyDownMonitor;
using Priority = KeyDownMonitorCoordinator::Priority;

// A window whose line edit has the focus.
class FocusedLineEdit {
 public:
  FocusedLineEdit() {
    auto* layout = new QVBoxLayout(&window_);
    edit_ = new QLineEdit(&window_);
    layout->addWidget(edit_);
    window_.show();
    QApplication::setActiveWindow(&window_);
    edit_->setFocus();
  }

  QLineEdit& edit() { return *edit_; }

 private:
  QWidget window_;
  QLineEdit* edit_ = nullptr;
};

KeyDownMonitorCoordinator::Handler noting(std::vector<std::string>& seen, std::string name) {
  return [&seen, name](KeyDownEvent event) -> std::optional<KeyDownEvent> {
    seen.push_back(name + ":" + event.text);
    return event;
  };
}

class KeyDownMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeyDownMonitor::attach(coordinator);
    ASSERT_EQ(QApplication::focusWidget(), &window.edit());
  }

  KeyDownMonitorCoordinator coordinator;
  FocusedLineEdit window;
  std::vector<std::string> seen;
};

TEST_F(KeyDownMonitorTest, APressRunsTheHandlersHighestFirstOnceEachBeforeTheWidget) {
  coordinator.registerHandler(Priority::appFallback, noting(seen, "100"));
  coordinator.registerHandler(Priority::customShortcuts, noting(seen, "400"));
  coordinator.registerHandler(Priority::broadcastInput, noting(seen, "200"));
  QTest::keyClick(&window.edit(), Qt::Key_A);
  // Once each: one filter, and not again as the press climbs to the parents.
  EXPECT_EQ(seen, (std::vector<std::string>{"400:a", "200:a", "100:a"}));
  EXPECT_EQ(window.edit().text(), QStringLiteral("a"));
}

TEST_F(KeyDownMonitorTest, ASwallowedPressReachesNeitherLowerHandlersNorTheWidget) {
  coordinator.registerHandler(Priority::dictationHotkey, [](KeyDownEvent) -> std::optional<KeyDownEvent> {
    return std::nullopt;
  });
  coordinator.registerHandler(Priority::handsFreeHotkey, noting(seen, "345"));
  QTest::keyClick(&window.edit(), Qt::Key_A);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(window.edit().text().isEmpty());
}

TEST_F(KeyDownMonitorTest, AReplacedPressReachesTheWidgetAsTheReplacement) {
  coordinator.registerHandler(Priority::standardEditShortcuts, [](KeyDownEvent event) -> std::optional<KeyDownEvent> {
    std::optional<KeyDownEvent> passed(std::in_place, std::move(event));
    if (passed->text == "a") passed->text = "b";
    return passed;
  });
  coordinator.registerHandler(Priority::appFallback, noting(seen, "100"));
  QTest::keyClick(&window.edit(), Qt::Key_A);
  QTest::keyClick(&window.edit(), Qt::Key_C);
  // The replacement is delivered past the filter, not dispatched again.
  EXPECT_EQ(seen, (std::vector<std::string>{"100:b", "100:c"}));
  EXPECT_EQ(window.edit().text(), QStringLiteral("bc"));
}

TEST_F(KeyDownMonitorTest, AHandlerMayDestroyTheWidgetThePressWasFor) {
  QPointer<QLineEdit> edit(&window.edit());
  coordinator.registerHandler(Priority::customShortcuts, [&edit](KeyDownEvent event) -> std::optional<KeyDownEvent> {
    delete edit.data();
    return event;
  });
  // The press alone: its release would go to the destroyed widget.
  QTest::keyPress(edit.data(), Qt::Key_A);
  EXPECT_TRUE(edit.isNull());
}

TEST_F(KeyDownMonitorTest, TheSharedCoordinatorsHandlersSeePressesThroughTheApplicationsFilter) {
  // Registrations last for the process: the handler lets presses pass once
  // its owner is gone, as features do.
  auto owner = std::make_shared<std::vector<std::string>>();
  KeyDownMonitor::registerHandler(Priority::customShortcuts,
                                  [weakOwner = std::weak_ptr(owner)](KeyDownEvent event) -> std::optional<KeyDownEvent> {
                                    if (const auto notes = weakOwner.lock()) notes->push_back(event.text);
                                    return event;
                                  });
  QTest::keyClick(&window.edit(), Qt::Key_X);
  EXPECT_EQ(*owner, std::vector<std::string>{"x"});
  EXPECT_EQ(window.edit().text(), QStringLiteral("x"));
}

// A window of the application: a widget that is one of the desktop's
// windows too, as a tab page is.
class ApplicationWindow final : public QWidget, public vorlix::testing::FakePlatformWindow {};

TEST_F(KeyDownMonitorTest, APressCarriesItsKeysOwnCharacterAndTheApplicationWindowItIsFor) {
  vorlix::ui::KeyboardLayout::useTranslator(vorlix::XkbTranslator::fromNames({.layout = "de"}));
  std::vector<KeyDownEvent> got;
  coordinator.registerHandler(Priority::broadcastInput, [&got](KeyDownEvent event) -> std::optional<KeyDownEvent> {
    got.push_back(event);
    return event;
  });
  ApplicationWindow application;
  auto* const edit = new QLineEdit(&application);
  application.show();
  QApplication::setActiveWindow(&application);
  edit->setFocus();
  // The German keyboard's Z, where the US one has Y; and its Shift+3.
  QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, 29, 'z', 0, QStringLiteral("z"));
  QCoreApplication::sendEvent(edit, &z);
  QKeyEvent section(QEvent::KeyPress, Qt::Key_section, Qt::ShiftModifier, 12, 0xa7, 1, QStringLiteral("§"));
  QCoreApplication::sendEvent(edit, &section);
  QApplication::setActiveWindow(window.edit().window());
  window.edit().setFocus();
  QKeyEvent outside(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, 29, 'z', 0, QStringLiteral("z"));
  QCoreApplication::sendEvent(&window.edit(), &outside);
  vorlix::ui::KeyboardLayout::useTranslator(
      vorlix::XkbTranslator::fromNames(vorlix::ui::KeyboardLayout::sessionNames()));

  ASSERT_EQ(got.size(), 3U);
  EXPECT_EQ(got[0].unshiftedCodepoint, U'z');
  EXPECT_EQ(got[0].window, application.id());
  EXPECT_EQ(got[1].unshiftedCodepoint, U'3');
  EXPECT_EQ(got[1].text, "§");
  EXPECT_EQ(got[2].window, std::nullopt);
}

}  // namespace
