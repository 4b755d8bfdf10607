/*
 * Compares two texts row by row and shows the result in a virtual list between a title bar and a
 * footer. The constructor computes the rows once; the list model exposes them and the delegate
 * paints a line number and both halves of each row. showComparison() gathers titles and screen
 * texts from two panes, builds the dialog and shows it either modally over a parent or as a
 * separate window.
 */
#include "ui/terminal/splits/PaneDiffView.h"

#include <QtCore/QAbstractListModel>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QFrame>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>

#include "bridge/SurfaceViewModel.h"
#include "ui/kit/KitColors.h"

namespace vorlix::ui {
namespace {

constexpr int lineNumberWidth = 36;
constexpr int lineNumberGap = 6;
constexpr int textPadding = 4;
constexpr int rowPadding = 1;
constexpr int headerHeight = 28;
constexpr int listPadding = 8;

QFont monospaced(double points) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(points);
  return font;
}

// A flat, read-only model over the dialog's vector. It holds a reference, so the vector must not
// be changed behind the list's back; the dialog fills it once, before the model exists.
class PaneDiffRows final : public QAbstractListModel {
 public:
  explicit PaneDiffRows(const std::vector<PaneDiffRow>& rows, QObject* parent)
      : QAbstractListModel(parent), rows_(rows) {}

  int rowCount(const QModelIndex& parent) const override {
    // List items have no children, so a valid parent yields zero rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
    const PaneDiffRow& row = rows_.at(static_cast<std::size_t>(index.row()));
    // Both texts go into one arg() call, which replaces them in a single pass. With chained calls,
    // a "%3" inside the left text would be taken for the place of the right one.
    return QStringLiteral("%1 %2 | %3")
        .arg(row.line)
        .arg(QString::fromStdString(row.lhs), QString::fromStdString(row.rhs));
  }
  const PaneDiffRow& row(const QModelIndex& index) const { return rows_.at(static_cast<std::size_t>(index.row())); }

 private:
  const std::vector<PaneDiffRow>& rows_;
};

// Paints only the rows the list shows.
class PaneDiffRowDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const override {
    // The height follows the 11-point text, the larger of the two fonts in a row. The width of 0
    // keeps long lines from making the list scroll sideways.
    return {0, QFontMetrics(monospaced(11)).height() + 2 * rowPadding};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The cast relies on the list using PaneDiffRows directly; a proxy model in between would
    // break it.
    const PaneDiffRow& row = static_cast<const PaneDiffRows*>(index.model())->row(index);
    const QRect area = option.rect.adjusted(listPadding, 0, -listPadding, 0);
    const QPalette& palette = option.palette;
    // The painter is shared with the other rows, so its font and pen are restored at the end.
    painter->save();
    painter->setFont(monospaced(10));
    painter->setPen(semanticColor(SemanticColor::tertiaryLabel, palette));
    const QRect number(area.left(), area.top(), lineNumberWidth, area.height());
    painter->drawText(number, Qt::AlignRight | Qt::AlignVCenter, QString::number(row.line));
    // QRect::right() is the last column inside the rectangle, hence the added 1 here and below.
    // For a row 700 wide from 0, the area spans 8 to 691, the number 8 to 43, and the text starts
    // at 50. Half is (692 - 50) / 2 = 321, so the left side covers 50 to 370, the divider 371 and
    // the right side 372 to 691.
    const int textLeft = number.right() + 1 + lineNumberGap;
    const int half = (area.right() + 1 - textLeft) / 2;
    const QRect left(textLeft, area.top(), half, area.height());
    const QRect right(left.right() + 2, area.top(), area.right() - left.right() - 1, area.height());
    if (row.differs()) {
      painter->fillRect(left, withAlpha(Qt::red, 0.1));
      painter->fillRect(right, withAlpha(Qt::green, 0.1));
    }
    // Tints come first, then the divider, then the text, so neither is washed over by the colour.
    painter->setPen(withAlpha(palette.color(QPalette::WindowText), 0.15));
    painter->drawLine(left.right() + 1, area.top(), left.right() + 1, area.bottom());
    painter->setFont(monospaced(11));
    painter->setPen(palette.color(QPalette::Text));
    const auto text = [](const std::string& line) { return QString::fromStdString(line.empty() ? " " : line); };
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->drawText(left.adjusted(textPadding, 0, -textPadding, 0), flags, text(row.lhs));
    painter->drawText(right.adjusted(textPadding, 0, -textPadding, 0), flags, text(row.rhs));
    painter->restore();
  }
};

QFrame* rule(QFrame::Shape shape) {
  auto* const line = new QFrame;
  line->setFrameShape(shape);
  line->setFrameShadow(QFrame::Plain);
  return line;
}

QLabel* headerTitle(const std::string& title) {
  auto* const label = new QLabel(QString::fromStdString(title));
  QFont font = label->font();
  font.setPointSizeF(12);
  font.setWeight(QFont::DemiBold);
  label->setFont(font);
  label->setContentsMargins(12, 0, 12, 0);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

}  // namespace

// The footer's text is computed from rows_, which works because rows_ is declared, and so
// initialised, before footer_.
PaneDiffView::PaneDiffView(Texts texts, QWidget* parent)
    : QDialog(parent),
      rows_(paneDiffRows(texts.leftText, texts.rightText)),
      footer_(new QLabel(QString::fromStdString(paneDiffFooter(rows_)))),
      done_(new QPushButton(QStringLiteral("Done"))),
      list_(new QListView) {
  setMinimumSize(640, 400);
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* const header = new QWidget;
  header->setFixedHeight(headerHeight);
  // A plain child widget does not paint its palette's window colour unless asked to.
  header->setAutoFillBackground(true);
  QPalette headerPalette = header->palette();
  headerPalette.setColor(QPalette::Window, withAlpha(semanticColor(SemanticColor::secondaryLabel, palette()), 0.08));
  header->setPalette(headerPalette);
  auto* const titles = new QHBoxLayout(header);
  titles->setContentsMargins(0, 0, 0, 0);
  titles->setSpacing(0);
  // Equal stretch on both titles puts the rule in the middle, whatever their lengths.
  titles->addWidget(headerTitle(texts.leftTitle), 1);
  titles->addWidget(rule(QFrame::VLine));
  titles->addWidget(headerTitle(texts.rightTitle), 1);
  column->addWidget(header);
  column->addWidget(rule(QFrame::HLine));

  // A view does not take ownership of its model or delegate, so both get the list as their parent.
  list_->setModel(new PaneDiffRows(rows_, list_));
  list_->setItemDelegate(new PaneDiffRowDelegate(list_));
  // Lets the list measure one row and reuse the result, which holds because sizeHint() ignores the
  // index.
  list_->setUniformItemSizes(true);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  column->addWidget(list_, 1);
  column->addWidget(rule(QFrame::HLine));

  auto* const footer = new QHBoxLayout;
  footer->setContentsMargins(8, 8, 8, 8);
  QFont footerFont = footer_->font();
  footerFont.setPointSizeF(11);
  footer_->setFont(footerFont);
  QPalette footerPalette = footer_->palette();
  footerPalette.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, palette()));
  footer_->setPalette(footerPalette);
  footer->addWidget(footer_);
  footer->addStretch(1);
  done_->setDefault(true);
  done_->setAutoDefault(true);
  // accept() also deletes the dialog when it carries WA_DeleteOnClose, as showComparison() sets
  // it.
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  footer->addWidget(done_);
  column->addLayout(footer);
}

PaneDiffView::~PaneDiffView() = default;

QString PaneDiffView::footerText() const { return footer_->text(); }

// The returned pointer is valid only until the dialog closes, since the dialog deletes itself.
PaneDiffView* PaneDiffView::showComparison(SurfaceViewModel& left, SurfaceViewModel& right, QWidget* parent) {
  // A pane without cached contents is compared as empty text.
  const auto screenOf = [](SurfaceViewModel& pane) {
    return pane.cachedScreenContents ? pane.cachedScreenContents->get() : std::string();
  };
  Texts texts{paneDiffTitle(left.titleState.title.get(), true), paneDiffTitle(right.titleState.title.get(), false),
              screenOf(left), screenOf(right)};
  // Built before the texts are moved into the view, because it still reads both titles.
  const QString title = parent != nullptr ? QStringLiteral("Compare Panes")
                                          : QStringLiteral("Compare Panes — %1 ↔ %2")
                                                .arg(QString::fromStdString(texts.leftTitle),
                                                     QString::fromStdString(texts.rightTitle));
  auto* const view = new PaneDiffView(std::move(texts), parent);
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->setWindowTitle(title);
  view->resize(view->sizeHint());
  if (parent != nullptr) {
    view->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the caller is not held up while the sheet is shown.
    view->open();
  } else {
    view->show();
    view->raise();
    view->activateWindow();
  }
  return view;
}

}  // namespace vorlix::ui
