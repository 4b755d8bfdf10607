/*
 * Builds the quit dialog's scrolling list from the model's inventory, one row per category in
 * inventory order. Each checkbox takes its first state from the model's stop selection and then
 * reports its toggles back to the model; nothing here moves a box when the selection changes
 * elsewhere. Reading the rows back pairs boxes with categories by index, so the inventory must
 * keep its order and length while the view lives.
 */
#include "ui/app/QuitDialogAccessory.h"

#include <QtGui/QTextLayout>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

#include "shell/quit/QuitDialogModel.h"
#include "ui/kit/KitColors.h"

namespace vorlix::ui {
namespace {

using Category = RunningItemsInventory::Category;

// The caption styles, in the proportions of body text to caption text.
QFont scaledFont(const QFont& body, double scale) {
  QFont font = body;
  // Needs a body font sized in points, as pointSizeF() gives -1 for one sized in pixels. A 13
  // point body gives captions of 12 and 11 points.
  font.setPointSizeF(body.pointSizeF() * scale);
  return font;
}
QFont captionFont(const QFont& body) { return scaledFont(body, 12.0 / 13.0); }
QFont secondCaptionFont(const QFont& body) { return scaledFont(body, 11.0 / 13.0); }

QLabel* secondaryLabel(const QString& text, const QFont& font) {
  auto* const label = new QLabel(text);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, palette));
  label->setPalette(palette);
  return label;
}

// The detail, cut at the end of its second line with an ellipsis.
class TwoLineLabel final : public QLabel {
 public:
  TwoLineLabel(QString text, const QFont& font) : full_(std::move(text)) {
    setFont(font);
    setWordWrap(false);
    // Ignoring the text's own width lets the row decide it; a long detail would otherwise widen
    // the content, and the cut text would feed back into the width it was cut for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette shade = palette();
    shade.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, shade));
    setPalette(shade);
    setText(full_);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    // Cuts from full_ and not from the text shown, so that a wider label gets its dropped words
    // back.
    setText(elided(width()));
  }

 private:
  // Lets QTextLayout find where the first line breaks, then gives the whole remainder to the
  // second line and elides it to the width. A text that fits on one line comes back as that line
  // alone, and a remainder that fits gets no ellipsis.
  QString elided(int width) const {
    // Before there is a width to break at, the full text stands.
    if (width <= 0) return full_;
    QTextLayout layout(full_, font());
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      if (lines.size() == 1) {
        lines.push_back(fontMetrics().elidedText(full_.mid(line.textStart()), Qt::ElideRight, width));
        break;
      }
      // Trimming drops the space the line was broken at.
      lines.push_back(full_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
  }

  QString full_;
};

// Orange on orange at 18 %, on a capsule.
QLabel* persistBadge(const QFont& body) {
  auto* const badge = new QLabel(QString::fromUtf8(QuitDialogModel::persistBadge.data(),
                                                   qsizetype(QuitDialogModel::persistBadge.size())));
  badge->setObjectName(QStringLiteral("persistBadge"));
  const QFont font = secondCaptionFont(body);
  badge->setFont(font);
  const QColor orange = DesignColor::warning();
  // Half the badge's height makes the ends round: the text plus 1px of padding above and below. A
  // font 14 pixels high gives (14 + 2) / 2 = 8.
  const int radius = (QFontMetrics(font).height() + 2) / 2;
  badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: rgba(%2, %3, %4, 18%); border-radius: %5px;"
                                      " padding: 1px 5px; }")
                           .arg(orange.name())
                           .arg(orange.red())
                           .arg(orange.green())
                           .arg(orange.blue())
                           .arg(radius));
  // Keeps the layout from stretching the badge, which would spoil the capsule.
  badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return badge;
}

// Builds one row around a box the caller made and keeps a pointer to; the layout puts the box
// under the row, which then owns it.
QWidget* categoryRow(const Category& category, QuitDialogModel& model, const QFont& body, QCheckBox* box) {
  auto* const row = new QWidget;
  auto* const layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);

  // Set before the connection is made, so that showing the present selection is not reported to
  // the model as a change.
  box->setChecked(model.stopSelection().contains(category.id));
  // The id is copied so that the handler does not depend on `category`, and the row as context
  // ends the connection when it is destroyed. The model is held by reference and must still be
  // there at each toggle.
  QObject::connect(box, &QCheckBox::toggled, row,
                   [&model, id = category.id](bool checked) { model.setStopping(id, checked); });
  layout->addWidget(box, 0, Qt::AlignTop);

  auto* const texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* const title_line = new QHBoxLayout;
  title_line->setSpacing(6);
  auto* const title = new QLabel(QString::fromStdString(category.title));
  QFont medium = body;
  medium.setWeight(QFont::Medium);
  title->setFont(medium);
  title_line->addWidget(title);
  title_line->addWidget(secondaryLabel(QStringLiteral("(%1)").arg(category.count), captionFont(body)));
  if (category.canPersistAfterQuit) title_line->addWidget(persistBadge(body));
  title_line->addStretch();
  texts->addLayout(title_line);
  if (!category.detail.empty()) {
    texts->addWidget(new TwoLineLabel(QString::fromStdString(category.detail), captionFont(body)));
  }
  layout->addLayout(texts, 1);
  return row;
}

}  // namespace

QuitDialogAccessory::QuitDialogAccessory(QuitDialogModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QLatin1StringView(objectNameOfView));
  // The height is taken once, here; rows that need more are reached through the scroll area below.
  setFixedSize(QuitDialogModel::accessoryWidth, model.accessoryHeight());
  auto* const content = new QWidget;
  auto* const stack = new QVBoxLayout(content);
  stack->setContentsMargins(4, 4, 4, 4);
  stack->setSpacing(6);
  for (const Category& category : model.inventory().categories) {
    // The box goes into boxes_ before its row is built, which keeps the index of each box equal to
    // that of its category.
    boxes_.push_back(new QCheckBox);
    stack->addWidget(categoryRow(category, model, font(), boxes_.back()));
  }
  if (model.showsFootnote()) {
    QLabel* const footnote = secondaryLabel(QString::fromUtf8(QuitDialogModel::persistFootnote.data(),
                                                              qsizetype(QuitDialogModel::persistFootnote.size())),
                                            secondCaptionFont(font()));
    footnote->setWordWrap(true);
    footnote->setContentsMargins(0, 4, 0, 0);
    stack->addWidget(footnote);
  }
  // Takes up spare height, so that a few rows stay together at the top.
  stack->addStretch();

  auto* const scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The content follows the viewport's width, which gives the detail labels the width they are cut
  // to; without it they could run out of sight, as there is no horizontal scroll bar.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(content);
  auto* const outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
}

// The checked state is read from the box itself and the rest from the inventory, so the result
// tells what the user sees ticked.
std::vector<QuitDialogAccessory::Row> QuitDialogAccessory::rows() const {
  std::vector<Row> rows;
  const std::vector<Category>& categories = model_.inventory().categories;
  for (std::size_t index = 0; index < categories.size(); ++index) {
    rows.push_back({.id = categories[index].id,
                    .title = categories[index].title,
                    .count = categories[index].count,
                    .checked = boxes_[index]->isChecked(),
                    .badge = categories[index].canPersistAfterQuit});
  }
  return rows;
}

}  // namespace vorlix::ui
