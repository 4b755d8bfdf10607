/*
 * Builds the search window's widgets and ties them to the model in both directions. Input goes to
 * the model by Qt signals: edits and toggles set its published values, and the button, Return or a
 * recent query starts a search. The model's values come back through observers, which fill the
 * list, the error line, the spinner and the Recent menu. The widgets must therefore exist before
 * the observers are connected, and the connections are kept in connections_. List rows stand in
 * the order of the model's results, which the double-click relies on.
 */
#include "ui/terminal/search/CrossTabSearchView.h"

#include <functional>
#include <utility>

#include <QtWidgets/QFrame>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include "ui/kit/KitColors.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/search/CrossTabResultDelegate.h"

namespace vorlix::ui {
namespace {

constexpr int inset = 8;
// Limits the menu only; the history in the model may be longer.
constexpr std::size_t recentListed = 15;

QString qtText(const std::string& text) { return QString::fromStdString(text); }

QFont calloutFont(QFont font) {
  font.setPointSizeF(font.pointSizeF() - 1);
  return font;
}

void useSecondaryColour(QWidget& widget) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, palette));
  widget.setPalette(palette);
}

QLabel* symbolLabel(std::string_view symbol, int size, QWidget* parent) {
  auto* const label = new QLabel(parent);
  label->setPixmap(symbolIcon(symbol).pixmap(size, size));
  return label;
}

// Binds a button and a value both ways. The two do not chase each other, because setChecked emits
// toggled only when the state changes. The value is captured by reference and belongs to the
// model, which the view holds.
QToolButton* toggle(const QString& title, const QString& tooltip, Published<bool>& value, QWidget* parent,
                    std::vector<Connection>& connections) {
  auto* const button = new QToolButton(parent);
  button->setText(title);
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setCheckable(true);
  QObject::connect(button, &QToolButton::toggled, button, [&value](bool on) { value.set(on); });
  connections.push_back(value.observe([button](bool on) { button->setChecked(on); }));
  return button;
}

// Only 1 takes the singular: "0 matches", "1 match", "2 matches".
QString matchCountText(std::size_t count) {
  return QString::number(count) + (count == 1 ? QStringLiteral(" match") : QStringLiteral(" matches"));
}

}  // namespace

CrossTabSearchView::CrossTabSearchView(std::shared_ptr<CrossTabSearchModel> model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Creates field_, regex_, case_ and search_, and adds the toggles' observers to connections_.
  column->addWidget(queryRow());

  error_ = new QLabel(this);
  error_->setFont(calloutFont(font()));
  error_->setWordWrap(true);
  error_->setContentsMargins(inset, 0, inset, 6);
  QPalette red = error_->palette();
  red.setColor(QPalette::WindowText, DesignColor::danger());
  error_->setPalette(red);
  column->addWidget(error_);

  auto* const divider = new QFrame(this);
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Sunken);
  column->addWidget(divider);

  body_ = new QStackedWidget(this);
  list_ = new QListWidget(body_);
  // A list does not own its delegate, so the delegate is made a child of the list to be deleted
  // with it.
  list_->setItemDelegate(new CrossTabResultDelegate(list_));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Holds because every row is two lines in the same fonts; the list may then measure one row for
  // all.
  list_->setUniformItemSizes(true);
  list_->setFrameShape(QFrame::NoFrame);
  // The delegate cuts long lines to the row's width, so there is nothing to scroll to sideways.
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The item's row is the index into the model's results. The range is checked before use, as the
  // list and the results are separate copies.
  QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const int row = list_->row(item);
    const std::vector<CrossTabSearchResult>& results = model_->results.get();
    if (row >= 0 && static_cast<std::size_t>(row) < results.size()) model_->reveal(results[static_cast<std::size_t>(row)]);
  });
  body_->addWidget(list_);

  empty_ = new QWidget(body_);
  auto* const emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setSpacing(6);
  emptyColumn->addStretch();
  emptyColumn->addWidget(symbolLabel("doc.text.magnifyingglass", 28, empty_), 0, Qt::AlignHCenter);
  empty_text_ = new QLabel(empty_);
  useSecondaryColour(*empty_text_);
  emptyColumn->addWidget(empty_text_, 0, Qt::AlignHCenter);
  emptyColumn->addStretch();
  body_->addWidget(empty_);
  column->addWidget(body_, 1);
  column->addWidget(footer());

  // These come last because they use widgets from queryRow and footer. They also supply the first
  // state: nothing else here sets the empty text, the count or the menu's items.
  connections_.push_back(model_->query.observe([this](const std::string& query) {
    // While the user types, the field already holds the query, and setting it again would move the
    // cursor to the end. Only a query from elsewhere, such as the Recent menu, is written here.
    if (field_->text().toStdString() != query) field_->setText(qtText(query));
    showEmptyText();
  }));
  connections_.push_back(model_->errorMessage.observe([this](const std::optional<std::string>& message) {
    error_->setVisible(message.has_value());
    error_->setText(qtText(message.value_or("")));
  }));
  connections_.push_back(model_->results.observe([this](const auto& results) { showResults(results); }));
  connections_.push_back(model_->isSearching.observe([this](bool searching) { busy_->setVisible(searching); }));
  connections_.push_back(model_->history.observe([this](const auto& history) { showHistory(history); }));
  // Focus given to the view as a whole goes to the query field.
  setFocusProxy(field_);
}

CrossTabSearchView::~CrossTabSearchView() = default;

QWidget* CrossTabSearchView::queryRow() {
  auto* const row = new QWidget(this);
  auto* const items = new QHBoxLayout(row);
  items->setContentsMargins(inset, inset, inset, inset);
  items->setSpacing(inset);
  QLabel* const glass = symbolLabel("magnifyingglass", 16, row);
  useSecondaryColour(*glass);
  items->addWidget(glass);

  field_ = new QLineEdit(row);
  field_->setPlaceholderText(QStringLiteral("Search query"));
  field_->setAccessibleName(QStringLiteral("Search query"));
  field_->setFrame(false);
  // textEdited fires for the user's edits and not for setText, so writing the model's query into
  // the field does not send it back.
  QObject::connect(field_, &QLineEdit::textEdited, this,
                   [this](const QString& text) { model_->query.set(text.toStdString()); });
  // Return reaches the field only when the Search button's shortcut did
  // not take it, so one press searches once.
  QObject::connect(field_, &QLineEdit::returnPressed, this, [this] { model_->search(); });
  items->addWidget(field_, 1);

  regex_ = toggle(QStringLiteral(".*"), QStringLiteral("Treat as a regular expression"), model_->useRegex, row,
                  connections_);
  case_ = toggle(QStringLiteral("Aa"), QStringLiteral("Case sensitive"), model_->caseSensitive, row, connections_);
  items->addWidget(regex_);
  items->addWidget(case_);

  auto* const search = new QPushButton(QStringLiteral("Search"), row);
  search_ = search;
  // Key_Return is the main Return key. The keypad's Enter is a different key to Qt, so it goes to
  // the field and searches through returnPressed.
  search->setShortcut(QKeySequence(Qt::Key_Return));
  QObject::connect(search, &QPushButton::clicked, this, [this] { model_->search(); });
  items->addWidget(search);
  return row;
}

QWidget* CrossTabSearchView::footer() {
  auto* const row = new QWidget(this);
  auto* const items = new QHBoxLayout(row);
  items->setContentsMargins(inset, inset, inset, inset);

  recent_ = new QToolButton(row);
  recent_->setText(QStringLiteral("Recent"));
  recent_->setIcon(symbolIcon("clock"));
  recent_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  recent_->setAutoRaise(true);
  // The button has no action of its own: a press opens the menu straight away.
  recent_->setPopupMode(QToolButton::InstantPopup);
  // The menu is made once, empty; showHistory refills this same menu and needs it to be there.
  recent_->setMenu(new QMenu(recent_));
  items->addWidget(recent_);
  items->addStretch();

  auto* const spinner = new IndeterminateSpinner(14, 2, row);
  busy_ = spinner;
  items->addWidget(spinner);
  count_ = new QLabel(row);
  count_->setFont(calloutFont(font()));
  useSecondaryColour(*count_);
  items->addWidget(count_);
  return row;
}

// Rebuilds the whole list. Constructing an item with list_ as parent appends it, so row 0 is
// results[0], and so on. The item's text is the matching line, and the roles carry what the
// delegate puts in the header.
void CrossTabSearchView::showResults(const std::vector<CrossTabSearchResult>& results) {
  list_->clear();
  for (const CrossTabSearchResult& result : results) {
    auto* const item = new QListWidgetItem(qtText(result.text), list_);
    item->setData(CrossTabResultDelegate::windowTitleRole, qtText(result.windowTitle));
    item->setData(CrossTabResultDelegate::surfaceTitleRole, qtText(result.surfaceTitle));
    item->setData(CrossTabResultDelegate::lineRole, QVariant::fromValue<qlonglong>(result.line));
  }
  body_->setCurrentWidget(results.empty() ? empty_ : list_);
  count_->setText(matchCountText(results.size()));
}

// Runs on query changes even while the list covers the block, so the words are ready when
// showResults switches to it.
void CrossTabSearchView::showEmptyText() {
  empty_text_->setText(model_->query.get().empty() ? QStringLiteral("Type a query and hit Return.")
                                                   : QStringLiteral("No matches across open tabs."));
}

void CrossTabSearchView::showHistory(const std::vector<std::string>& history) {
  QMenu& items = *recent_->menu();
  items.clear();
  // Each item acts on a later turn: what it does rebuilds this menu, which
  // would delete the item while it runs.
  const auto later = [this](std::function<void()> work) {
    // The work is queued with the view as its context, so Qt drops it if the view is destroyed
    // first.
    return [this, work = std::move(work)] { QMetaObject::invokeMethod(this, work, Qt::QueuedConnection); };
  };
  for (std::size_t i = 0; i < history.size() && i < recentListed; ++i) {
    // The entry is copied into the action, since the search may change the history it came from
    // before the action is done.
    items.addAction(qtText(history[i]), this, later([this, entry = history[i]] {
                      model_->query.set(entry);
                      model_->search();
                    }));
  }
  items.addSeparator();
  items.addAction(QStringLiteral("Clear History"), this, [this, later] {
    // Hidden at once so that the click has an immediate effect; the clearing itself waits for a
    // later turn. `later` only wraps the work, and the trailing call is what queues it.
    recent_->setVisible(false);
    later([this] { model_->clearHistory(); })();
  });
  // Shows the button again once a search has put something into an empty history.
  recent_->setVisible(!history.empty());
}

QString CrossTabSearchView::rowHeader(int row) const {
  const QModelIndex index = list_->model()->index(row, 0);
  return CrossTabResultDelegate::headerText(index) + QStringLiteral(" ") + CrossTabResultDelegate::lineText(index);
}

}  // namespace vorlix::ui
