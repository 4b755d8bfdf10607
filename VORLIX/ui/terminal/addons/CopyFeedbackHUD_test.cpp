/*
 * Checks the copy pill's text, place and lifetime in an 800 × 400 host. Time moves only when a
 * test advances the manual queue, so the moment of dismissal can be checked to the millisecond.
 */
#include "ui/terminal/addons/CopyFeedbackHUD.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <chrono>
#include <cstdlib>

#include "base/testing/ManualMainQueue.h"
#include "ui/terminal/testing/SharedMotion.h"

namespace vorlix::ui {
namespace {

using namespace std::chrono_literals;

constexpr int wait_ms = 5000;

// A pane's view in its host.
struct Pane {
  Pane() {
    host.resize(800, 400);
    view = new QWidget(&host);
    view->setGeometry(host.rect());
    host.show();
  }

  std::vector<CopyFeedbackHUD*> huds() const {
    std::vector<CopyFeedbackHUD*> found;
    for (QObject* const child : host.children()) {
      if (auto* const hud = dynamic_cast<CopyFeedbackHUD*>(child)) found.push_back(hud);
    }
    return found;
  }

  // Declared before the host and so destroyed after it: a HUD still in the host cancels its timer
  // on the main queue as it goes.
  vorlix::testing::ManualMainQueue queue;
  QWidget host;
  QWidget* view;
};

TEST(CopyFeedbackHUD, ShowsTheMessageCentredAboveThePanesBottomCutInTheMiddleWhenLong) {
  Pane pane;
  // The run of 200 letters makes the text far wider than the pill, so the middle must be cut while
  // both ends stay readable.
  const QString path = QStringLiteral("Copied filePath: /very/long/") + QString(200, QLatin1Char('x')) +
                       QStringLiteral("/end.c:12");
  CopyFeedbackHUD::show(path, *pane.view);
  ASSERT_EQ(pane.huds().size(), 1u);
  CopyFeedbackHUD* const hud = pane.huds()[0];
  const QList<QLabel*> labels = hud->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->font().pixelSize(), 12);
  EXPECT_EQ(labels[0]->font().weight(), QFont::Medium);
  EXPECT_TRUE(labels[0]->text().startsWith(QStringLiteral("Copied filePath: /very"))) << labels[0]->text().toStdString();
  EXPECT_TRUE(labels[0]->text().endsWith(QStringLiteral("end.c:12"))) << labels[0]->text().toStdString();
  EXPECT_TRUE(labels[0]->text().contains(QChar(0x2026)));
  EXPECT_EQ(hud->cornerRadius(), 8);
  EXPECT_LE(hud->width(), 460);
  // QRect's bottom() is one less than top plus height, hence the + 1: the pill's lower edge lies
  // at 376.
  EXPECT_EQ(hud->geometry().bottom() + 1, 400 - 24);
  // An odd width cannot be centred exactly: at 455 wide and x = 172 the sum is 799, so a
  // difference of one is allowed.
  EXPECT_LE(std::abs(2 * hud->x() + hud->width() - 800), 1) << "centred";
  // The readers give the whole message, not the shortened text of the label.
  EXPECT_EQ(copyFeedbackOver(*pane.view), path);
  EXPECT_EQ(hud->readout(), (FloatingSurfacePill::Readout{{"kind", "copyFeedback"}, {"message", path.toStdString()}}));
}

TEST(CopyFeedbackHUD, ANewerCopyTakesTheOlderAwayAtOnceAndEachGoesAfterItsOwnTime) {
  const testing::ReducedMotion motion(true);
  Pane pane;
  CopyFeedbackHUD::show(QStringLiteral("Copied url: https://a.io"), *pane.view);
  const QPointer<CopyFeedbackHUD> first = pane.huds()[0];
  pane.queue.advance(1000ms);
  CopyFeedbackHUD::show(QStringLiteral("No copyable token found"), *pane.view);
  EXPECT_EQ(first->parentWidget(), nullptr) << "removed at once, without a fade";
  ASSERT_EQ(pane.huds().size(), 1u);
  const QPointer<CopyFeedbackHUD> second = pane.huds()[0];
  EXPECT_EQ(copyFeedbackOver(*pane.view), QStringLiteral("No copyable token found"));

  // The first timer was due 400 ms into this step. The second pill is still up at 1399 ms, so that
  // timer did not touch it; one more millisecond reaches its own 1400.
  pane.queue.advance(1399ms);
  EXPECT_FALSE(second->dismissing()) << "the first's timer went with it";
  pane.queue.advance(1ms);
  EXPECT_EQ(copyFeedbackOver(*pane.view), std::nullopt);
  EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull() && second.isNull(); }, wait_ms));
}

}  // namespace
}  // namespace vorlix::ui
