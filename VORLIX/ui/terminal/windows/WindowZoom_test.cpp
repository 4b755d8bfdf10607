/*
 * Checks that a zoom reaches the content of a container as geometry, font and factor, and that a
 * web view inside takes it up as page zoom. Each test holds the zoom in a local variable that the
 * provider reads by reference, so changing it has no effect until announceZoom() posts the
 * notification. The container reacts within that call, while the web view's wrapper needs a turn
 * of the event loop.
 */
#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include "base/NotificationCenter.h"
#include "terminal/windows/WindowZoom.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/kit/WindowZoomFactor.h"
#include "ui/terminal/windows/WebViewZoomView.h"
#include "ui/terminal/windows/WindowZoomContainerView.h"

namespace vorlix::ui {
namespace {

// Counts the font changes that reach a widget.
class FontChanges final : public QObject {
 public:
  explicit FontChanges(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FontChange) ++count;
    // Lets the event go on to the widget, which is only being watched.
    return false;
  }

  int count = 0;
};

// A content with a natural width and no natural height, and a label in it.
class Content final : public QWidget {
 public:
  Content() : label(new QLabel(QStringLiteral("zoomed"), this)) {}
  // The height of -1 exercises the path on which a side without a natural size is not magnified.
  QSize sizeHint() const override { return {600, -1}; }

  QLabel* label;
};

void announceZoom() { NotificationCenter::shared().post(WindowZoom::didChangeNotification); }

TEST(WindowZoomContainerView, TheContentKeepsTheWholeRectangleAndInheritsTheZoomedFont) {
  double zoom = 1.25;
  auto* const content = new Content;
  WindowZoomContainerView container(content, [&zoom] { return zoom; });
  // Installed after the container is built, so the font change made by its constructor is not
  // counted.
  const FontChanges changes(*content);
  container.resize(1000, 800);
  container.show();
  const double points = QApplication::font().pointSizeF();

  EXPECT_EQ(content->geometry(), QRect(0, 0, 1000, 800));
  EXPECT_EQ(container.appliedZoom(), 1.25);
  EXPECT_EQ(zoomFactorOf(*content->label), 1.25);
  EXPECT_DOUBLE_EQ(content->label->font().pointSizeF(), points * 1.25);
  // 600 * 1.25 is 750; the missing height stays -1.
  EXPECT_EQ(container.sizeHint(), QSize(750, -1));
  EXPECT_EQ(container.intrinsicContentSize(Size{800, 600}), (Size{1000, 750}));
  EXPECT_EQ(container.intrinsicContentSize(std::nullopt), std::nullopt);

  // Layouts and notices that keep the zoom change nothing.
  container.resize(900, 700);
  announceZoom();
  EXPECT_EQ(changes.count, 0);
  EXPECT_EQ(content->geometry(), QRect(0, 0, 900, 700));

  zoom = 2.0;
  announceZoom();
  // One change of zoom must set the font once.
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(zoomFactorOf(*content), 2.0);
  EXPECT_DOUBLE_EQ(content->label->font().pointSizeF(), points * 2.0);

  // Back at 1.0 the content follows the application's font again.
  zoom = 1.0;
  announceZoom();
  EXPECT_EQ(zoomFactorOf(*content), 1.0);
  EXPECT_DOUBLE_EQ(content->label->font().pointSizeF(), points);
  // Setting a default-constructed QFont clears this attribute; a copy of the application's font
  // would have the right size but leave the attribute set.
  EXPECT_FALSE(content->testAttribute(Qt::WA_SetFont));
}

// Stands in for a web view by storing the page zoom, so the tests can preset a page's own zoom and
// read back what the wrapper sets.
class FakeWebView final : public QWidget, public PageZoomable {
 public:
  double pageZoom() const override { return zoom; }
  void setPageZoom(double value) override { zoom = value; }

  double zoom = 1.0;
};

TEST(WebViewZoomView, AWebViewShowsItsPageAtTheContainersZoomUntilItLeaves) {
  const QtMainQueue queue;
  double zoom = 1.5;
  // Allocated with new because the container becomes its parent and deletes it.
  auto* const content = new QWidget;
  WindowZoomContainerView container(content, [&zoom] { return zoom; });
  auto* const wrapper = new WebViewZoomView(content);
  wrapper->resize(400, 300);
  container.show();
  FakeWebView web;
  web.zoom = 1.2;
  wrapper->setContent(&web);

  EXPECT_EQ(web.geometry(), QRect(0, 0, 400, 300));
  // The page's own zoom times the container's: 1.2 * 1.5.
  EXPECT_DOUBLE_EQ(web.zoom, 1.8);
  EXPECT_EQ(WindowZoom::associatedScale(web), 1.5);

  // The wrapper follows a change a turn later.
  zoom = 1.0;
  announceZoom();
  // Still the old product, since no event has been processed since the notification.
  EXPECT_DOUBLE_EQ(web.zoom, 1.8);
  QTest::qWait(20);
  EXPECT_DOUBLE_EQ(web.zoom, 1.2);
  zoom = 1.25;
  announceZoom();
  QTest::qWait(20);
  // Computed from the page's own 1.2 and not from the last product: 1.2 * 1.25 is 1.5.
  EXPECT_DOUBLE_EQ(web.zoom, 1.5);

  // Taken away, the page has its own zoom back.
  web.setParent(nullptr);
  EXPECT_EQ(wrapper->content(), nullptr);
  EXPECT_DOUBLE_EQ(web.zoom, 1.2);
  EXPECT_EQ(WindowZoom::associatedScale(web), 1.0);

  // Replaced by another view, likewise; a view that is no web view is only
  // laid out.
  wrapper->setContent(&web);
  // The container's zoom is still 1.25, so putting the page back applies it at once, without a
  // notification.
  EXPECT_DOUBLE_EQ(web.zoom, 1.5);
  QLabel other;
  wrapper->setContent(&other);
  EXPECT_EQ(web.parent(), nullptr);
  EXPECT_DOUBLE_EQ(web.zoom, 1.2);
  EXPECT_EQ(other.geometry(), QRect(0, 0, 400, 300));
  wrapper->setContent(nullptr);
}

// With no container above the wrapper there is no factor to apply, so the page stays at 1.2 and
// its associated scale at 1.0.
TEST(WebViewZoomView, OutsideZoomedContentThePageKeepsItsZoom) {
  QWidget window;
  auto* const wrapper = new WebViewZoomView(&window);
  FakeWebView web;
  web.zoom = 1.2;
  wrapper->setContent(&web);
  EXPECT_DOUBLE_EQ(web.zoom, 1.2);
  EXPECT_EQ(WindowZoom::associatedScale(web), 1.0);
  wrapper->setContent(nullptr);
}

}  // namespace
}  // namespace vorlix::ui
