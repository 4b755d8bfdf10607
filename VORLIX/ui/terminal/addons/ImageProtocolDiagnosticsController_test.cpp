/*
 * Checks the image preview setting and its diagnostics window from the inside out: the toggle row
 * against a preference of its own, the view with its row for each protocol, and the controller
 * that opens the window. The first two use temporary defaults and a private notification center,
 * so the shared preference is left alone. The last works on the controller's static state and
 * therefore closes each window it opens.
 */
#include "ui/terminal/addons/ImageProtocolDiagnosticsController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "base/Defaults.h"
#include "base/NotificationCenter.h"
#include "base/testing/NotificationRecorder.h"
#include "base/testing/TemporaryFolder.h"
#include "terminal/addons/InlineImagePreviewPreference.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/terminal/addons/InlineImagePreviewToggleRow.h"

namespace vorlix::ui {
namespace {

using ImagePreviewParity::Kind;
using ::testing::ElementsAre;

constexpr std::string_view changedNotice = "vorlix.inlineImagePreviewChanged";

// Labels without text are left out, so the expected lists hold only what can be read. The rest
// come in child order.
std::vector<std::string> labelTexts(const QWidget& widget) {
  std::vector<std::string> texts;
  for (const QLabel* const label : widget.findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) texts.push_back(label->text().toStdString());
  }
  return texts;
}

TEST(InlineImagePreviewToggleRow, ShowsAndSetsThePreferenceWithItsIconAndText) {
  QtMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  Defaults defaults(folder.path(), queue);
  NotificationCenter center;
  vorlix::testing::NotificationRecorder posted{{changedNotice}, center};
  InlineImagePreviewPreference preference(defaults, center);
  const InlineImagePreviewToggleRow row(preference);
  // The test has stored nothing yet: making the preference is enough for the key to hold true.
  EXPECT_EQ(defaults.object(InlineImagePreviewPreference::enabledKey), std::optional(DefaultsValue(true)));
  EXPECT_TRUE(row.toggle().isChecked());
  EXPECT_EQ(row.symbol(), "photo.on.rectangle");
  EXPECT_EQ(row.status().text().toStdString(), InlineImagePreviewToggleRow::enabledText);

  // A click has to reach the preference, its stored value and the notification center, and then
  // come back as the row's new symbol and text.
  row.toggle().click();
  EXPECT_FALSE(preference.isEnabled());
  EXPECT_EQ(defaults.object(InlineImagePreviewPreference::enabledKey), std::optional(DefaultsValue(false)));
  EXPECT_THAT(posted.names(), ElementsAre(changedNotice));
  EXPECT_EQ(row.symbol(), "photo.on.rectangle.angled");
  EXPECT_EQ(row.status().text().toStdString(), InlineImagePreviewToggleRow::disabledText);

  // Changed behind the row's back this time, so the row must follow the preference and not just
  // its own clicks. The recorder now holds two notices, one for each change.
  preference.setEnabled(true);
  EXPECT_TRUE(row.toggle().isChecked());
  EXPECT_EQ(row.symbol(), "photo.on.rectangle");
  EXPECT_EQ(posted.names().size(), 2U);
}

TEST(ImageProtocolDiagnosticsView, OneRowPerProtocolInOrderSendsItsOwnTest) {
  QtMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  Defaults defaults(folder.path(), queue);
  NotificationCenter center;
  InlineImagePreviewPreference preference(defaults, center);
  std::vector<Kind> sent;
  // The tests to send are only recorded, so no image sequence goes out to a terminal.
  const ImageProtocolDiagnosticsView view(preference, [&sent](Kind kind) { sent.push_back(kind); });
  const std::vector<std::string> texts = labelTexts(view);
  const std::vector<std::string> expected{
      "Inline image protocol parity",
      std::string(ImageProtocolDiagnosticsView::explanation),
      "Inline image preview",
      std::string(InlineImagePreviewToggleRow::enabledText),
      "Kitty graphics",
      "Supported \u2014 implemented in the terminal core.",
      "Detected via: ESC _G a=q,\u2026",
      "iTerm imgcat",
      "Not supported \u2014 sequence is ignored. Will print a fallback hint.",
      "Detected via: ESC ]1337;File=\u2026 BEL",
      "Sixel",
      "Detected only \u2014 no rasterizer. Output is silently dropped.",
      "Detected via: ESC P q \u2026 ESC \\",
  };
  EXPECT_EQ(texts, expected);
  // Pressed in another order than the rows stand in, so a button tied to the wrong protocol would
  // show in the record.
  view.sendButton(Kind::sixel).click();
  view.sendButton(Kind::kitty).click();
  EXPECT_THAT(sent, ElementsAre(Kind::sixel, Kind::kitty));
  EXPECT_EQ(view.sendButton(Kind::iterm).text(), QStringLiteral("Send test"));
}

TEST(ImageProtocolDiagnosticsController, OneFixedWindowFoundAgainUntilItCloses) {
  QtMainQueue queue;
  ImageProtocolDiagnosticsController::show();
  std::shared_ptr<ImageProtocolDiagnosticsController> first = ImageProtocolDiagnosticsController::current();
  ASSERT_NE(first, nullptr);
  QWidget& window = first->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Inline Image Protocol Diagnostics"));
  EXPECT_EQ(window.size(), QSize(520, 360));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);

  ImageProtocolDiagnosticsController::show();
  // A second show must find the open controller again and not make another.
  EXPECT_EQ(ImageProtocolDiagnosticsController::current(), first);

  // Watches the controller without keeping it alive. The window is closed while `first` still
  // holds it, so it can't go during the close.
  const std::weak_ptr<ImageProtocolDiagnosticsController> closed = first;
  window.close();
  EXPECT_EQ(ImageProtocolDiagnosticsController::current(), nullptr);
  // Only the controller's own hold is left, given up on a later turn.
  first.reset();
  // Runs the queued call that carries the last hold, and the controller is freed with it.
  QCoreApplication::processEvents();
  EXPECT_TRUE(closed.expired());

  ImageProtocolDiagnosticsController::show();
  const std::shared_ptr<ImageProtocolDiagnosticsController> second = ImageProtocolDiagnosticsController::current();
  ASSERT_NE(second, nullptr);
  second->window().close();
  // Lets the queued release run before the test ends; `second` is then the last owner, and nothing
  // is left open for a later test.
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace vorlix::ui
