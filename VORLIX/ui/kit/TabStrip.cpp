#include "ui/kit/TabStrip.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <algorithm>
#include <map>
#include <memory>

#include "base/NotificationCenter.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/HorizontalScroller.h"

namespace vorlix::ui {
namespace {

// The desktop's small size: 11 points to the usual 13.
QFont smallSystemFont(QFont font) {
  constexpr double small_to_regular = 11.0 / 13.0;
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * small_to_regular);
  } else {
    font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * small_to_regular)));
  }
  return font;
}

// The strip asks for no more room than about one tab, whatever their count.
constexpr int strip_minimum_width = 160;

// A tab's title: it keeps its whole text, and draws it cut with an ellipsis
// when given less room than it needs.
class TabTitleLabel final : public QLabel {
 public:
  TabTitleLabel(const QString& title, QWidget* parent) : QLabel(title, parent) {}

  QString shownText() const { return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()); }

  // A few letters and the ellipsis.
  QSize minimumSizeHint() const override {
    return {fontMetrics().horizontalAdvance(QStringLiteral("abc…")), QLabel::minimumSizeHint().height()};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
  }
};

}  // namespace

TabButton::TabButton(WindowId window, const QString& title, QWidget* parent)
    : QAbstractButton(parent),
      window_(window),
      title_(new TabTitleLabel(title, this)),
      key_equivalent_(new QLabel(this)) {
  key_equivalent_->setFont(smallSystemFont(font()));
  setCheckable(true);
  // Short of room the tabs shrink to their least.
  setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
  // The keyboard stays with the window's content.
  setFocusPolicy(Qt::NoFocus);
  auto* close = new QToolButton(this);
  close->setFocusPolicy(Qt::NoFocus);
  close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  close->setAutoRaise(true);
  close->setToolTip(tr("Close Tab"));
  close_ = close;
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 2, 8, 2);
  layout->addWidget(close);
  layout->addWidget(title_, 1, Qt::AlignCenter);
  accessory_ = new QHBoxLayout;
  accessory_->setSpacing(4);
  accessory_->addWidget(key_equivalent_, 0, Qt::AlignCenter);
  layout->addLayout(accessory_);
}

void TabButton::setKeyEquivalent(const QString& glyphs, bool secondary) {
  showKeyEquivalentLabel(glyphs.isEmpty() ? QString() : glyphs + QLatin1Char(' '), secondary);
}

void TabButton::showKeyEquivalentLabel(const QString& text, bool secondary) {
  key_equivalent_->setText(text);
  // Shown again at every switch: only a change is worth the label's update.
  const QPalette::ColorRole role = secondary ? QPalette::PlaceholderText : QPalette::WindowText;
  if (key_equivalent_->foregroundRole() != role) key_equivalent_->setForegroundRole(role);
}

QSize TabButton::sizeHint() const { return layout()->sizeHint(); }

bool TabButton::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QAbstractButton::event(event);
  const auto* const title = static_cast<const TabTitleLabel*>(title_);
  const QString tip = toolTipWithWhole(toolTip(), title->text(), title->shownText() != title->text());
  if (tip.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
  }
  return true;
}

void TabButton::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  option.initFrom(this);
  if (isChecked()) option.state |= QStyle::State_On;
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
}

TabStrip::TabStrip(QWidget* parent)
    : QWidget(parent), row_(new QWidget), scroller_(new HorizontalScroller(*row_, strip_minimum_width, this)) {
  auto* const tabs = new QHBoxLayout(row_);
  tabs->setContentsMargins(0, 0, 0, 0);
  tabs->setSpacing(4);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(scroller_);
  auto* new_tab = new QToolButton(this);
  new_tab->setFocusPolicy(Qt::NoFocus);
  new_tab->setText(QStringLiteral("+"));
  new_tab->setAutoRaise(true);
  new_tab->setToolTip(tr("New Tab"));
  connect(new_tab, &QAbstractButton::clicked, this, [this] { Q_EMIT newTabRequested(); });
  new_tab_ = new_tab;
  // After the tabs, and in sight however far they scroll.
  layout->addWidget(new_tab);
  layout->addStretch();
}

void TabStrip::showTabs(const TabGroup& group, const std::function<QString(WindowId)>& title,
                        const std::function<QString(WindowId)>& keyEquivalent) {
  // A switch or a new title keeps the buttons where they are: taking them
  // all out of the row and back would lay out every tab again.
  const std::vector<TabButton*> buttons = placed(group) ? placedButtons() : placeButtons(group, title);
  for (TabButton* const button : buttons) {
    button->titleLabel()->setText(title(button->window()));
    button->setChecked(button->window() == group.selectedWindow());
    if (keyEquivalent) button->setKeyEquivalent(keyEquivalent(button->window()), !button->isChecked());
  }
  // The buttons' order is their x, which the layouts give.
  row_->layout()->activate();
  layout()->activate();
  const bool moved = group.windows() != shown_ || group.selectedWindow() != selected_shown_;
  selected_shown_ = group.selectedWindow();
  if (moved) {
    scrollToSelected();
    // Again once the frame has laid out the strip's new width.
    QTimer::singleShot(0, this, &TabStrip::scrollToSelected);
  }
  if (group.windows() != shown_) postTabsChanged(group);
}

// The row's buttons in its order.
std::vector<TabButton*> TabStrip::placedButtons() const {
  const QLayout* const row = row_->layout();
  std::vector<TabButton*> buttons;
  for (int index = 0; index < row->count(); ++index) {
    if (auto* const button = qobject_cast<TabButton*>(row->itemAt(index)->widget())) buttons.push_back(button);
  }
  return buttons;
}

bool TabStrip::placed(const TabGroup& group) const {
  const std::vector<TabButton*> buttons = placedButtons();
  return std::ranges::equal(buttons, group.windows(), {}, &TabButton::window) &&
         std::ssize(buttons) == std::ssize(row_->findChildren<TabButton*>(Qt::FindDirectChildrenOnly));
}

std::vector<TabButton*> TabStrip::placeButtons(const TabGroup& group, const std::function<QString(WindowId)>& title) {
  auto* row = static_cast<QHBoxLayout*>(row_->layout());
  std::map<std::uint64_t, TabButton*> kept;
  for (TabButton* button : row_->findChildren<TabButton*>(Qt::FindDirectChildrenOnly)) {
    row->removeWidget(button);
    if (group.index(button->window())) {
      kept.emplace(button->window().value, button);
      continue;
    }
    button->setParent(nullptr);
    button->deleteLater();
  }
  std::vector<TabButton*> buttons;
  int position = 0;
  for (const WindowId window : group.windows()) {
    TabButton*& button = kept[window.value];
    if (button == nullptr) {
      button = new TabButton(window, title(window), row_);
      button->setAutoExclusive(true);
      connect(button->closeButton(), &QAbstractButton::clicked, this, [this, window] { Q_EMIT closeRequested(window); });
      connect(button, &QAbstractButton::clicked, this, [this, window] { Q_EMIT selectRequested(window); });
      // At once, so that the layout places it now.
      button->show();
    }
    row->insertWidget(position++, button);
    buttons.push_back(button);
  }
  return buttons;
}

void TabStrip::scrollToSelected() {
  for (const TabButton* const button : tabButtons()) {
    if (button->isChecked()) scroller_->scrollIntoView(*button);
  }
}

void TabStrip::postTabsChanged(const TabGroup& group) {
  shown_ = group.windows();
  // Not from inside the change that rebuilt the strip: observers look the
  // tabs up again.
  QTimer::singleShot(0, this, [weak = group.weak()] {
    if (const std::shared_ptr<const TabGroup> alive = weak.lock()) {
      NotificationCenter::shared().post(TabGroup::tabsChanged, alive.get());
    }
  });
}

std::vector<TabButton*> TabStrip::tabButtons() const {
  const QList<TabButton*> children = row_->findChildren<TabButton*>(Qt::FindDirectChildrenOnly);
  std::vector<TabButton*> buttons(children.begin(), children.end());
  std::ranges::stable_sort(buttons, {}, [](const TabButton* button) { return button->geometry().x(); });
  return buttons;
}

std::optional<std::pair<std::size_t, TabButton*>> TabStrip::tabButtonAt(QPoint screenPoint) const {
  // A button scrolled out of the view is under no point.
  if (!scroller_->rect().contains(scroller_->mapFromGlobal(screenPoint))) return std::nullopt;
  const std::vector<TabButton*> buttons = tabButtons();
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    if (buttons[index]->rect().contains(buttons[index]->mapFromGlobal(screenPoint))) return std::pair{index, buttons[index]};
  }
  return std::nullopt;
}

void TabStrip::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Installed once per frame; a frame the strip has left is told apart below.
  window()->installEventFilter(this);
}

bool TabStrip::eventFilter(QObject* watched, QEvent* event) {
  // Only the window system's close is a request; the application closes the
  // frame itself once the requests are answered.
  if (watched != window() || event->type() != QEvent::Close || !event->spontaneous()) return false;
  std::vector<WindowId> windows;
  for (const TabButton* button : tabButtons()) windows.push_back(button->window());
  if (windows.empty()) return false;
  event->ignore();
  // Taken first: an answer may close a tab and so rebuild the buttons.
  for (const WindowId window : windows) Q_EMIT closeRequested(window);
  return true;
}

QWidget* titlebarView(const QWidget& window) {
  const auto* strip = window.findChild<TabStrip*>();
  return strip == nullptr ? nullptr : strip->parentWidget();
}

}  // namespace vorlix::ui

#include "moc_TabStrip.cpp"
