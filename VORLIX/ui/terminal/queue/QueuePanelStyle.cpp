/*
 * Makes the fonts, labels, badges and buttons that share one look. A style is looked up in a
 * single table of size, weight and family, so changing a row there changes each widget made with
 * that style afterwards. Semantic colours are resolved against a palette, and symbols are tinted
 * into pixmaps when the widget is made. The widgets are returned without a parent, so the caller
 * has to place them in one.
 */
#include "ui/terminal/queue/QueuePanelStyle.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <algorithm>
#include <cmath>

#include "ui/kit/SemanticLabel.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

struct TextStyle {
  QueueTextStyle style;
  double points;
  QFont::Weight weight;
  bool monospaced;
};

// Each style needs a row here: queueFont() falls back to the default font for one that has none.
constexpr TextStyle textStyles[] = {
    {QueueTextStyle::headline, 13, QFont::DemiBold, false},  {QueueTextStyle::subheadline, 11, QFont::Normal, false},
    {QueueTextStyle::body, 13, QFont::Normal, false},        {QueueTextStyle::bodyMono, 12, QFont::Normal, true},
    {QueueTextStyle::caption, 10, QFont::Normal, false},     {QueueTextStyle::captionMono, 10, QFont::Normal, true},
    {QueueTextStyle::caption2MonoBold, 9.5, QFont::Bold, true}, {QueueTextStyle::badge, 9, QFont::Medium, false},
    {QueueTextStyle::tiny, 8, QFont::DemiBold, false},
};

// Red, green and blue are written as 0 to 255, alpha as a fraction from 0 to 1.
QString rgba(const QColor& colour) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alphaF());
}

}  // namespace

QString queueText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QFont queueFont(QueueTextStyle style) {
  for (const TextStyle& known : textStyles) {
    if (known.style != style) continue;
    QFont font = known.monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    // Logical pixels, as the sidebars' texts: typographic points would set
    // the panel a third larger on a 96-dpi screen and cut its texts.
    font.setPixelSize(std::max(1, int(std::lround(known.points))));
    font.setWeight(known.weight);
    return font;
  }
  return QFont();
}

QLabel* queueLabel(const QString& text, QueueTextStyle style, SemanticColor colour) {
  auto* const label = new SemanticLabel(text, colour);
  // Without this QLabel guesses the format, and text that looks like markup would be rendered as
  // rich text.
  label->setTextFormat(Qt::PlainText);
  label->setFont(queueFont(style));
  return label;
}

QToolButton* queueBadge(std::string_view symbol, const QString& title, const QColor& colour) {
  auto* const badge = new QToolButton;
  badge->setAutoRaise(true);
  badge->setFocusPolicy(Qt::NoFocus);
  // Mouse events pass to the widget beneath, so a click on a badge counts as a click on what
  // carries it.
  badge->setAttribute(Qt::WA_TransparentForMouseEvents);
  badge->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  badge->setFont(queueFont(QueueTextStyle::badge));
  badge->setText(title);
  badge->setIconSize(QSize(10, 10));
  badge->setIcon(QIcon(tintedSymbol(symbol, colour, 10, badge->devicePixelRatioF())));
  QPalette palette = badge->palette();
  palette.setColor(QPalette::ButtonText, colour);
  badge->setPalette(palette);
  return badge;
}

QToolButton* queueIconButton(std::string_view symbol, SemanticColor colour, int side) {
  auto* const button = new QToolButton;
  button->setAutoRaise(true);
  button->setIconSize(QSize(side, side));
  // The colour and pixel ratio are those at creation; a later palette change does not retint the
  // icon.
  button->setIcon(QIcon(tintedSymbol(symbol, semanticColor(colour, button->palette()), side, button->devicePixelRatioF())));
  return button;
}

QString paneChipStyle(const QPalette& palette) {
  const QColor accent = semanticColor(SemanticColor::accent, palette);
  // The second rule hides the arrow a tool button draws when it has a menu, and gives it no width.
  return QStringLiteral("QToolButton { color: %1; background: %2; border: none; border-radius: 4px; padding: 2px 5px; }"
                        "QToolButton::menu-indicator { image: none; width: 0; }")
      .arg(rgba(accent), rgba(withAlpha(accent, 0.12)));
}

}  // namespace vorlix::ui
