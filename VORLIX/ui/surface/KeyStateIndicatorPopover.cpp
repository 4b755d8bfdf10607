/*
 * Builds the small tooltip window that explains an active key table, a pending key sequence, or
 * both. The constructor's two flags choose the sections, and one helper makes each section from a
 * constant record of symbol, title and text. The body labels share an object name, which is how
 * explanations() reads their texts back.
 */
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/surface/KeyStateIndicator.h"

namespace vorlix::ui {
namespace {

constexpr int explanation_width = 400;

struct Explanation {
  const char* symbol;
  const char* title;
  const char* text;
};

constexpr Explanation key_table{"keyboard.badge.ellipsis", "Key Table",
                                "A key table is a named set of keybindings, activated by some other key. Keys are "
                                "interpreted using this table until it is deactivated."};
constexpr Explanation key_sequence{"character.cursor.ibeam", "Key Sequence",
                                   "A key sequence is a series of key presses that trigger an action. A pending key "
                                   "sequence is currently active."};

// The layout and its labels have no parent yet. addLayout() in the constructor hands them to the
// popover, so a result that is never added to a widget's layout would leak.
QLayout* explanationRows(const Explanation& explanation, const QPalette& palette) {
  auto* const heading = new QHBoxLayout;
  auto* const icon = new QLabel;
  icon->setPixmap(symbolIcon(explanation.symbol).pixmap(16, 16));
  auto* const title = new QLabel(QString::fromUtf8(explanation.title));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  heading->addWidget(icon);
  heading->addWidget(title);
  heading->addStretch();
  auto* const text = new QLabel(QString::fromUtf8(explanation.text));
  // explanations() searches by this name; the icon and title labels go unnamed and so stay out of
  // its list.
  text->setObjectName(QStringLiteral("explanation"));
  text->setWordWrap(true);
  // A copy, so that only this label's text colour changes.
  QPalette secondary = palette;
  secondary.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, palette));
  text->setPalette(secondary);
  auto* const rows = new QVBoxLayout;
  rows->setSpacing(4);
  rows->addLayout(heading);
  rows->addWidget(text);
  return rows;
}

}  // namespace

// Shown without taking the focus or grabbing the pointer, so that the
// capsule's next click reaches it and closes the explanation again.
KeyStatePopover::KeyStatePopover(bool tables, bool sequence) : QWidget(nullptr, Qt::ToolTip) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* const column = new QVBoxLayout(this);
  column->setSpacing(8);
  if (tables) column->addLayout(explanationRows(key_table, palette()));
  // The line separates two sections, so one section alone gets none.
  if (tables && sequence) {
    auto* const divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
  }
  if (sequence) column->addLayout(explanationRows(key_sequence, palette()));
  setMaximumWidth(explanation_width);
  column->setSizeConstraint(QLayout::SetMinAndMaxSize);
}

QStringList KeyStatePopover::explanations() const {
  QStringList texts;
  // With both sections shown, the key table's text comes first, in the order in which the
  // constructor added them.
  for (const QLabel* label : findChildren<QLabel*>(QStringLiteral("explanation"))) texts << label->text();
  return texts;
}

}  // namespace vorlix::ui
