#include "ui/terminal/palette/CommandPaletteView.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGraphicsDropShadowEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace vorlix::ui {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// The keys the query field turns into palette events; everything else is text.
std::optional<PaletteKeyboardEvent> queryEventOf(const QKeyEvent& key) {
  const auto mods = key.modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier && key.key() == Qt::Key_Up) return PaletteKeyboardEvent::moveUp;
  if (mods == Qt::NoModifier && key.key() == Qt::Key_Down) return PaletteKeyboardEvent::moveDown;
  if (mods == Qt::ControlModifier && key.key() == Qt::Key_P) return PaletteKeyboardEvent::moveUp;
  if (mods == Qt::ControlModifier && key.key() == Qt::Key_N) return PaletteKeyboardEvent::moveDown;
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
    return mods == Qt::AltModifier ? PaletteKeyboardEvent::submitAlternate : PaletteKeyboardEvent::submit;
  }
  if (mods == Qt::NoModifier && key.key() == Qt::Key_Escape) return PaletteKeyboardEvent::exit;
  return std::nullopt;
}

}  // namespace

CommandPaletteView::CommandPaletteView(CommandPaletteModel& model, QWidget* host) : QFrame(host), model_(model) {
  setMaximumWidth(maximumWidth);
  setFrameShape(QFrame::NoFrame);
  setObjectName(QStringLiteral("commandPalette"));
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
  QFont queryFont = query_->font();
  queryFont.setPixelSize(20);
  queryFont.setWeight(QFont::Light);
  query_->setFont(queryFont);
  query_->setFrame(false);
  query_->installEventFilter(this);
  table_ = new QListWidget(listPage);
  table_->setMaximumHeight(maximumListHeight);
  table_->setFocusPolicy(Qt::NoFocus);
  empty_ = new QLabel(QStringLiteral("No matches"), listPage);
  auto* footer = new QWidget(listPage);
  auto* footerLayout = new QHBoxLayout(footer);
  footerLayout->setContentsMargins(12, 6, 12, 6);
  footerLayout->setSpacing(10);
  primary_ = new QLabel(footer);
  alternate_ = new QLabel(footer);
  recent_ = new QLabel(QStringLiteral("recent"), footer);
  footerLayout->addWidget(primary_);
  footerLayout->addWidget(alternate_);
  footerLayout->addStretch();
  footerLayout->addWidget(recent_);
  listLayout->addWidget(query_);
  listLayout->addWidget(table_);
  listLayout->addWidget(empty_);
  listLayout->addWidget(footer);

  auto* argumentPage = new QWidget(modes_);
  auto* argumentLayout = new QVBoxLayout(argumentPage);
  argumentLayout->setContentsMargins(12, 12, 12, 12);
  argumentLayout->setSpacing(6);
  auto* header = new QHBoxLayout();
  argumentTitle_ = new QLabel(argumentPage);
  header->addWidget(argumentTitle_);
  header->addStretch();
  header->addWidget(new QLabel(QStringLiteral("esc to cancel"), argumentPage));
  argument_ = new QLineEdit(argumentPage);
  argument_->setFrame(false);
  argument_->installEventFilter(this);
  argumentLayout->addLayout(header);
  argumentLayout->addWidget(argument_);
  modes_->addWidget(listPage);
  modes_->addWidget(argumentPage);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(modes_);

  connect(query_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.setRawQuery(text.toStdString()); });
  connect(argument_, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.setArgumentValue(text.toStdString()); });
  connect(table_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const auto shown = model_.list();
    const int row = table_->row(item);
    if (row >= 0 && static_cast<std::size_t>(row) < shown.size()) model_.run(shown[row], CommandModifier::primary);
  });
  table_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(table_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const auto rows = model_.rows();
    const int row = table_->row(table_->itemAt(at));
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || !rows[row].contextMenuItem) return;
    QMenu menu(table_);
    const CommandOption option = rows[row].option;
    menu.addAction(qt(*rows[row].contextMenuItem), this,
                   [this, option] { model_.run(option, CommandModifier::alternate); });
    menu.exec(table_->viewport()->mapToGlobal(at));
  });
  modelWatch_ = model_.changed.connect([this] { refresh(); });
  refresh();
}

void CommandPaletteView::applyScheme() {
  // No translucent material here: the host's background over the window's
  // panel colour, with the text colours of the matching scheme.
  const Rgba& tint = model_.backgroundColor();
  const bool light = model_.usesLightScheme();
  const QColor text = light ? QColor(0x1d, 0x1d, 0x1f) : QColor(0xf2, 0xf2, 0xf2);
  const QColor outline = light ? QColor(0, 0, 0, 0x40) : QColor(0xff, 0xff, 0xff, 0x40);
  QColor panel = palette().color(QPalette::Window);
  const double weight = tint.alpha;
  panel.setRgbF(static_cast<float>(panel.redF() * (1 - weight) + tint.red * weight),
                static_cast<float>(panel.greenF() * (1 - weight) + tint.green * weight),
                static_cast<float>(panel.blueF() * (1 - weight) + tint.blue * weight));
  setStyleSheet(
      QStringLiteral("#commandPalette { background: %1; border: 1px solid %2; border-radius: 10px; }"
                     "#commandPalette QLabel, #commandPalette QLineEdit { color: %3; background: transparent; }")
          .arg(panel.name(), outline.name(QColor::HexArgb), text.name()));
}

bool CommandPaletteView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == query_ && event->type() == QEvent::KeyPress) {
    if (const auto mapped = queryEventOf(*static_cast<QKeyEvent*>(event))) {
      model_.handleKeyboardEvent(*mapped);
      return true;
    }
  }
  if (watched == query_ && event->type() == QEvent::FocusOut && !refreshing_ && !model_.argumentMode()) {
    model_.handleKeyboardEvent(PaletteKeyboardEvent::exit);
  }
  if (watched == argument_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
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
  QTimer::singleShot(0, this, [this] { (model_.argumentMode() ? argument_ : query_)->setFocus(Qt::OtherFocusReason); });
}

void CommandPaletteView::refresh() {
  refreshing_ = true;
  const bool arguing = model_.argumentMode().has_value();
  const bool wasArguing = modes_->currentIndex() == 1;
  modes_->setCurrentIndex(arguing ? 1 : 0);
  if (query_->text() != qt(model_.rawQuery())) query_->setText(qt(model_.rawQuery()));
  const auto rows = model_.rows();
  table_->clear();
  for (const PaletteRowLook& row : rows) {
    auto* item = new QListWidgetItem(qt(row.option.title() + (row.argumentMarker ? " …" : "")), table_);
    item->setToolTip(qt(row.toolTip));
    if (row.selected) table_->setCurrentItem(item);
  }
  table_->setVisible(!rows.empty());
  empty_->setVisible(rows.empty());
  if (const auto index = model_.selectedIndex(); index && *index < rows.size())
    table_->scrollToItem(table_->item(*index));
  const PaletteFooterLook footer = model_.footer();
  primary_->setText(QStringLiteral("↩ ") + qt(footer.primaryLabel));
  alternate_->setVisible(footer.alternateHint.has_value());
  alternate_->setText(QStringLiteral("Alt+↩ ") + qt(footer.alternateHint.value_or("")));
  recent_->setVisible(footer.showsRecent);
  if (arguing) {
    argumentTitle_->setText(qt(model_.argumentMode()->option.title()));
    argument_->setPlaceholderText(qt(model_.argumentPlaceholder()));
    if (argument_->text() != qt(model_.argumentValue())) argument_->setText(qt(model_.argumentValue()));
  }
  if (arguing != wasArguing && isVisible()) {
    QTimer::singleShot(0, this,
                       [this] { (model_.argumentMode() ? argument_ : query_)->setFocus(Qt::OtherFocusReason); });
  }
  refreshing_ = false;
}

}  // namespace vorlix::ui
