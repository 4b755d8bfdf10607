/*
 * Paints a palette row from its two ends towards the middle: the dot and icon push the left edge
 * in, the shortcut and badge push the right edge in, and title and subtitle are clipped to what
 * remains. The content comes from the look that lookAt_ returns for the row number, not from the
 * item model's roles. sizeHint() and paint() build on the same fonts, paddings and badge measure,
 * so a change to one needs the matching change in the other for the text to fit its row.
 */
#include "ui/terminal/palette/CommandRowDelegate.h"

#include <QtGui/QPainterPath>

#include "terminal/palette/HighlightRuns.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

constexpr int title_subtitle_spacing = 2;
constexpr int marker_spacing = 4;
constexpr int badge_padding_x = 7;
constexpr int badge_padding_y = 3;

// The length is passed along because a string_view need not end in a null character.
QString fromUtf8View(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Draws the runs from `left` on the baseline, the highlighted ones in bold
// accent; returns where the text ends.
int drawRuns(QPainter& painter, const std::vector<HighlightRun>& runs, QPoint at, const QFont& font,
             const QColor& colour, const QColor& accent) {
  QFont bold = font;
  bold.setWeight(QFont::Bold);
  int x = at.x();
  for (const HighlightRun& run : runs) {
    const QFont& used = run.highlighted ? bold : font;
    const QString text = fromUtf8View(run.text);
    painter.setFont(used);
    painter.setPen(run.highlighted ? accent : colour);
    painter.drawText(QPoint(x, at.y()), text);
    // Measured in the font just used, as bold text is wider: starting at 10, runs 20 and 30 wide
    // end at 60. The marker after the title is placed from this sum.
    x += QFontMetrics(used).horizontalAdvance(text);
  }
  return x;
}

// Text 30 wide and 12 high gives a capsule of 30 + 14 = 44 by 12 + 6 = 18.
QSize badgeSize(const QString& badge, const QFont& font) {
  const QFontMetrics metrics(font);
  return {metrics.horizontalAdvance(badge) + 2 * badge_padding_x, metrics.height() + 2 * badge_padding_y};
}

// The shortcut's parts as a desktop writes them: "Ctrl+Alt+Up".
QString shortcutText(const std::vector<std::string>& symbols) {
  QStringList parts;
  for (const std::string& symbol : symbols) parts.push_back(fromUtf8View(symbol));
  return parts.join(u'+');
}

}  // namespace

// lookAt may return null for a row it does not know, and both callers check for that. The pointer
// is fetched afresh on each call and not kept.
CommandRowDelegate::CommandRowDelegate(LookAt lookAt, QObject* parent)
    : QStyledItemDelegate(parent), lookAt_(std::move(lookAt)) {}

QFont CommandRowDelegate::titleFont(const QFont& base, bool emphasised) {
  QFont font = base;
  font.setWeight(emphasised ? QFont::Medium : QFont::Normal);
  return font;
}

// A pixel size replaces whatever size the list's font had, so captions stay at 11 pixels when that
// font grows.
QFont CommandRowDelegate::captionFont(const QFont& base) {
  QFont font = base;
  font.setPixelSize(11);
  return font;
}

QFont CommandRowDelegate::badgeFont(const QFont& base) {
  QFont font = base;
  font.setPixelSize(10);
  font.setWeight(QFont::Medium);
  return font;
}

// With a title 17 high and a subtitle 13 high, the text takes 17 + 2 + 13 = 32, more than the 16
// of the icon, and the row becomes 32 + 16 + 4 = 52. A row without a look is measured as a plain
// title.
QSize CommandRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const PaletteRowLook* look = lookAt_(index.row());
  int text = QFontMetrics(titleFont(option.font, look && look->option.emphasis())).height();
  if (look && look->option.subtitle()) text += title_subtitle_spacing + QFontMetrics(captionFont(option.font)).height();
  // Only the height of this sample badge counts. It is included for each row, so a badge does not
  // make its row taller than the others.
  const int tallest = std::max({text, iconSide, badgeSize(QStringLiteral("X"), badgeFont(option.font)).height()});
  return {option.rect.width(), tallest + 2 * padding + 2 * verticalGap};
}

void CommandRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const PaletteRowLook* look = lookAt_(index.row());
  if (look == nullptr) return;
  const CommandOption& shown = look->option;
  const QPalette& palette = option.palette;
  const QColor label = semanticColor(SemanticColor::label, palette);
  const QColor secondary = semanticColor(SemanticColor::secondaryLabel, palette);
  const QColor tertiary = semanticColor(SemanticColor::tertiaryLabel, palette);
  const QColor accent = semanticColor(SemanticColor::accent, palette);

  // Paired with the restore() at the end; without it the clip, pen and font set here would carry
  // over into the next row.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // The gap stays unpainted inside the row's own rectangle, so two neighbours are 4 pixels apart.
  const QRect row = option.rect.adjusted(0, verticalGap, 0, -verticalGap);
  const QRectF bounds = row;
  QPainterPath shape;
  shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
  painter->setClipPath(shape);
  // The selection shows over the hover, and the emphasis border only off
  // the selection: the look says which.
  if (look->selected) {
    painter->fillPath(shape, withAlpha(accent, 0.2));
  } else if (look->hovered) {
    painter->fillPath(shape, withOpacity(secondary, 0.2));
  }
  if (look->emphasisedBorder) {
    painter->setPen(QPen(withAlpha(accent, 0.3), 1.5));
    painter->setBrush(Qt::NoBrush);
    // Inset by half the 1.5 pen width, so the whole stroke lies inside the clip; on the edge
    // itself its outer half would be cut away.
    painter->drawRoundedRect(bounds.adjusted(0.75, 0.75, -0.75, -0.75), cornerRadius, cornerRadius);
  }

  const QRect content = row.adjusted(padding, padding, -padding, -padding);
  const int middle = content.center().y();
  int left = content.left();
  if (const auto& colour = shown.leadingColor()) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgbF(static_cast<float>(colour->red), static_cast<float>(colour->green),
                                       static_cast<float>(colour->blue), static_cast<float>(colour->alpha)));
    painter->drawEllipse(QRectF(left, middle - dotSide / 2.0, dotSide, dotSide));
    // The left edge moves past what was drawn: from 10, a dot of 8 and a space of 8 bring it to
    // 26. Rows without a dot start their icon or text further left.
    left += dotSide + spacing;
  }
  if (const auto& icon = shown.leadingIcon()) {
    // The device's pixel ratio is passed so the symbol can match a dense screen, while its place
    // in the row stays 16 units square.
    const QPixmap pixmap =
        tintedSymbol(*icon, shown.emphasis() ? accent : secondary, iconSide, painter->device()->devicePixelRatioF());
    if (!pixmap.isNull()) painter->drawPixmap(QRect(left, middle - iconSide / 2, iconSide, iconSide), pixmap);
    // Moves on even when the symbol gave no pixmap, so the title lines up with those of other rows
    // with icons.
    left += iconSide + spacing;
  }

  // QRect::right() is the last column inside, so one more gives the outer edge: left 10 and width
  // 100 give 109, and the edge is 110. A shortcut 40 wide then starts at 70, and the next item
  // must end at 62.
  int right = content.right() + 1;
  if (const auto& symbols = shown.symbols()) {
    const QString text = shortcutText(*symbols);
    right -= QFontMetrics(option.font).horizontalAdvance(text);
    painter->setFont(option.font);
    painter->setPen(secondary);
    painter->drawText(QRect(right, content.top(), content.right() + 1 - right, content.height()),
                      Qt::AlignRight | Qt::AlignVCenter, text);
    right -= spacing;
  }
  if (look->badgeShown) {
    const QFont font = badgeFont(option.font);
    // Dereferenced without a check, so a look may set badgeShown only for an option that has a
    // badge.
    const QString badge = fromUtf8View(*shown.badge());
    const QSize size = badgeSize(badge, font);
    const QRectF capsule(right - size.width(), middle - size.height() / 2.0, size.width(), size.height());
    painter->setPen(Qt::NoPen);
    painter->setBrush(withAlpha(accent, 0.15));
    // A radius of half the height turns the ends into half circles.
    painter->drawRoundedRect(capsule, size.height() / 2.0, size.height() / 2.0);
    painter->setFont(font);
    painter->setPen(accent);
    painter->drawText(capsule, Qt::AlignCenter, badge);
    right -= size.width() + spacing;
  }

  // The text column, clipped where the badge and the symbols begin.
  const QFont title = titleFont(option.font, shown.emphasis());
  const QFont caption = captionFont(option.font);
  const QFontMetrics titleMetrics(title);
  const QFontMetrics captionMetrics(caption);
  // Title and subtitle are centred as one block: 32 high around a middle of 26, it starts at 10.
  const int textHeight =
      titleMetrics.height() + (shown.subtitle() ? title_subtitle_spacing + captionMetrics.height() : 0);
  const int top = middle - textHeight / 2;
  // Intersecting keeps the row's rounded clip in force. In a narrow row left can pass right; the
  // width is then held at 0 and no text shows. Long titles are cut here, not shortened with dots.
  painter->setClipRect(QRect(left, row.top(), std::max(0, right - left), row.height()), Qt::IntersectClip);
  const int titleEnd = drawRuns(*painter, highlightRuns(shown.title(), look->titleHighlights),
                                QPoint(left, top + titleMetrics.ascent()), title, label, accent);
  if (look->argumentMarker) {
    painter->setFont(title);
    painter->setPen(tertiary);
    painter->drawText(QPoint(titleEnd + marker_spacing, top + titleMetrics.ascent()), QStringLiteral("…"));
  }
  if (const auto& subtitle = shown.subtitle()) {
    // drawText() at a point expects the baseline, not the top: with the block at 10, a title
    // height of 17, the gap of 2 and a caption ascent of 10, it is 39.
    const int baseline = top + titleMetrics.height() + title_subtitle_spacing + captionMetrics.ascent();
    drawRuns(*painter, highlightRuns(*subtitle, look->subtitleHighlights), QPoint(left, baseline), caption, secondary,
             accent);
  }
  painter->restore();
}

}  // namespace vorlix::ui
