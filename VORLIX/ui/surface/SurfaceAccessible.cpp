/*
 * Answers an assistive client's questions about a pane and tells it of new output. Qt's factory
 * makes a SurfaceAccessible for a SurfaceView; its text methods take a fresh AccessibleText from
 * the pane's model on each call and work out offsets, ranges and rectangles from that. Separately,
 * constructing the element attaches an announcer to the view, which turns painted frames into text
 * update events at a limited rate.
 */
#include "ui/surface/SurfaceAccessible.h"

#include <QtCore/QBasicTimer>
#include <QtCore/QTextBoundaryFinder>
#include <QtCore/QTimerEvent>
#include <algorithm>

#include "bridge/SurfaceViewModel.h"
#include "ui/surface/SurfaceProgressBar.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {

namespace {

constexpr int announceIntervalMs = 500;

QString qt(const std::string& text) { return QString::fromStdString(text); }

// Tells accessibility clients of a pane's new output: half a second after
// a frame comes, the pane's cached screen text is compared with what they
// were last told, and only the changed end is sent. A pane at rest sets no
// timer.
class SurfaceTextAnnouncer final : public QObject {
 public:
  // The view is its parent and so owns it; both frame signals lead to the same timer.
  explicit SurfaceTextAnnouncer(SurfaceView& view)
      : QObject(&view),
        view_(view),
        shown_(view.model()->pixels.shown.connect([this] { frameCame(); })),
        presented_(view.model()->frames.presented.connect([this] { frameCame(); })) {}

 private:
  void frameCame() {
    // A running timer is left alone instead of restarted: under steady output a restart would put
    // the announcement off for as long as frames keep coming. Without an active client no timer
    // starts at all.
    if (!timer_.isActive() && QAccessible::isActive()) timer_.start(announceIntervalMs, this);
  }

  void timerEvent(QTimerEvent* event) override {
    if (event->timerId() != timer_.timerId()) return;
    // QBasicTimer repeats until stopped, so this makes it a single shot; the next frame starts it
    // again.
    timer_.stop();
    if (!QAccessible::isActive()) return;
    const std::uint64_t painted = view_.framesPainted();
    // With nothing painted since the last check the screen text isn't even fetched.
    if (painted == painted_) return;
    painted_ = painted;
    const QString text = qt(view_.model()->cachedScreenContents->get());
    if (text == announced_) return;
    // Finds the common beginning: going from "$ l" to "$ ls" gives 3, so nothing is removed and
    // "s" is inserted at offset 3. The first announcement is compared with an empty string and so
    // carries the whole text.
    const auto differ = std::mismatch(announced_.cbegin(), announced_.cend(), text.cbegin(), text.cend());
    const auto same = static_cast<qsizetype>(differ.first - announced_.cbegin());
    QAccessibleTextUpdateEvent update(&view_, int(same), announced_.mid(same), text.mid(same));
    announced_ = text;
    QAccessible::updateAccessibility(&update);
  }

  SurfaceView& view_;
  QBasicTimer timer_;
  Connection shown_;
  Connection presented_;
  std::uint64_t painted_ = 0;
  QString announced_;
};

// Qt asks this for objects of other classes too; what isn't a pane is passed on to the progress
// bar's factory.
QAccessibleInterface* surfaceAccessibleFor(const QString&, QObject* object) {
  auto* const view = dynamic_cast<SurfaceView*>(object);
  if (view == nullptr) return progressBarAccessibleFor(object);
  return new SurfaceAccessible(view);
}

}  // namespace

void installSurfaceAccessibility() {
  // The static's initialiser runs once, so repeated calls don't install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(surfaceAccessibleFor);
    return true;
  }();
  static_cast<void>(installed);
}

SurfaceAccessible::SurfaceAccessible(SurfaceView* view) : QAccessibleWidget(view, QAccessible::Terminal) {
  // Not a leak: the announcer's parent is the view, so it goes with the view and not with this
  // element.
  new SurfaceTextAnnouncer(*view);
}

SurfaceView& SurfaceAccessible::view() const { return *static_cast<SurfaceView*>(widget()); }

AccessibleText SurfaceAccessible::screen(AccessibleText::Selection selection) const {
  return AccessibleText::of(*view().model(), selection);
}

void* SurfaceAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast has to pick the base: the text interface is a second base class, and its address
  // differs from that of `this` as a QAccessibleWidget.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString SurfaceAccessible::text(QAccessible::Text kind) const {
  switch (kind) {
    case QAccessible::Description:
    case QAccessible::Help:
      return QStringLiteral("Terminal content area");
    case QAccessible::Value:
      return qt(screen().value());
    default:
      return QAccessibleWidget::text(kind);
  }
}

QAccessible::State SurfaceAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.focusable = true;
  return state;
}

// A negative end means the end of the text and a larger one is cut to it: of 10 characters,
// text(4, -1) and text(4, 99) both give those from 4 to 10. A negative start, or one past the end,
// gives an empty string.
QString SurfaceAccessible::text(int startOffset, int endOffset) const {
  const AccessibleText text = screen();
  const std::size_t count = text.characterCount();
  const std::size_t end = endOffset < 0 ? count : std::min<std::size_t>(std::size_t(endOffset), count);
  if (startOffset < 0 || std::size_t(startOffset) > end) return {};
  return qt(text.stringForRange({std::size_t(startOffset), end - std::size_t(startOffset)}).value_or(""));
}

int SurfaceAccessible::characterCount() const { return int(screen().characterCount()); }

QString SurfaceAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                        int* endOffset) const {
  *startOffset = *endOffset = -1;
  // Both offsets stay -1 when one of the early returns below is taken, which tells the caller that
  // nothing was found.
  const AccessibleText text = screen();
  if (offset < 0 || std::size_t(offset) > text.characterCount()) return {};
  TextRange range;
  switch (boundary) {
    case QAccessible::LineBoundary:
      range = text.lineRange(std::size_t(offset));
      break;
    case QAccessible::CharBoundary: {
      const QString value = qt(text.value());
      QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, value);
      graphemes.setPosition(offset);
      // An offset inside a cluster, such as on a combining accent, moves back to the cluster's
      // start, so that the whole character is returned.
      if (!graphemes.isAtBoundary()) graphemes.toPreviousBoundary();
      const qsizetype start = graphemes.position();
      const qsizetype end = graphemes.toNextBoundary();
      // At the very end of the text there is no next boundary, and so no character.
      if (end < 0) return {};
      range = {std::size_t(start), std::size_t(end - start)};
      break;
    }
    default:
      // Words, sentences and the rest are left to Qt's own implementation.
      return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
  }
  *startOffset = int(range.location);
  *endOffset = int(range.end());
  return qt(text.stringForRange(range).value_or(""));
}

void SurfaceAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  // A pane has at most one selection, so index 0 is the only one; others report an empty range at
  // 0.
  if (selectionIndex != 0) return;
  const AccessibleText text = screen(AccessibleText::Selection::with);
  const TextRange range = accessibleSelectedRange(*view().model(), text);
  *startOffset = int(range.location);
  *endOffset = int(range.end());
}

int SurfaceAccessible::selectionCount() const {
  const AccessibleText text = screen(AccessibleText::Selection::with);
  return accessibleSelectedRange(*view().model(), text).length > 0 ? 1 : 0;
}

int SurfaceAccessible::cursorPosition() const {
  const AccessibleText text = screen();
  return int(accessibleCursorOffset(*view().model(), text));
}

QRect SurfaceAccessible::characterRect(int offset) const {
  if (offset < 0) return {};
  const AccessibleText text = screen();
  const std::optional<Rect> rect = accessibleCharacterRect(*view().model(), text, std::size_t(offset));
  if (!rect) return {};
  const QRectF local(rect->origin.x, rect->origin.y, rect->size.width, rect->size.height);
  // The rectangle comes in the view's coordinates, while accessibility clients expect those of the
  // screen.
  return QRect(view().mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
}

// The terminal's text carries no font of its own.
QString SurfaceAccessible::attributes(int /*offset*/, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

}  // namespace vorlix::ui
