/*
 * Lays out list items as rows of a marker and a wrapping text. For each item the constructor
 * decides whether it is a task, builds a number, bullet or box to suit, and works out the
 * baselines of both parts; the row widget then lines these up and places its children by hand.
 * Nesting is only an indent on the row, so items of every depth stand in one flat stack.
 */
#include "ui/kit/MarkdownListView.h"

#include <QtGui/QFontMetricsF>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "ui/kit/AgentSelectableText.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {

namespace {

constexpr int item_spacing = 2;
constexpr int marker_spacing = 6;
constexpr std::string_view open_prefix = "[ ] ";
constexpr std::string_view done_prefixes[] = {"[x] ", "[X] "};

void setColour(QLabel& label, const QColor& colour) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, colour);
  label.setPalette(palette);
}

// One item: the marker and the text side by side, the two baselines level.
class ItemRow final : public QWidget {
 public:
  ItemRow(QLabel* marker, qreal markerBaseline, AgentSelectableText* text, qreal textBaseline, int indent,
          QWidget* parent)
      : QWidget(parent), marker_(marker), text_(text), indent_(indent) {
    marker_->setParent(this);
    text_->setParent(this);
    // The lower baseline wins and the other part moves down to it: with a marker baseline at 9 and
    // a text baseline at 12, the marker starts at 3 and the text at 0.
    const qreal shared = std::max(markerBaseline, textBaseline);
    marker_top_ = static_cast<int>(std::lround(shared - markerBaseline));
    text_top_ = static_cast<int>(std::lround(shared - textBaseline));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The parent's layout asks for heightForWidth only when the policy says so; without it a
    // wrapped text would get the height of its size hint.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    return std::max(marker_top_ + marker_->sizeHint().height(), text_top_ + text_->heightForWidth(textWidth(width)));
  }
  QSize sizeHint() const override {
    const int width = textLeft() + text_->sizeHint().width();
    return {width, heightForWidth(width)};
  }
  // The minimum width leaves out the text, so a narrow column makes the text wrap instead of being
  // forced wider by it.
  QSize minimumSizeHint() const override { return {textLeft(), sizeHint().height()}; }

 protected:
  // There is no layout inside the row, so this is the only place where the two children get their
  // geometry.
  void resizeEvent(QResizeEvent*) override {
    marker_->setGeometry(QRect(QPoint(indent_, marker_top_), marker_->sizeHint()));
    text_->setGeometry(textLeft(), text_top_, textWidth(width()), text_->heightForWidth(textWidth(width())));
  }

 private:
  int textLeft() const { return indent_ + marker_->sizeHint().width() + marker_spacing; }
  // Never below 1, so a row narrower than its indent and marker does not ask the text for its
  // height at a zero or negative width.
  int textWidth(int width) const { return std::max(width - textLeft(), 1); }

  QLabel* marker_;
  AgentSelectableText* text_;
  int indent_;
  int marker_top_ = 0;
  int text_top_ = 0;
};

}  // namespace

// The match is on the start of the text and includes the space after the bracket, so "[x]a" and an
// empty text are both no task.
MarkdownListView::Task MarkdownListView::taskOf(std::string_view text) {
  if (text.starts_with(open_prefix)) return Task::open;
  for (const std::string_view done : done_prefixes) {
    if (text.starts_with(done)) return Task::done;
  }
  return Task::none;
}

MarkdownListView::MarkdownListView(std::vector<AgentMarkdown::ListItem> items, double fontSize, double indentPerDepth,
                                   QWidget* parent)
    : QWidget(parent), markers_(AgentMarkdown::numberListItems(items)) {
  auto* const stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(item_spacing);
  const QPalette& colours = palette();
  const QFont body = AgentSelectableText::systemFont(fontSize);
  // Where the text declares its first baseline: the body font's ascent.
  const qreal text_baseline = QFontMetricsF(body).ascent();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const AgentMarkdown::ListItem& item = items[i];
    ItemView view{.task = taskOf(item.text), .marker = new QLabel, .text = nullptr};
    qreal marker_baseline = 0;
    std::string_view text = item.text;
    if (view.task == Task::none) {
      const QFont marker_font = item.ordered ? AgentSelectableText::fixedFont(fontSize) : body;
      view.marker->setFont(marker_font);
      // Markers are looked up by item index, so markers_ has to stay in step with the items, tasks
      // included, although a task shows a box instead.
      view.marker->setText(QString::fromStdString(markers_[i]));
      setColour(*view.marker, semanticColor(SemanticColor::secondaryLabel, colours));
      marker_baseline = QFontMetricsF(marker_font).ascent();
    } else {
      // All the prefixes are four characters long, so the open one's length fits the done ones
      // too; a prefix of another length would need its own count.
      text.remove_prefix(open_prefix.size());
      const bool done = view.task == Task::done;
      const QFontMetricsF symbol_metrics(AgentSelectableText::systemFont(fontSize - 1));
      // A box about as tall as a capital, standing on the baseline like one.
      const int side = static_cast<int>(std::ceil(symbol_metrics.capHeight() * 1.25));
      const QColor tint = semanticColor(done ? SemanticColor::accent : SemanticColor::secondaryLabel, colours);
      view.marker->setPixmap(tintedSymbol(done ? "checkmark.square.fill" : "square", tint, side, devicePixelRatioF()));
      view.marker->setFixedSize(side, side);
      // Centres the box on the height of a capital. With a cap height of 10 the side is 13 and the
      // baseline 11.5, so the box reaches 1.5 beyond the capital above and below.
      marker_baseline = side - (side - symbol_metrics.capHeight()) / 2;
    }
    // A task's marker is a picture without text, so assistive tools need its state in words.
    view.marker->setAccessibleName(view.task == Task::none ? view.marker->text()
                                                           : (view.task == Task::done ? tr("Done") : tr("Not done")));
    const QColor text_colour =
        semanticColor(view.task == Task::done ? SemanticColor::secondaryLabel : SemanticColor::label, colours);
    view.text = new AgentSelectableText(
        AgentSelectableText::makeAttributedString(text, text_colour, fontSize, QFont::Normal), true);
    const int indent = static_cast<int>(std::lround(indentPerDepth * item.depth));
    // The row becomes the parent of marker and text, so the pointers kept in item_views_ stay
    // valid only as long as the row does.
    stack->addWidget(new ItemRow(view.marker, marker_baseline, view.text, text_baseline, indent, this));
    item_views_.push_back(view);
  }
}

}  // namespace vorlix::ui
