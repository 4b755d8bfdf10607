/*
 * Paints and runs a button whose look follows a published open state. A click only flips that
 * state; the observer then renames the header for assistive tools and turns the chevron, so a
 * change made elsewhere takes the same path as a click. While it turns, the animation stores each
 * angle and asks for a repaint. `sizeHint` and `paintEvent` step through the same parts with the
 * same constants and fonts, so they must change together.
 */
#include "ui/terminal/sidebar/SidebarSectionHeader.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QAccessible>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAccessibleWidget>
#include <utility>

#include "platform/AccessibilitySettings.h"
#include "terminal/sidebar/SidebarSectionText.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/PointerCursor.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/sidebar/SidebarText.h"

namespace vorlix::ui {
namespace {

constexpr int header_padding_x = 12;
constexpr int header_padding_y = 4;
constexpr int header_spacing = 4;
constexpr int chevron_size = 9;
constexpr int header_symbol_size = 10;
constexpr int header_turn_ms = 120;

// Gives the header the role of a heading, where a plain accessible button would be announced as a
// button.
class SectionHeaderAccessible final : public QAccessibleWidget {
 public:
  explicit SectionHeaderAccessible(QWidget* header) : QAccessibleWidget(header, QAccessible::Heading) {}

  // The name is read from the widget at each request, so it follows the state; other kinds of text
  // keep the base class's answer.
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? widget()->accessibleName() : QAccessibleWidget::text(kind);
  }
};

// Null for any other object lets Qt go on to its other factories.
QAccessibleInterface* sectionHeaderAccessible(const QString&, QObject* object) {
  auto* const header = dynamic_cast<SidebarSectionHeader*>(object);
  return header != nullptr ? new SectionHeaderAccessible(header) : nullptr;
}

}  // namespace

// The title, count and symbol are fixed for the header's life; only the open state changes.
// `isExpanded` is kept by reference and must outlive the header.
SidebarSectionHeader::SidebarSectionHeader(std::string title, std::optional<std::int64_t> count,
                                           Published<bool>& isExpanded, std::optional<std::string> leadingSymbol,
                                           QWidget* parent)
    : QAbstractButton(parent),
      title_(std::move(title)),
      count_(sectionCountText(count)),
      leading_symbol_(std::move(leadingSymbol)),
      is_expanded_(isExpanded),
      turn_(new QVariantAnimation(this)) {
  // A local static is initialised once, so the first header installs the factory and later ones do
  // not add it again.
  [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(sectionHeaderAccessible), true);
  // A click on the header leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  new PointerCursorModifier(this);
  turn_->setDuration(header_turn_ms);
  turn_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
    chevron_angle_ = angle.toDouble();
    update();
  });
  connect(this, &QAbstractButton::clicked, this, [this] { is_expanded_.set(!is_expanded_.get()); });
  // Set before `observe`, which calls back at once with the current value: a header that starts
  // open is already at 90, so it gets its name without a turn.
  chevron_angle_ = is_expanded_.get() ? 90 : 0;
  state_ = is_expanded_.observe([this](bool expanded) { followState(expanded); });
}

void SidebarSectionHeader::followState(bool expanded) {
  setAccessibleName(QString::fromStdString(sectionHeaderAccessibilityLabel(title_, expanded)));
  const double target = expanded ? 90 : 0;
  // A turn still running would go on overwriting the angle chosen below.
  turn_->stop();
  const AccessibilitySettings* const settings = AccessibilitySettings::installed();
  // Without installed settings the chevron turns as usual. With reduced motion it jumps to the
  // target in one repaint.
  if (chevron_angle_ == target || (settings != nullptr && settings->reduceMotion().get())) {
    chevron_angle_ = target;
    update();
    return;
  }
  // Starts from the angle now shown, not from the far end: a section closed when its chevron has
  // reached 60 turns from 60 back to 0, with no jump.
  turn_->setStartValue(chevron_angle_);
  turn_->setEndValue(target);
  turn_->start();
}

// Without a symbol or count the width is 2 * 12 + 9 + 4 = 37 plus the title. A symbol adds 10 + 4,
// and a count adds 4 plus its own text.
QSize SidebarSectionHeader::sizeHint() const {
  const QFontMetrics title(sidebarFont({.points = 11, .semibold = true}));
  const int width = header_padding_x * 2 + chevron_size + header_spacing +
                    (leading_symbol_ ? header_symbol_size + header_spacing : 0) +
                    title.horizontalAdvance(QString::fromStdString(sectionHeaderTitle(title_))) +
                    (count_ ? header_spacing + QFontMetrics(sidebarFont({.points = 10, .monospaced = true}))
                                                   .horizontalAdvance(QString::fromStdString(*count_))
                            : 0);
  return {width, title.height() + header_padding_y * 2};
}

void SidebarSectionHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect content = rect().adjusted(header_padding_x, header_padding_y, -header_padding_x, -header_padding_y);
  int x = content.left();
  const int middle = content.center().y();

  // The chevron points right, and down once turned.
  painter.save();
  // Puts the origin at the chevron's centre, so that it turns in place; the points below are
  // relative to that centre.
  painter.translate(x + chevron_size / 2.0, middle + 0.5);
  painter.rotate(chevron_angle_);
  QPen pen(semanticColor(SemanticColor::tertiaryLabel, palette()), 1.6);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  QPainterPath chevron;
  chevron.moveTo(-1.75, -3.5);
  chevron.lineTo(1.75, 0);
  chevron.lineTo(-1.75, 3.5);
  painter.drawPath(chevron);
  // Drops the shift and the turn, so the rest is drawn in the widget's own coordinates.
  painter.restore();
  x += chevron_size + header_spacing;

  if (leading_symbol_) {
    const QRect symbol(x, middle - header_symbol_size / 2, header_symbol_size, header_symbol_size);
    symbolIcon(*leading_symbol_).paint(&painter, symbol);
    x += header_symbol_size + header_spacing;
  }

  // The drawn title goes through `sectionHeaderTitle`, as in `sizeHint`, while the accessible name
  // is made from the title as given.
  const QString title = QString::fromStdString(sectionHeaderTitle(title_));
  painter.setFont(sidebarFont({.points = 11, .semibold = true}));
  painter.setPen(semanticColor(SemanticColor::secondaryLabel, palette()));
  // Must follow `setFont`, because the count starts where this width ends.
  const int title_width = painter.fontMetrics().horizontalAdvance(title);
  painter.drawText(QRect(x, content.top(), title_width, content.height()), Qt::AlignVCenter, title);
  x += title_width + header_spacing;

  if (count_) {
    painter.setFont(sidebarFont({.points = 10, .monospaced = true}));
    painter.setPen(semanticColor(SemanticColor::tertiaryLabel, palette()));
    painter.drawText(QRect(x, content.top(), content.right() - x, content.height()), Qt::AlignVCenter,
                     QString::fromStdString(*count_));
  }
}

}  // namespace vorlix::ui
