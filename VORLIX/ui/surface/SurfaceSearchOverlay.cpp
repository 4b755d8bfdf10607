/*
 * Shows the search bar that floats over a pane and can be dragged to one of its corners. The text
 * field and the shared search state are bound both ways, while buttons and the Return and Escape
 * keys go to the model, which also supplies the match counter. Dragging passes offsets to the
 * model and moves the bar by what the model returns; on release the model settles the corner and
 * an animation takes the bar there. The constructor measures the bar, but its owner must call
 * place() to position it.
 */
#include "ui/surface/SurfaceSearchOverlay.h"

#include <QtCore/QLineF>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include "bridge/SurfaceViewModel.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

constexpr int fieldWidth = 180;
// The gap between the counter and the field's right edge.
constexpr int counterTrailing = 8;
constexpr int barPadding = 8;
constexpr int rowSpacing = 4;
constexpr double frameRadius = 8;
constexpr double buttonRadius = 6;
constexpr int buttonHeight = 26;
constexpr int buttonIcon = 16;
constexpr int buttonPadding = 2;
// Pointer travel below this many pixels is still a click.
constexpr int dragThreshold = 10;
constexpr int snapMs = 200;

// A flat button of the bar: its symbol, stronger and on a faint rounded
// ground while hovered, a deeper one while pressed.
class SearchButton final : public QAbstractButton {
 public:
  SearchButton(std::string_view symbol, QString glyph, QString name, QWidget* parent)
      : QAbstractButton(parent), icon_(symbolIcon(symbol)), glyph_(std::move(glyph)) {
    setAccessibleName(name);
    setToolTip(name);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus in the field, so the user can go on typing.
    setFocusPolicy(Qt::NoFocus);
    // Makes Qt repaint the button when the pointer enters or leaves, without which the hover look
    // drawn from underMouse() would lag behind.
    setAttribute(Qt::WA_Hover);
  }

  QSize sizeHint() const override { return {buttonIcon + 2 * buttonPadding, buttonHeight}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = palette().color(QPalette::WindowText);
    const bool hovered = underMouse();
    if (isDown() || hovered) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(withAlpha(primary, isDown() ? 0.2 : 0.1));
      painter.drawRoundedRect(QRectF(rect()), buttonRadius, buttonRadius);
    }
    const bool strong = isDown() || hovered;
    // At rest the symbol is dimmed to the alpha of the secondary label colour. The painter's
    // opacity covers both the icon and the character drawn in its place.
    painter.setOpacity(strong ? 1 : semanticColor(SemanticColor::secondaryLabel, palette()).alphaF());
    const QRect square(QPoint(0, 0), QSize(buttonIcon, buttonIcon));
    // The icon's square is moved so that its centre meets the button's, whatever size the layout
    // gave the button.
    const QRect centred = square.translated(rect().center() - square.center());
    if (!icon_.isNull()) return icon_.paint(&painter, centred);
    // Without an icon theme the symbol is drawn as a character.
    painter.setPen(primary);
    painter.drawText(centred, Qt::AlignCenter, glyph_);
  }

 private:
  QIcon icon_;
  QString glyph_;
};

QLabel* counterLabel(QWidget* field) {
  auto* const label = new QLabel(field);
  // The counter lies over the field, so clicks on it have to reach the field beneath.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont caption = label->font();
  caption.setPointSizeF(caption.pointSizeF() * 0.85);
  label->setFont(caption);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, palette));
  label->setPalette(palette);
  return label;
}

}  // namespace

SurfaceSearchOverlay::SurfaceSearchOverlay(std::shared_ptr<SurfaceViewModel> pane, std::shared_ptr<SearchState> search,
                                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent),
      model_(std::move(pane), std::move(search), std::move(onClose)),
      field_(new QLineEdit(this)),
      counter_(counterLabel(field_)),
      snap_(this, "pos") {
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(barPadding, barPadding, barPadding, barPadding);
  row->setSpacing(rowSpacing);

  field_->setPlaceholderText(QStringLiteral("Search"));
  field_->setFixedWidth(fieldWidth);
  field_->setFrame(false);
  const QColor ground = withAlpha(palette().color(QPalette::WindowText), 0.1);
  // The 50 pixels of right padding keep typed text from running under the counter.
  field_->setStyleSheet(QStringLiteral("QLineEdit { background: rgba(%1, %2, %3, %4); border: none; "
                                       "border-radius: %5px; padding: 6px 50px 6px 8px; }")
                            .arg(ground.red())
                            .arg(ground.green())
                            .arg(ground.blue())
                            .arg(ground.alphaF())
                            .arg(int(buttonRadius)));
  // Set before textChanged is connected, so filling in the existing needle does not write it back
  // to the search state.
  field_->setText(QString::fromStdString(model_.search().needle.get()));
  // The filter catches the field's keys before QLineEdit does, and its resizes, after which the
  // counter must be placed again.
  field_->installEventFilter(this);
  row->addWidget(field_);
  addHistoryButton(*row);

  next_ = new SearchButton("chevron.up", QStringLiteral("\u2303"), QStringLiteral("Next Match"), this);
  previous_ = new SearchButton("chevron.down", QStringLiteral("\u2304"), QStringLiteral("Previous Match"), this);
  close_ = new SearchButton("xmark", QStringLiteral("\u2715"), QStringLiteral("Close"), this);
  for (QAbstractButton* const button : {next_, previous_, close_}) row->addWidget(button);
  QObject::connect(next_, &QAbstractButton::clicked, this, [this] { model_.next(); });
  QObject::connect(previous_, &QAbstractButton::clicked, this, [this] { model_.previous(); });
  QObject::connect(close_, &QAbstractButton::clicked, this, [this] { model_.close(); });

  QObject::connect(field_, &QLineEdit::textChanged, this,
                   [this](const QString& text) { model_.search().needle.set(text.toStdString()); });
  SearchState& state = model_.search();
  connections_.push_back(state.needle.changed.connect([this](const std::string& needle) {
    const QString text = QString::fromStdString(needle);
    // The comparison ends the loop between field and state: typing sets the needle, whose change
    // signal comes back here with the same text. Setting it again would also throw the cursor to
    // the end.
    if (field_->text() != text) field_->setText(text);
  }));
  connections_.push_back(state.selected.changed.connect([this](const auto&) { showCounter(); }));
  connections_.push_back(state.total.changed.connect([this](const auto&) { showCounter(); }));
  connections_.push_back(model_.focusRequested.connect([this] { field_->setFocus(Qt::OtherFocusReason); }));

  auto* const shadow = new QGraphicsDropShadowEffect(this);
  shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.33f));
  shadow->setBlurRadius(4);
  shadow->setOffset(0, 0);
  setGraphicsEffect(shadow);

  snap_.setDuration(snapMs);
  snap_.setEasingCurve(QEasingCurve::OutQuad);
  showCounter();
  resize(sizeHint());
  // The model is given the size only here, once the layout's size hint has been applied.
  model_.setBarSize({double(width()), double(height())});
}

SurfaceSearchOverlay::~SurfaceSearchOverlay() = default;

namespace {

// One maker for the whole process, created on first use and empty until useHistoryMenu() sets it.
SurfaceSearchOverlay::HistoryMenuMaker& historyMenuMaker() {
  static SurfaceSearchOverlay::HistoryMenuMaker maker;
  return maker;
}

}  // namespace

void SurfaceSearchOverlay::useHistoryMenu(HistoryMenuMaker maker) { historyMenuMaker() = std::move(maker); }

// Runs only from the constructor, so a maker set later affects just the overlays built after it;
// without one the bar has no history button.
void SurfaceSearchOverlay::addHistoryButton(QLayout& row) {
  if (!historyMenuMaker()) return;
  history_ = historyMenuMaker()([this](const std::string& query) { model_.pick(query); }, this);
  row.addWidget(history_);
}

QToolButton* SurfaceSearchOverlay::historyButton() const { return static_cast<QToolButton*>(history_); }

void SurfaceSearchOverlay::showCounter() {
  // No text means nothing to count, and the label is hidden. Otherwise it is fitted to its text
  // and right-aligned: in a field 180 wide, a 30 wide counter starts at 180 - 8 - 30 = 142.
  const std::optional<std::string> text = model_.counter();
  counter_->setVisible(text.has_value());
  counter_->setText(QString::fromStdString(text.value_or("")));
  counter_->adjustSize();
  counter_->move(field_->width() - counterTrailing - counter_->width(), (field_->height() - counter_->height()) / 2);
}

bool SurfaceSearchOverlay::fieldFocused() const { return field_->hasFocus(); }

QSize SurfaceSearchOverlay::paneSize() const {
  return parentWidget() != nullptr ? parentWidget()->size() : QSize();
}

// Where the bar sits in its corner, one padding in from both edges. In a pane 800 wide, a bar 300
// wide on the right starts at 500 less the padding. The corner is read from the model each time,
// so the result changes as soon as the model's corner does.
QPoint SurfaceSearchOverlay::restingPosition() const {
  const int inset = int(SearchBarModel::padding);
  const QSize pane = paneSize();
  const SearchCorner corner = model_.corner();
  return {isRight(corner) ? pane.width() - width() - inset : inset,
          isBottom(corner) ? pane.height() - height() - inset : inset};
}

void SurfaceSearchOverlay::place() {
  // A snap still running would go on setting the position and undo the move below.
  if (snap_.state() == QAbstractAnimation::Running) snap_.stop();
  const Point offset = model_.dragOffset();
  move(restingPosition() + QPoint(int(offset.x), int(offset.y)));
}

void SurfaceSearchOverlay::showEvent(QShowEvent*) {
  showCounter();
  // Typing goes into the field as soon as the bar appears.
  field_->setFocus(Qt::OtherFocusReason);
}

void SurfaceSearchOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette().color(QPalette::Window));
  painter.drawRoundedRect(QRectF(rect()), frameRadius, frameRadius);
}

// Keys the field leaves are the bar's, never the terminal's beneath.
void SurfaceSearchOverlay::keyPressEvent(QKeyEvent* event) { event->accept(); }

bool SurfaceSearchOverlay::eventFilter(QObject* watched, QEvent* event) {
  // The counter's place depends on the field's size. The event is not consumed, so the field still
  // handles its own resize.
  if (watched == field_ && event->type() == QEvent::Resize) showCounter();
  if (watched != field_ || event->type() != QEvent::KeyPress) return false;
  const auto* const key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Escape:
      model_.escape();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Shift is passed on as a flag, so the model decides what it changes. Returning true keeps
      // the key from the field.
      model_.submit(key->modifiers().testFlag(Qt::ShiftModifier));
      return true;
    default:
      return false;
  }
}

// Measured in the parent's coordinates because the bar moves with the pointer. Pressed at 100 and
// dragged to 120, the pointer stays at the same spot within the bar, and only the parent's view
// shows the 20 pixels travelled.
QPoint SurfaceSearchOverlay::translation(const QMouseEvent& event) const {
  return mapToParent(event.position().toPoint()) - QPoint(int(press_.x), int(press_.y));
}

void SurfaceSearchOverlay::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = mapToParent(event->position().toPoint());
  press_ = {double(at.x()), double(at.y())};
  pressed_ = true;
  dragging_ = false;
}

void SurfaceSearchOverlay::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!pressed_) return;
  const QPoint translation = this->translation(*event);
  // The distance is the straight line from the press: (6, 7) is about 9.2 and still a click, (6,
  // 8) is exactly 10 and starts a drag. Once started, a drag continues even if the pointer returns
  // close to the press.
  if (!dragging_ && QLineF(QPointF(), QPointF(translation)).length() < dragThreshold) return;
  dragging_ = true;
  model_.dragChanged({double(translation.x()), double(translation.y())});
  place();
}

void SurfaceSearchOverlay::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Clears the press whatever follows, and ignores a release that no left press on the bar began.
  if (!std::exchange(pressed_, false)) return;
  const QPoint translation = this->translation(*event);
  // A press that never became a drag leaves the bar and its corner alone.
  if (!std::exchange(dragging_, false)) return;
  const QSize pane = paneSize();
  // Must come before restingPosition() below, which reads the corner the model has settled on. The
  // bar itself has not moved yet, so pos() still gives the place where it was dropped and the
  // animation starts from there.
  model_.dragEnded({double(translation.x()), double(translation.y())}, {double(pane.width()), double(pane.height())});
  snap_.stop();
  snap_.setStartValue(pos());
  snap_.setEndValue(restingPosition());
  snap_.start();
}

}  // namespace vorlix::ui
