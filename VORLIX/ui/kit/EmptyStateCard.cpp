/*
 * Builds the whole card once, in the constructor: a heading row, a wrapped body and, if either
 * title is given, a button row. The widgets are made without a parent and become the card's
 * children when their layout joins its stack. Text colours are taken from the palette at that
 * moment.
 */
#include "ui/kit/EmptyStateCard.h"

#include <utility>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {

namespace {

QLabel* cardText(const std::string& text, int pixels, QFont::Weight weight, SemanticColor colour) {
  auto* const label = new QLabel(QString::fromStdString(text));
  QFont font = label->font();
  font.setPixelSize(pixels);
  font.setWeight(weight);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, semanticColor(colour, palette));
  label->setPalette(palette);
  label->setAccessibleName(QString());
  return label;
}

// A small button, or none unless both its title and its action are given.
QPushButton* cardButton(const std::optional<std::string>& title, std::function<void()> action, bool prominent) {
  if (!title || !action) return nullptr;
  auto* const button = new QPushButton(QString::fromStdString(*title));
  button->setDefault(prominent);
  QFont font = button->font();
  font.setPixelSize(11);
  button->setFont(font);
  // The connection holds the action and ends with the button, so whatever the action captures must
  // live as long as the button can be clicked.
  QObject::connect(button, &QPushButton::clicked, button, std::move(action));
  return button;
}

}  // namespace

EmptyStateCard::EmptyStateCard(OnboardingEmptyState state, QWidget* parent) : QWidget(parent) {
  auto* const stack = new QVBoxLayout(this);
  stack->setSpacing(8);
  stack->setContentsMargins(2, 6, 2, 6);

  auto* const heading = new QHBoxLayout;
  heading->setSpacing(8);
  auto* const symbol = new QLabel;
  const QIcon icon = symbolIcon(state.symbolName);
  // Without an icon the label stays in the heading, empty.
  if (!icon.isNull()) symbol->setPixmap(icon.pixmap(14));
  heading->addWidget(symbol, 0, Qt::AlignBaseline);
  heading->addWidget(cardText(state.title, 12, QFont::Medium, SemanticColor::label), 1, Qt::AlignBaseline);
  stack->addLayout(heading);

  QLabel* const body = cardText(state.bodyText, 11, QFont::Normal, SemanticColor::secondaryLabel);
  body->setWordWrap(true);
  stack->addWidget(body);

  // The titles alone decide the row: with a title but no action it exists and holds only the
  // stretch.
  if (state.primaryActionTitle || state.secondaryActionTitle) {
    button_row_ = new QHBoxLayout;
    button_row_->setSpacing(8);
    button_row_->setContentsMargins(0, 2, 0, 0);
    // `state` is the constructor's own copy, so its actions can be moved out; the texts stay whole
    // for the accessible name below.
    primary_ = cardButton(state.primaryActionTitle, std::move(state.primaryAction), true);
    secondary_ = cardButton(state.secondaryActionTitle, std::move(state.secondaryAction), false);
    for (QPushButton* const button : {primary_, secondary_}) {
      if (button != nullptr) button_row_->addWidget(button);
    }
    // Takes the spare width, so the buttons keep to the leading edge.
    button_row_->addStretch(1);
    stack->addLayout(button_row_);
  }

  setAccessibleName(QString::fromStdString(state.title + ", " + state.bodyText));
  setFocusPolicy(Qt::NoFocus);
}

}  // namespace vorlix::ui
