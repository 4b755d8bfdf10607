/*
 * Builds the sidebar's header row and keeps it in step with the sidebar model and two optional
 * counts. The constructor makes the widgets, connects the change signals and ends in refresh(),
 * which computes a new shown_ and pushes it into the strip, the More button and its menu. Choices
 * in the strip or the menu write only to the model, and the header follows through the
 * selectedTabChanged connection. The hide button changes nothing here and just calls the
 * dispatcher it was given.
 */
#include "ui/terminal/sidebar/RightSidebarHeader.h"

#include <vector>

#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include "platform/AccessibilitySettings.h"
#include "terminal/windows/BaseTerminalController.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"
#include "ui/kit/PointerCursor.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

constexpr int hide_button_size = 20;

// Borderless, with the chevron after the text and no menu arrow of its own.
QToolButton* makeMoreButton(QWidget* parent) {
  auto* const button = new QToolButton(parent);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Right to left puts the icon after the text, where the chevron belongs.
  button->setLayoutDirection(Qt::RightToLeft);
  button->setIcon(symbolIcon("chevron.down"));
  button->setIconSize(QSize(10, 10));
  button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  applyPointerCursor(button);
  return button;
}

QToolButton* makeHideButton(QWidget* parent, const RightSidebarHeaderModel& shown) {
  auto* const button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setIcon(symbolIcon("sidebar.right"));
  // Shown only where the theme has no icon, so that the button never goes
  // blank.
  button->setText(QStringLiteral("⇥"));
  button->setFixedSize(hide_button_size, hide_button_size);
  button->setObjectName(qt(RightSidebarHeaderModel::hideIdentifier));
  button->setToolTip(QString::fromStdString(shown.hideHelp));
  button->setAccessibleName(QString::fromStdString(shown.hideHelp));
  applyPointerCursor(button);
  return button;
}

// Wraps each tab in an optional, the strip's value type. The title and help functions and the
// strip's setter therefore handle an empty value too.
std::vector<std::optional<RightSidebarTab>> segmentValues(const RightSidebarHeaderModel& shown) {
  std::vector<std::optional<RightSidebarTab>> values;
  for (const RightSidebarHeaderModel::Segment& segment : shown.segments) values.emplace_back(segment.tab);
  return values;
}

}  // namespace

RightSidebarHeader::RightSidebarHeader(RightSidebarViewModel& model, const RightSidebarViewRegistry& views,
                                       ActionDispatch dispatch, QWidget* parent)
    : QWidget(parent), model_(model), views_(views) {
  // Needed before the widgets, because the strip and the hide button take their first values and
  // labels from it. A count without a source reads as 0.
  shown_ = RightSidebarHeaderModel::make(
      model.shownTab(), [&model](RightSidebarTab tab) { return model.offers(tab); },
      count(views.chatUnreadCount()), count(views.kanbanOverdueCount()));
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);

  const auto title = [](const std::optional<RightSidebarTab>& tab) { return tab ? tab->title() : std::string(); };
  const auto help = [](const std::optional<RightSidebarTab>& tab) {
    return tab ? std::optional(tab->helpText()) : std::nullopt;
  };
  // The empty second argument leaves the strip without a binding until refresh() supplies one
  // through updateValues().
  strip_ = new Strip(segmentValues(shown_), {}, title, help, shown_.stripAccessibilityLabel, this);
  row->addWidget(strip_, 1);

  more_ = makeMoreButton(this);
  menu_ = new QMenu(more_);
  more_->setMenu(menu_);
  row->addWidget(more_);

  // The row's layout gives the released widget this header as its parent, which then owns it.
  if (std::unique_ptr<QWidget> dictation = views.makeDictationButton()) row->addWidget(dictation.release());

  QToolButton* const hide = makeHideButton(this, shown_);
  // An empty dispatcher is allowed and makes the click do nothing.
  QObject::connect(hide, &QToolButton::clicked, this, [dispatch = std::move(dispatch)] {
    if (dispatch) dispatch("toggleRightSidebar:");
  });
  row->addWidget(hide);

  selection_changed_ = model.selectedTabChanged().connect([this](RightSidebarTab /*tab*/) { refresh(); });
  // The sources are looked up for connecting only here, so register the counts before a header is
  // made if it is to follow them. The signal's value is unused, because refresh() reads everything
  // again.
  if (Published<int>* const unread = views.chatUnreadCount()) {
    chat_unread_changed_ = unread->changed.connect([this](int /*count*/) { refresh(); });
  }
  if (Published<int>* const overdue = views.kanbanOverdueCount()) {
    kanban_overdue_changed_ = overdue->changed.connect([this](int /*count*/) { refresh(); });
  }
  refresh();
}

void RightSidebarHeader::refresh() {
  shown_ = RightSidebarHeaderModel::make(
      model_.shownTab(), [this](RightSidebarTab tab) { return model_.offers(tab); },
      count(views_.chatUnreadCount()), count(views_.kanbanOverdueCount()));
  // Read at each refresh, so a changed motion setting takes effect with the next one.
  strip_->setSelectionAnimationMs(AccessibilitySettings::reducesMotionNow() ? 0 : selectionAnimationMs);
  strip_->updateValues(segmentValues(shown_), {[this] { return model_.shownTab(); },
                                         [this](const std::optional<RightSidebarTab>& tab) {
                                           if (tab) model_.setSelectedTab(*tab);
                                         }});
  more_->setText(QString::fromStdString(shown_.moreLabel));
  more_->setToolTip(QString::fromStdString(shown_.moreHelp));
  more_->setAccessibleName(QString::fromStdString(shown_.moreAccessibilityLabel));
  fillMenu();
}

void RightSidebarHeader::fillMenu() {
  // Later: the action being triggered may be among them.
  for (QAction* const old : menu_->actions()) {
    // actions() returns a list of its own, so removing from the menu does not disturb the loop.
    menu_->removeAction(old);
    old->deleteLater();
  }
  for (const RightSidebarHeaderModel::MoreItem& item : shown_.moreItems) {
    QAction* const action = menu_->addAction(symbolIcon(item.symbol), QString::fromStdString(item.title));
    action->setCheckable(true);
    action->setChecked(item.checked);
    action->setIconVisibleInMenu(true);
    // The item is captured by value, because each refresh replaces shown_ and with it the items
    // this loop refers to. Selecting a tab can bring on such a refresh while this handler still
    // runs.
    QObject::connect(action, &QAction::triggered, this, [this, item] {
      if (const std::optional<RightSidebarTab> tab = shown_.choose(item)) {
        model_.setSelectedTab(*tab);
      } else {
        // Unchecking the selected tab leaves it selected.
        refresh();
      }
    });
  }
}

// Holds the model by reference, so the model must outlive the returned function. The host window
// is looked up at each call, which lets the sidebar change windows.
RightSidebarHeader::ActionDispatch hostWindowActions(const RightSidebarViewModel& model) {
  return [&model](std::string_view selector) {
    PlatformWindow* const window = model.hostWindow();
    if (window == nullptr) return;
    // The cast gives null both for no controller and for one of another kind, and the action is
    // then dropped.
    if (auto* const controller = dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*window))) {
      ControllerActions::perform(*controller, selector);
    }
  };
}

}  // namespace vorlix::ui
