/*
 * Builds the palette panel as two stacked pages, one for the query and one for an option's
 * argument, and ties both to a single model. Keys, edits, clicks and hovers are passed to the
 * model; its changed signal then calls refresh(), which copies the model's state back into the
 * widgets. refreshing_ is up during that copy, so that focus lost to a page switch is not taken
 * for the user leaving. Focus is given through a zero timer, both when the panel shows and when
 * the mode changes.
 */
#include "ui/terminal/palette/CommandPaletteView.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainterPath>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

#include "ui/kit/KitColors.h"
#include "ui/terminal/palette/CommandPaletteArgumentField.h"
#include "ui/terminal/palette/CommandPaletteFooter.h"
#include "ui/terminal/palette/CommandTable.h"

namespace vorlix::ui {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// The keys the query field turns into palette events; everything else is text.
std::optional<PaletteKeyboardEvent> queryEventOf(const QKeyEvent& key) {
  // Qt flags keypad Enter, and on macOS the arrow keys, with KeypadModifier. Left in, it would
  // make the exact comparisons below fail for those keys.
  const auto mods = key.modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier && key.key() == Qt::Key_Up) return PaletteKeyboardEvent::moveUp;
  if (mods == Qt::NoModifier && key.key() == Qt::Key_Down) return PaletteKeyboardEvent::moveDown;
  if (mods == Qt::ControlModifier && key.key() == Qt::Key_P) return PaletteKeyboardEvent::moveUp;
  if (mods == Qt::ControlModifier && key.key() == Qt::Key_N) return PaletteKeyboardEvent::moveDown;
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
    // The Alt test is exact: Alt+Return is the alternate, while Ctrl+Return and Alt+Shift+Return
    // both count as a plain submit.
    return mods == Qt::AltModifier ? PaletteKeyboardEvent::submitAlternate : PaletteKeyboardEvent::submit;
  }
  if (mods == Qt::NoModifier && key.key() == Qt::Key_Escape) return PaletteKeyboardEvent::exit;
  // No event means the key stays with the line edit, so Left and Right still move its caret.
  return std::nullopt;
}

// Mixes each channel by the upper colour's alpha: 0.2 under 0.8 at alpha 0.25 gives 0.2 * 0.75 +
// 0.8 * 0.25 = 0.35. The result is opaque, since setRgbF() without a fourth argument sets alpha to
// 1.
QColor blended(QColor under, const Rgba& over) {
  const double weight = over.alpha;
  under.setRgbF(static_cast<float>(under.redF() * (1 - weight) + over.red * weight),
                static_cast<float>(under.greenF() * (1 - weight) + over.green * weight),
                static_cast<float>(under.blueF() * (1 - weight) + over.blue * weight));
  return under;
}

// The colour is worked out once from the parent's palette, so the scheme must already have reached
// the parent, and a later scheme does not recolour the line.
QFrame* paletteDivider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, semanticColor(SemanticColor::secondaryFill, parent->palette()));
  line->setPalette(palette);
  return line;
}

}  // namespace

// Keeps a reference to the model, which must therefore outlive the view. The widgets hang below
// this view in the parent chain, so Qt deletes them with it.
CommandPaletteView::CommandPaletteView(CommandPaletteModel& model, QWidget* host) : QFrame(host), model_(model) {
  setMaximumWidth(maximumWidth);
  setFrameShape(QFrame::NoFrame);
  setObjectName(QString::fromLatin1(widgetName));
  // Goes before the children are made: the dividers, the empty label and the table's scroll bar
  // compute fixed colours from the palette while they are being built.
  applyScheme();
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(32);
  shadow->setOffset(0, 12);
  shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.33f));
  setGraphicsEffect(shadow);

  modes_ = new QStackedWidget(this);
  auto* listPage = new QWidget(modes_);
  auto* listLayout = new QVBoxLayout(listPage);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  query_ = new QLineEdit(listPage);
  query_->setPlaceholderText(QStringLiteral("Execute a command…"));
  query_->setFixedHeight(48);
  query_->setTextMargins(8, 0, 8, 0);
  QFont queryFont = query_->font();
  queryFont.setPixelSize(20);
  queryFont.setWeight(QFont::Light);
  query_->setFont(queryFont);
  query_->setFrame(false);
  query_->installEventFilter(this);
  table_ = new CommandTable(
      {.run = [this](const CommandOption& option, CommandModifier modifier) { model_.run(option, modifier); },
       .hover = [this](std::optional<UUID> id) { model_.setHoveredOptionID(id); }},
      listPage);
  empty_ = new QLabel(QStringLiteral("No matches"), listPage);
  empty_->setContentsMargins(12, 8, 12, 8);
  QPalette emptyPalette = empty_->palette();
  emptyPalette.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, emptyPalette));
  empty_->setPalette(emptyPalette);
  footer_ = new CommandPaletteFooter(cornerRadius, listPage);
  listLayout->addWidget(query_);
  listLayout->addWidget(paletteDivider(listPage));
  listLayout->addWidget(table_);
  listLayout->addWidget(empty_);
  listLayout->addWidget(footer_);

  auto* argumentPage = new QWidget(modes_);
  auto* argumentLayout = new QVBoxLayout(argumentPage);
  argumentLayout->setContentsMargins(0, 0, 0, 0);
  argumentLayout->setSpacing(0);
  argument_ = new CommandPaletteArgumentField(argumentPage);
  argument_->field()->installEventFilter(this);
  argumentLayout->addWidget(argument_);
  argumentLayout->addWidget(paletteDivider(argumentPage));
  // The order sets the page numbers refresh() relies on: 0 is the list, 1 the argument.
  modes_->addWidget(listPage);
  modes_->addWidget(argumentPage);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(modes_);

  // textEdited reports the user's typing but not setText(), so refresh() can write the model's
  // text into the field without sending it back here.
  connect(query_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.setRawQuery(text.toStdString()); });
  connect(argument_->field(), &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.setArgumentValue(text.toStdString()); });
  // Connected once all the widgets exist, because refresh() uses them. The direct call after it
  // draws the state the model already has, which no signal will announce.
  modelWatch_ = model_.changed.connect([this] { refresh(); });
  refresh();
}

QLineEdit* CommandPaletteView::argumentField() const { return argument_->field(); }

// No translucent material here: the host's background over the window's
// panel colour, and the text colours of the scheme its luminance picks. The
// children take the scheme from this palette.
void CommandPaletteView::applyScheme() {
  const bool light = model_.usesLightScheme();
  QPalette scheme = palette();
  const QColor text = light ? QColor(0x1d, 0x1d, 0x1f) : QColor(0xf2, 0xf2, 0xf2);
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    scheme.setColor(role, text);
  // Computed after the text roles, so that semanticColor() is given a palette that already holds
  // the scheme's text colours.
  scheme.setColor(QPalette::PlaceholderText, semanticColor(SemanticColor::tertiaryLabel, scheme));
  // The field and the list paint Base behind their text; transparent, it lets the panel from
  // paintEvent() show through.
  scheme.setColor(QPalette::Base, Qt::transparent);
  panel_ = blended(scheme.color(QPalette::Window), model_.backgroundColor());
  outline_ = semanticColor(SemanticColor::tertiaryLabel, scheme);
  outline_.setAlphaF(outline_.alphaF() * 0.75f);
  setPalette(scheme);
}

void CommandPaletteView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A one pixel pen straddles its path, so half a pixel of inset puts the outline on whole pixels:
  // at a width of 500 the path runs from 0.5 to 499.5 and the stroke from 0 to 500.
  const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(outline_, 1));
  painter.setBrush(panel_);
  painter.drawRoundedRect(bounds, cornerRadius, cornerRadius);
}

// Serves both line edits and tells them apart by the watched pointer. Returning true keeps a key
// from the field; what is not consumed goes on to the base class.
bool CommandPaletteView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == query_ && event->type() == QEvent::KeyPress) {
    if (const auto mapped = queryEventOf(*static_cast<QKeyEvent*>(event))) {
      model_.handleKeyboardEvent(*mapped);
      return true;
    }
  }
  // Focus leaving the query field closes the palette, except while refresh() is switching pages or
  // when the argument field is taking over. The event is not consumed, so the line edit still
  // handles its own loss of focus.
  if (watched == query_ && event->type() == QEvent::FocusOut && !refreshing_ && !model_.argumentMode()) {
    model_.handleKeyboardEvent(PaletteKeyboardEvent::exit);
  }
  if (watched == argument_->field() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Modifiers are not looked at here, unlike in the query field: Alt+Return submits the argument
    // just as Return does.
    if (key->key() == Qt::Key_Escape) {
      model_.cancelArgument();
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      model_.submitArgument();
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void CommandPaletteView::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // Focus on the next turn, once the host has finished placing the panel.
  focusLater();
}

// The field is chosen when the timer fires, not when it is set, so a mode change in between still
// focuses the right one. With this as context, the call is dropped if the view is deleted first.
void CommandPaletteView::focusLater() {
  QTimer::singleShot(0, this,
                     [this] { (model_.argumentMode() ? argument_->field() : query_)->setFocus(Qt::OtherFocusReason); });
}

void CommandPaletteView::refresh() {
  refreshing_ = true;
  const bool arguing = model_.argumentMode().has_value();
  // Read from the stack before it is switched, as this is the record of the mode shown so far.
  const bool wasArguing = modes_->currentIndex() == 1;
  modes_->setCurrentIndex(arguing ? 1 : 0);
  // The panel is as tall as the mode it shows, not the taller of the two.
  for (int page = 0; page < modes_->count(); ++page) {
    // A stacked layout takes the largest size hint of its pages, but counts an Ignored page as
    // zero.
    const auto policy = page == modes_->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    modes_->widget(page)->setSizePolicy(policy, policy);
  }
  if (arguing) {
    argument_->showArgument(model_.argumentMode()->option.title(), model_.argumentIcon(), model_.argumentPlaceholder(),
                            model_.argumentValue());
  } else {
    // Writing the same text again would throw the caret to the end, so typing in the middle of a
    // query must not cause a setText().
    if (query_->text() != qt(model_.rawQuery())) query_->setText(qt(model_.rawQuery()));
    std::vector<PaletteRowLook> rows = model_.rows();
    // Taken before the rows are moved away, after which the vector no longer tells.
    const bool empty = rows.empty();
    table_->showRows(std::move(rows), model_.selectedIndex());
    table_->setVisible(!empty);
    empty_->setVisible(empty);
    footer_->showLook(model_.footer());
  }
  // Focus moves on a change of mode, not on each refresh. A hidden view is left alone, since
  // showEvent() will ask for the focus.
  if (arguing != wasArguing && isVisible()) focusLater();
  refreshing_ = false;
}

}  // namespace vorlix::ui
