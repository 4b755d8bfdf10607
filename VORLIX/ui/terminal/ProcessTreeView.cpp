/*
 * Builds the process popover once and then keeps it in step with its model. Showing it, or
 * pressing refresh, asks the model for a listing; the model's two observed values, the nodes and
 * the loading flag, drive what is seen. New nodes rebuild the rows, and a change of either value
 * chooses again between spinner, rows and idle text. A kill button only hands its pid to the
 * model, so a row goes when a later listing no longer has it.
 */
#include "ui/terminal/ProcessTreeView.h"

#include <QtGui/QFontDatabase>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

enum class Tone { primary, secondary, tertiary };

// Secondary and tertiary text: the window's text colour, fainter.
void setTone(QLabel* label, Tone tone) {
  // Primary text keeps its inherited palette untouched.
  if (tone == Tone::primary) return;
  QPalette palette = label->palette();
  // Starting from the palette's own colour keeps the fainter text readable in light and dark
  // themes.
  QColor color = palette.color(QPalette::WindowText);
  color.setAlphaF(tone == Tone::secondary ? 0.6f : 0.35f);
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

// A label of the monospaced system font.
QLabel* monospaced(const QString& content, int points, QFont::Weight weight, Tone tone, const char* name) {
  auto* const label = new QLabel(content);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(points);
  font.setWeight(weight);
  label->setFont(font);
  setTone(label, tone);
  return label;
}

QToolButton* symbolButton(const char* symbol, const QString& help, const char* name) {
  auto* const button = new QToolButton;
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoRaise(true);
  button->setIcon(symbolIcon(symbol));
  // Shown where the theme has no icon.
  button->setText(help);
  button->setToolTip(help);
  return button;
}

}  // namespace

// As a Qt::Popup window it closes when the user clicks outside it.
ProcessTreeView::ProcessTreeView(std::shared_ptr<ProcessTreeViewModel> model, QWidget* parent)
    : QWidget(parent, Qt::Popup), model_(std::move(model)) {
  setFixedWidth(popoverWidth);
  auto* const outer = new QVBoxLayout(this);
  outer->setSpacing(6);
  outer->setContentsMargins(12, 12, 12, 12);

  auto* const header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 2);
  auto* const title = new QLabel(QStringLiteral("Process Tree"));
  title->setObjectName(QStringLiteral("title"));
  QFont title_font = title->font();
  title_font.setPointSize(12);
  title_font.setWeight(QFont::DemiBold);
  title->setFont(title_font);
  header->addWidget(title);
  header->addStretch();
  QToolButton* const refresh = symbolButton("arrow.clockwise", QStringLiteral("Refresh"), "refresh");
  QFont small = refresh->font();
  small.setPointSize(11);
  refresh->setFont(small);
  connect(refresh, &QToolButton::clicked, this, [this] { model_->refresh(); });
  header->addWidget(refresh);
  outer->addLayout(header);

  spinner_ = new QProgressBar;
  spinner_->setObjectName(QStringLiteral("spinner"));
  // An empty range makes Qt show a busy bar, as the length of a listing is not known.
  spinner_->setRange(0, 0);
  spinner_->setTextVisible(false);
  spinner_->setMaximumHeight(8);
  outer->addWidget(spinner_);

  rows_area_ = new QScrollArea;
  rows_area_->setObjectName(QStringLiteral("rows"));
  rows_area_->setFrameShape(QFrame::NoFrame);
  // The rows take the width of the area, which is why no horizontal bar is needed; beyond the
  // maximum height they scroll vertically.
  rows_area_->setWidgetResizable(true);
  rows_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rows_area_->setMaximumHeight(rowsMaximumHeight);
  auto* const rows_widget = new QWidget;
  rows_ = new QVBoxLayout(rows_widget);
  rows_->setSpacing(4);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_area_->setWidget(rows_widget);
  outer->addWidget(rows_area_);

  idle_ = new QLabel(QStringLiteral("Idle \u2014 no child processes"));
  idle_->setObjectName(QStringLiteral("idle"));
  QFont idle_font = idle_->font();
  idle_font.setPointSize(12);
  idle_->setFont(idle_font);
  setTone(idle_, Tone::secondary);
  outer->addWidget(idle_);

  // Observed last, because the callbacks use the spinner, the rows area and the idle label, which
  // must exist by then. The rows are replaced before showContent(), so that the popover is sized
  // for the new ones.
  nodes_observer_ = model_->nodes.observe([this](const auto& nodes) {
    showRows(nodes);
    showContent();
  });
  loading_observer_ = model_->loading.observe([this](bool) { showContent(); });
}

// Each showing lists again, so a popover opened a second time does not keep to old rows.
void ProcessTreeView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  model_->refresh();
}

// Loading wins over the rest: while it is on, only the spinner shows, even if rows from an earlier
// listing exist. Afterwards the rows show if there are nodes, else the idle text.
void ProcessTreeView::showContent() {
  const bool loading = model_->loading.get();
  const bool listed = !model_->nodes.get().empty();
  spinner_->setVisible(loading);
  rows_area_->setVisible(!loading && listed);
  idle_->setVisible(!loading && !listed);
  // The three contents differ in height, so the window is fitted again after each switch.
  adjustSize();
}

void ProcessTreeView::showRows(const std::vector<ProcessTreeViewModel::Node>& nodes) {
  // takeAt() gives up the layout item but not the widget, which still belongs to its parent, so
  // both are deleted. It returns null once the layout is empty, which ends the loop.
  while (QLayoutItem* const item = rows_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const ProcessTreeViewModel::Node& node : nodes) rows_->addWidget(makeRow(node));
}

QWidget* ProcessTreeView::makeRow(const ProcessTreeViewModel::Node& node) {
  auto* const row = new QWidget;
  row->setObjectName(QStringLiteral("row"));
  auto* const parts = new QHBoxLayout(row);
  parts->setSpacing(8);
  parts->setContentsMargins(0, 2, 0, 2);
  auto* const names = new QHBoxLayout;
  names->setSpacing(4);
  // The root, at depth 0, gets no indent label at all, not an empty one.
  if (node.depth >= 1) {
    names->addWidget(monospaced(text(ProcessTreeViewModel::indent(node.depth)), 11, QFont::Normal, Tone::tertiary,
                                "indent"));
  }
  names->addWidget(monospaced(text(node.command), 12, QFont::Medium, Tone::primary, "command"));
  names->addWidget(monospaced(QString::number(node.id), 11, QFont::Normal, Tone::secondary, "pid"));
  parts->addLayout(names);
  parts->addStretch();
  QLabel* const memory =
      monospaced(text(ProcessTreeViewModel::memoryText(node.rssMB)), 11, QFont::Normal, Tone::secondary, "memory");
  // One fixed width with the text to the right lines the figures up from row to row.
  memory->setFixedWidth(64);
  memory->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  parts->addWidget(memory);
  QToolButton* const kill = symbolButton("xmark.circle.fill", text(ProcessTreeViewModel::killHelp(node)), "kill");
  QPalette red = kill->palette();
  // Colours the button's text, which stands in when the theme has no icon.
  red.setColor(QPalette::ButtonText, Qt::red);
  kill->setPalette(red);
  // The shell itself is not stopped from here.
  kill->setEnabled(node.depth != 0);
  // The pid is copied into the handler: `node` refers to an element of the model's list, which the
  // next listing replaces while the button may still be there.
  connect(kill, &QToolButton::clicked, this, [this, pid = node.id] { model_->kill(pid); });
  parts->addWidget(kill);
  return row;
}

}  // namespace vorlix::ui
