/*
 * Builds the shortcut cheatsheet: a translucent rounded card, centred in the view, that stacks a
 * header, a thin line and a scrolling two-column grid of section cards. The constructor builds
 * everything once from the sections; the helpers return widgets without a parent, which belong to
 * whatever layout or scroll area they are then put into. Labels and the line fix their colours
 * from the palette while being built, whereas the panels read it at each paint.
 */
#include "ui/app/KeybindingsOverlayView.h"

#include <algorithm>

#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace vorlix::ui {

namespace {

// The palette's text colour at an opacity, as the card's fills use it.
QColor textAt(const QWidget& widget, double opacity) {
  QColor colour = widget.palette().color(QPalette::WindowText);
  colour.setAlphaF(static_cast<float>(opacity));
  return colour;
}

// A widget that fills a rounded rectangle behind its children.
class RoundedPanel final : public QWidget {
 public:
  // Opacities run from 0 to 1. With window_fill the panel takes the palette's window colour,
  // otherwise a tint of the text colour, so 0.04 lays a faint shade that contrasts with light and
  // dark themes alike. A border opacity of 0 draws no outline.
  RoundedPanel(double radius, double fill_opacity, double border_opacity, bool window_fill)
      : radius_(radius), fill_(fill_opacity), border_(border_opacity), window_fill_(window_fill) {}

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the path, so half a pixel of inset keeps the outline inside the
    // widget: at a width of 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, radius_, radius_);
    QColor fill = window_fill_ ? palette().color(QPalette::Window) : textAt(*this, fill_);
    // textAt has already applied the opacity to the other fill; the window colour still needs it.
    if (window_fill_) fill.setAlphaF(static_cast<float>(fill_));
    painter.fillPath(shape, fill);
    if (border_ > 0) painter.strokePath(shape, QPen(textAt(*this, border_), 1));
  }

 private:
  double radius_;
  double fill_;
  double border_;
  bool window_fill_;
};

// The opacity becomes part of the label's own palette, so the text stays a normal label without a
// graphics effect.
QLabel* label(const QString& text, int pixel_size, QFont::Weight weight, double opacity) {
  auto* const made = new QLabel(text);
  QFont font = made->font();
  font.setPixelSize(pixel_size);
  font.setWeight(weight);
  made->setFont(font);
  QPalette palette = made->palette();
  palette.setColor(QPalette::WindowText, textAt(*made, opacity));
  made->setPalette(palette);
  return made;
}

QWidget* header() {
  auto* const row = new QWidget;
  auto* const layout = new QHBoxLayout(row);
  layout->setContentsMargins(14, 10, 14, 10);
  layout->setSpacing(6);
  layout->addWidget(label(QStringLiteral("\u2328"), 13, QFont::DemiBold, 0.6));
  layout->addWidget(label(QStringLiteral("Keyboard shortcuts"), 13, QFont::DemiBold, 1));
  // The hint gives way first over a narrow window.
  QLabel* const hint = label(QStringLiteral("Hold Alt to keep visible \u2014 release to dismiss"), 10, QFont::Normal, 0.45);
  // Ignored takes the hint's own width out of the row's needs; the stretch below then gives it
  // whatever the two labels leave.
  hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(hint, 1);
  return row;
}

QWidget* keysChip(const std::string& keys) {
  auto* const chip = new RoundedPanel(4, 0.08, 0, false);
  auto* const layout = new QHBoxLayout(chip);
  layout->setContentsMargins(6, 2, 6, 2);
  QLabel* const text = label(QString::fromStdString(keys), 11, QFont::Normal, 1);
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(11);
  // This replaces the whole font label() chose, which is why the pixel size is set again on the
  // fixed-width one.
  text->setFont(mono);
  layout->addWidget(text);
  return chip;
}

QWidget* sectionCard(const KeybindingsCheatsheet::Section& section) {
  auto* const card = new RoundedPanel(8, 0.04, 0, false);
  auto* const layout = new QVBoxLayout(card);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(6);
  QLabel* const title = label(QString::fromStdString(section.title).toUpper(), 10, QFont::Bold, 0.6);
  title->setContentsMargins(0, 0, 0, 2);
  layout->addWidget(title);
  for (const auto& entry : section.entries) {
    auto* const row = new QHBoxLayout;
    row->setSpacing(10);
    QWidget* const chip = keysChip(entry.keys);
    // Each row is a layout of its own, so the common minimum is what lines the descriptions up:
    // they start 120 pixels in, after the chip and the spacing. Keys wider than 110 push only
    // their own description along.
    chip->setMinimumWidth(110);
    row->addWidget(chip, 0, Qt::AlignLeft | Qt::AlignTop);
    QLabel* const description = label(QString::fromStdString(entry.description), 11, QFont::Normal, 1);
    description->setWordWrap(true);
    row->addWidget(description, 1);
    layout->addLayout(row);
  }
  return card;
}

// Sections fill the grid row by row in the order given: index 3 lands in row 1, column 1. Top
// alignment lets a short card keep its height beside a tall one.
QWidget* grid(const std::vector<KeybindingsCheatsheet::Section>& sections) {
  auto* const holder = new QWidget;
  auto* const layout = new QGridLayout(holder);
  layout->setContentsMargins(14, 14, 14, 14);
  layout->setSpacing(16);
  for (std::size_t index = 0; index < sections.size(); ++index) {
    layout->addWidget(sectionCard(sections[index]), static_cast<int>(index / 2), static_cast<int>(index % 2),
                      Qt::AlignTop);
  }
  // Equal stretch shares the spare width evenly between the columns.
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);
  return holder;
}

}  // namespace

KeybindingsOverlayView::KeybindingsOverlayView(const std::vector<KeybindingsCheatsheet::Section>& sections,
                                               QWidget* parent)
    : QWidget(parent), card_(new RoundedPanel(14, 0.85, 0.15, true)), scroll_(new QScrollArea) {
  auto* const outer = new QVBoxLayout(this);
  outer->setContentsMargins(outerMargin, outerMargin, outerMargin, outerMargin);
  outer->addStretch(1);
  outer->addWidget(card_);
  outer->addStretch(1);
  card_->setMaximumWidth(maximumCardWidth);
  // The window's width decides, not the contents': they wrap or clip.
  card_->setMinimumWidth(1);
  // The card takes the width offered up to its maximum but grows no taller than its contents, so
  // the stretches above and below share the spare height and centre it.
  card_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);

  auto* const shadow = new QGraphicsDropShadowEffect(card_);
  shadow->setColor(QColor(0, 0, 0, 64));
  shadow->setBlurRadius(36);
  shadow->setOffset(0, 6);
  // The card takes ownership of the effect, whose blur falls outside the card's edge, into the
  // outer margin.
  card_->setGraphicsEffect(shadow);

  auto* const stack = new QVBoxLayout(card_);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  stack->addWidget(header());
  auto* const divider = new QFrame;
  divider->setFixedHeight(1);
  // A frame without a shape draws nothing, so the line is the widget's own background, filled with
  // the Window colour set below.
  divider->setAutoFillBackground(true);
  QPalette line = divider->palette();
  line.setColor(QPalette::Window, textAt(*divider, 0.3 * 0.3));
  divider->setPalette(line);
  stack->addWidget(divider);

  scroll_->setFrameShape(QFrame::NoFrame);
  // The grid follows the viewport's width, so its columns narrow with the card and descriptions
  // wrap, which matters as there is no horizontal scroll bar.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  QWidget* const content = grid(sections);
  // The scroll area takes ownership of the grid and turns its background filling on, so turning it
  // off has to come after this call.
  scroll_->setWidget(content);
  // The scroll area fills what it holds by default; the card's own fill shows through.
  content->setAutoFillBackground(false);
  // As tall as the sections up to the limit; beyond it the grid scrolls.
  scroll_->setFixedHeight(std::min(content->sizeHint().height(), maximumGridHeight));
  // The height was fixed from the grid's preferred size; if a narrow card wraps the text into more
  // lines than that allows, the grid scrolls.
  stack->addWidget(scroll_);
}

}  // namespace vorlix::ui
