/*
 * Makes a top-level window of a tab strip, a row of accessories and a stack of pages, and keeps
 * them in step. The group holds the order and selection of the tabs, the stack holds their
 * widgets, and the two are matched by window id; after a change to the group the strip and, where
 * the selection may differ, the stack are brought up to date. Activation, moves, resizes and
 * changes of visibility are passed on to the pages. Once closing_ is set, most of this passing on
 * stops.
 */
#include "ui/terminal/windows/WindowFrame.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontDatabase>
#include <QtGui/QMoveEvent>
#include <QtGui/QResizeEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

#include "base/Logger.h"
#include "base/NotificationCenter.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TabTitleEditing.h"
#include "terminal/windows/TerminalController.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/RgbaColor.h"
#include "ui/kit/TabStrip.h"
#include "ui/kit/WindowAppearance.h"
#include "ui/terminal/windows/ResetZoomIcon.h"
#include "ui/terminal/windows/TabAccessory.h"
#include "ui/terminal/windows/TabMenu.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {
namespace {

// The list owns nothing: the constructor adds a frame, and both closeEvent() and the destructor
// take it out. As a local static it is made at first use.
std::vector<WindowFrame*>& openFrames() {
  static std::vector<WindowFrame*> frames;
  return frames;
}

// Runs twice for a frame that was closed and then destroyed; the second time finds nothing to
// erase. A frame destroyed without closing is struck off here too.
void forget(WindowFrame* frame) { std::erase(openFrames(), frame); }

// A missing page or delegate is passed over, so callers can hand in the selected page unchecked.
void tell(const TabPage* page, void (TerminalWindowDelegate::*event)()) {
  if (page != nullptr && page->delegate != nullptr) (page->delegate->*event)();
}

// Marks a holder in the row with its slot number. On a widget without the property, toInt() gives
// 0.
constexpr const char* row_slot_property = "vorlixRowSlot";
constexpr int accessory_top_inset = 4;
constexpr std::chrono::milliseconds merge_relabel_delay{100};
constexpr Logger frame_log{"window"};

void becameKey(TabPage* page) {
  if (page == nullptr) return;
  // Set before the delegate is told, so that a handler reading it finds the new state.
  page->viewModel.isMainWindow.set(true);
  tell(page, &TerminalWindowDelegate::windowDidBecomeKey);
  tell(page, &TerminalWindowDelegate::windowDidBecomeMain);
  page->becameMain();
}

void resignedKey(TabPage* page) {
  if (page == nullptr) return;
  page->viewModel.isMainWindow.set(false);
  tell(page, &TerminalWindowDelegate::windowDidResignKey);
}

// The configured family at the strip's size; the strip's own font for none
// or a family the system lacks.
QFont titlebarFontOf(const TabPage& page, QFont font) {
  if (!page.titlebarFont) return font;
  const QString family = QString::fromStdString(*page.titlebarFont);
  // Checked first because Qt would quietly substitute another font for an unknown family. The case
  // of the letters does not matter.
  if (!QFontDatabase::families().contains(family, Qt::CaseInsensitive)) return font;
  font.setFamily(family);
  return font;
}

}  // namespace

// The group starts with the first page's id, while the page's widget enters the stack later, in
// join(). The strip is a child of the row, so the row has to be initialised before it.
WindowFrame::WindowFrame(TabPage& first)
    : group_(first.id()),
      strip_row_(new QWidget),
      strip_(new TabStrip(strip_row_)),
      stack_(new QStackedWidget),
      title_editor_(std::make_unique<TabTitleEditor>(*this, static_cast<TabTitleEditorDelegate&>(*this))) {
  auto* const central = new QWidget(this);
  auto* const column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* const row = new QHBoxLayout(strip_row_);
  // The stretch gives the strip the width that the accessories leave.
  row->addWidget(strip_, 1);
  column->addWidget(strip_row_);
  column->addWidget(stack_, 1);
  setCentralWidget(central);
  // Until its controller sizes it.
  resize(900, 600);
  // The strip speaks of tabs by window id. The page is looked up when the signal comes, so an id
  // whose page has gone is ignored.
  connect(strip_, &TabStrip::closeRequested, this, [this](WindowId window) {
    if (TabPage* const page = pageOf(window)) page->performClose();
  });
  connect(strip_, &TabStrip::selectRequested, this, [this](WindowId window) {
    if (const TabPage* const page = pageOf(window)) selectPage(*page);
  });
  connect(strip_, &TabStrip::newTabRequested, this, [this] {
    const TabPage* const page = selectedPage();
    auto* const controller =
        page != nullptr ? dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*page)) : nullptr;
    if (controller != nullptr) ControllerActions::perform(*controller, "newWindowForTab:");
  });
  openFrames().push_back(this);
  join(first);
  showSelected();
  // Comes last, so that a listener gets a frame that is listed in all() and already shows its
  // first page.
  created().emit(*this);
}

WindowFrame::~WindowFrame() {
  forget(this);
  // The pages are children that Qt deletes in the base class's destructor, after this class's
  // members are gone. Cutting the link here keeps them from reaching back into a half-destroyed
  // frame.
  for (TabPage* page : pages()) page->setWindowFrame(nullptr);
}

// A copy, so that callers may make or close frames while they go through it.
std::vector<WindowFrame*> WindowFrame::all() { return openFrames(); }

Signal<WindowFrame&>& WindowFrame::created() {
  static Signal<WindowFrame&> made;
  return made;
}

void WindowFrame::addTitlebarAccessory(QWidget& accessory, int topInset, TabRowAccessory slot) {
  constexpr int trailing_inset = 6;
  auto* const holder = new QWidget;
  holder->setProperty(row_slot_property, int(slot));
  auto* const column = new QVBoxLayout(holder);
  column->setContentsMargins(0, topInset, trailing_inset, 0);
  // The layout makes the accessory a child of the holder, and the holder one of the row, so both
  // are freed with the frame.
  column->addWidget(&accessory, 0, Qt::AlignHCenter);
  column->addStretch(1);
  // Later slots stand further left: before the first holder of an earlier
  // one.
  auto* const row = static_cast<QHBoxLayout*>(strip_row_->layout());
  // Stays at the end when no holder has an earlier slot. With holders of slots 3 and 0 behind the
  // strip, a new slot 2 passes the 3, stops at the 0 and goes between them.
  int index = row->count();
  // Starts at 1 to pass over the strip, which has no slot property: its 0 would count as earlier
  // than a slot of 1 or more and put the accessory left of the tabs.
  for (int at = 1; at < row->count(); ++at) {
    const QWidget* const other = row->itemAt(at)->widget();
    if (other != nullptr && other->property(row_slot_property).toInt() < int(slot)) {
      index = at;
      break;
    }
  }
  row->insertWidget(index, holder);
}

void WindowFrame::installRowAccessories(const std::vector<TabRowAccessory>& slots) {
  for (const TabRowAccessory slot : slots) {
    switch (slot) {
      case TabRowAccessory::resetSplitZoom: {
        auto* const button = new QToolButton;
        button->setObjectName(QString::fromLatin1(resetSplitZoomAccessoryName));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setToolTip(tr("Reset Split Zoom"));
        button->setFixedSize(20, 20);
        button->setIconSize(QSize(14, 14));
        // Hidden until showRowAccessories() finds the selected page zoomed.
        button->hide();
        connect(button, &QAbstractButton::clicked, this, [this] {
          // The page is looked up at the click, so one button serves whichever tab is selected
          // then.
          if (const TabPage* const page = selectedPage()) resetZoom(page->id());
        });
        addTitlebarAccessory(*button, accessory_top_inset, slot);
        break;
      }
      case TabRowAccessory::update: {
        // No update driver yet: the slot shows nothing, as for no update.
        auto* const slotView = new QWidget;
        slotView->setObjectName(QString::fromLatin1(updateAccessoryName));
        slotView->hide();
        addTitlebarAccessory(*slotView, accessory_top_inset, slot);
        break;
      }
      // Nothing is made for this slot; a widget given to addTitlebarAccessory() with it still
      // finds its place among the others.
      case TabRowAccessory::themeToggle:
        break;
      case TabRowAccessory::settings: {
        auto* const button = new QToolButton;
        button->setObjectName(QString::fromLatin1(settingsAccessoryName));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        button->setToolTip(tr("Settings are not available yet"));
        button->setEnabled(false);
        addTitlebarAccessory(*button, accessory_top_inset, slot);
        break;
      }
    }
  }
  // The constructor's showSelected() ran before these buttons existed, so their state is brought
  // to them here.
  showRowAccessories();
}

void WindowFrame::hideTabRow() { strip_row_->hide(); }

void WindowFrame::setTranslucent(bool translucent) {
  // Remembered for showLook(), which must know whether a fill with alpha can show through. The
  // attribute itself has to be set before the native window is created.
  translucent_ = translucent;
  setAttribute(Qt::WA_TranslucentBackground, translucent);
}

void WindowFrame::showRowAccessories() {
  auto* const button = strip_row_->findChild<QToolButton*>(QString::fromLatin1(resetSplitZoomAccessoryName));
  const TabPage* const page = selectedPage();
  // The constructor comes through here before any accessory is installed, and a frame without
  // decorations may have no such button at all.
  if (button == nullptr || page == nullptr) return;
  button->setVisible(page->viewModel.isSurfaceZoomed.get());
  const SemanticColor tint = page->viewModel.isMainWindow.get() ? SemanticColor::accent : SemanticColor::secondaryLabel;
  showResetZoomIcon(*button, semanticColor(tint, button->palette()));
}

void WindowFrame::showLook() {
  const TabPage* const page = selectedPage();
  if (page == nullptr || closing_) return;
  showRowAccessories();
  if (page->chrome) {
    // Set whole, once: an equal palette then costs no walk through the strip.
    QPalette row = appearancePalette(page->chrome->dark ? Appearance::dark : Appearance::light);
    // The shade chose the text colours; the terminal's own background then replaces the window
    // colour that came with them. Without chrome the row keeps the palette it had.
    row.setColor(QPalette::Window, qColorOf(page->chrome->background));
    strip_row_->setPalette(row);
    strip_row_->setAutoFillBackground(true);
  }
  if (page->windowAppearance) {
    applyAppearance(this, *page->windowAppearance);
  } else {
    // A palette that sets no role: the application's.
    setPalette(QPalette());
  }
  const WindowBackground& background = page->background;
  QColor fill = qColorOf(background.color);
  if (!background.opaque && !translucent_) {
    // The window's visual is chosen once, when it is made: an opaque one
    // cannot show through.
    static bool told = false;
    // exchange() returns the old value, so the message is logged on the first pass and skipped
    // afterwards, for all frames of the process together.
    if (!std::exchange(told, true)) frame_log.info("background-opacity applies to new windows");
    fill = page->chrome ? qColorOf(page->chrome->background) : fill;
    // A background of opacity 0.5 ends up solid here, in the row's colour when there is chrome.
    fill.setAlphaF(1);
  }
  // Read after the frame's palette was set, so the content takes over the roles of the new look
  // and replaces the window colour alone.
  QPalette palette = centralWidget()->palette();
  palette.setColor(QPalette::Window, fill);
  centralWidget()->setPalette(palette);
  centralWidget()->setAutoFillBackground(true);
}

void WindowFrame::resetZoom(WindowId window) {
  const TabPage* const page = pageOf(window);
  if (page == nullptr) return;
  // The tab comes to the front before the action runs. A page whose controller is of another kind
  // is selected and nothing more.
  selectPage(*page);
  auto* const controller = dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*page));
  if (controller != nullptr) ControllerActions::perform(*controller, "splitZoom:");
}

void WindowFrame::openTabMenu(WindowId window, QPoint at) {
  if (pageOf(window) == nullptr) return;
  makeTabMenu(openTabMenuModel(window), this)->popup(at);
}

void WindowFrame::showTabOverview() {
  auto* const menu = new QMenu(this);
  // Each call makes a new menu, which frees itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const TabPage* const page : pages()) {
    QAction* const item = menu->addAction(QString::fromStdString(page->title()));
    item->setCheckable(true);
    item->setChecked(page == selectedPage());
    // Holds the id and not the page, as the page may be gone by the time an entry is chosen.
    connect(item, &QAction::triggered, this, [this, window = page->id()] {
      if (TabPage* const chosen = pageOf(window)) chosen->makeKey();
    });
  }
  menu->popup(QCursor::pos());
}

bool WindowFrame::canRenameTab(TabTitleEditor&, WindowId window) { return TabTitleEditing::canRenameTab(window); }

QString WindowFrame::currentTitle(TabTitleEditor&, WindowId window) {
  return QString::fromStdString(TabTitleEditing::titleForEditing(window));
}

void WindowFrame::commitTitle(TabTitleEditor&, const QString& title, WindowId window) {
  TabTitleEditing::applyEditedTitle(title.toStdString(), window);
}

void WindowFrame::requestFallbackRename(TabTitleEditor&, WindowId window) { TabTitleEditing::promptForTitle(window); }

void WindowFrame::didFinishEditing(TabTitleEditor&, WindowId) {
  // The page passed on is the selected one, which need not be the tab whose title was edited.
  if (const TabPage* const page = selectedPage()) TabTitleEditing::didFinishEditing(*page);
}

void WindowFrame::mergeAllWindows() {
  // all() and pages() return copies, so the loops go on undisturbed while addPage() moves pages
  // out. A frame emptied this way closes, but deleteLater() keeps its pointer valid for now.
  for (WindowFrame* const other : all()) {
    if (other == this || other->closing_) continue;
    for (TabPage* const page : other->pages()) {
      // Read again for each page, so that the anchor is the page moved last: A here with B and C
      // elsewhere becomes A, B, C.
      const std::vector<TabPage*> here = pages();
      if (!here.empty()) addPage(*page, TabOrdering::above, *here.back());
    }
  }
  // With the frame as the timer's context, the call is dropped if the frame is destroyed before
  // the delay is over.
  QTimer::singleShot(merge_relabel_delay, this, [this] {
    const TabPage* const page = selectedPage();
    auto* const controller =
        page != nullptr ? dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*page)) : nullptr;
    if (controller != nullptr) controller->relabelTabs();
  });
}

// One pass over the stack: looking each tab up in it would take the square
// of the tabs, at every listing.
std::vector<TabPage*> WindowFrame::pages() const {
  std::unordered_map<std::uint64_t, TabPage*> stacked;
  for (int index = 0; index < stack_->count(); ++index) {
    auto* const page = static_cast<TabPage*>(stack_->widget(index));
    stacked.emplace(page->id().value, page);
  }
  std::vector<TabPage*> pages;
  // The order is the group's. An id without a widget in the stack is left out, as between
  // group_.add() and join() in addPage().
  for (const WindowId window : group_.windows()) {
    if (const auto found = stacked.find(window.value); found != stacked.end()) pages.push_back(found->second);
  }
  return pages;
}

// Goes by the group and not by the stack's current widget, which lags behind until switchStackTo()
// has run. Null when the selected id has no page here.
TabPage* WindowFrame::selectedPage() const { return pageOf(group_.selectedWindow()); }

TabPage* WindowFrame::pageOf(WindowId window) const {
  for (int index = 0; index < stack_->count(); ++index) {
    auto* const page = static_cast<TabPage*>(stack_->widget(index));
    if (page->id() == window) return page;
  }
  return nullptr;
}

bool WindowFrame::addPage(TabPage& page, TabOrdering ordering, const TabPage& anchor) {
  // The refusals come before any change, so a refused page stays where it was.
  if (&page == &anchor) return TabGroup::refuseAdd("the page is its own anchor");
  if (page.windowFrame() == this) return TabGroup::refuseAdd("the page is in this frame already");
  if (anchor.windowFrame() != this) return TabGroup::refuseAdd("the anchor page is in another frame");
  // The page leaves its old frame before it enters this group; if it was the last page there, that
  // frame closes.
  if (WindowFrame* const before = page.windowFrame()) before->removePage(page);
  // In no group now, next to one of ours: the group takes it.
  group_.add(page.id(), ordering, anchor.id());
  join(page);
  showTitles();
  reportOcclusion();
  tellTabGroupChanged();
  return true;
}

void WindowFrame::tellTabGroupChanged() const {
  for (TabPage* const page : pages()) page->tabGroupDidChange();
}

// Puts the widget in the stack, which becomes its parent, and leaves the group alone: both callers
// have entered the id there already.
void WindowFrame::join(TabPage& page) {
  stack_->addWidget(&page);
  page.setWindowFrame(this);
}

void WindowFrame::leave(TabPage& page) {
  group_.remove(page.id());
  // Hidden holding the focus, the page would send Qt along the focus chain,
  // to a widget of the page shown next that was made after the pages before
  // it (a list made anew), which that page would then keep for its own.
  // Held by the stack, the focus goes where the page shown gives it.
  const QWidget* const focused = focusWidget();
  if (focused != nullptr && page.isAncestorOf(focused)) stack_->setFocus(Qt::OtherFocusReason);
  // Qt neither deletes the page nor changes its parent here; it stays the stack's child until the
  // next frame's join() takes it over.
  stack_->removeWidget(&page);
  page.hide();
  // switchStackTo() turns updates off for pages out of sight, so a background tab would otherwise
  // carry that state along.
  page.setUpdatesEnabled(true);
  page.setWindowFrame(nullptr);
}

void WindowFrame::removePage(TabPage& page) {
  if (page.windowFrame() != this) return;
  leave(page);
  if (!group_.windows().empty()) {
    showSelected();
    return tellTabGroupChanged();
  }
  // The last page has left, so the frame goes too, unless it is closing already.
  if (!closing_) close();
}

void WindowFrame::detachPage(TabPage& page) {
  // A lone page stays, since detaching it would leave this frame empty.
  if (page.windowFrame() != this || group_.windows().size() < 2) return;
  leave(page);
  showSelected();
  auto* const own = new WindowFrame(page);
  // Carries over missing decorations or hidden buttons. Done before the show, as changing the
  // flags of a shown window hides it.
  own->setWindowFlags(windowFlags());
  own->setGeometry(geometry());
  if (isVisible()) own->show();
}

bool WindowFrame::movePage(const TabPage& page, TabOrdering ordering, const TabPage& anchor) {
  if (page.windowFrame() != this || anchor.windowFrame() != this) return false;
  if (!group_.move(page.id(), ordering, anchor.id())) return false;
  // The order of the widgets in the stack plays no part, as pages() follows the group, so
  // redrawing the strip is enough.
  showTitles();
  return true;
}

// In the active frame the page selected becomes the key window.
bool WindowFrame::selectPage(const TabPage& page) {
  // Read before the group changes, as this is the page that may have to resign.
  TabPage* const before = selectedPage();
  if (!group_.select(page.id())) return false;
  showSelected();
  // Selecting the selected tab again refreshes the frame but sends no key events.
  if (before == &page) return true;
  // In an inactive frame nobody is key yet; changeEvent() tells the selected page when the frame
  // becomes active.
  if (!isActiveWindow()) return true;
  // The old page resigns first, so that two pages of this frame are not marked main at once.
  resignedKey(before);
  becameKey(pageOf(page.id()));
  NotificationCenter::shared().post(WindowSystem::windowDidBecomeKey);
  return true;
}

void WindowFrame::showSelected() {
  // The switch comes before applySizeIncrements(), which measures the page now shown.
  if (TabPage* const page = selectedPage()) switchStackTo(*page);
  showTitles();
  showLook();
  applySizeIncrements();
  reportOcclusion();
}

// The stack turns the updates of all its pages off and on around a switch,
// a walk through every widget of every tab; a page out of sight keeps them
// off, so that the walk takes the two pages switched alone.
void WindowFrame::switchStackTo(TabPage& page) {
  // Turned on before the switch, so that the page can paint once it is shown; the others are
  // turned off after it, when they are out of sight.
  page.setUpdatesEnabled(true);
  handFocusTo(page);
  stack_->setCurrentWidget(&page);
  for (int index = 0; index < stack_->count(); ++index) {
    QWidget* const other = stack_->widget(index);
    // Pages that are off already are skipped: going from tab 1 to tab 2 of ten turns 2 on and 1
    // off, and leaves eight alone.
    if (other != &page && other->updatesEnabled()) other->setUpdatesEnabled(false);
  }
}

// Hiding the page that holds the focus sends Qt down the focus chain,
// through every tab's widgets, for a widget to take it. Held by the stack
// meanwhile, the focus leaves Qt nothing to look for; the page shown gives
// it to its view once its panes show (its views are hidden until then).
void WindowFrame::handFocusTo(const TabPage& page) {
  const QWidget* const focused = focusWidget();
  const QWidget* const shown = stack_->currentWidget();
  // There is nothing to hand over when no widget has the focus, the page is shown already, or the
  // focus lies outside the shown page.
  if (focused == nullptr || shown == nullptr || shown == &page || !shown->isAncestorOf(focused)) return;
  const QWidget* const next = page.focusToRestore();
  // The stack takes the focus when the next page has a widget of its own to pass it to; otherwise
  // the focus could stay stranded on the stack.
  if (next != nullptr && page.isAncestorOf(next)) stack_->setFocus(Qt::OtherFocusReason);
}

void WindowFrame::reportOcclusion() const {
  if (closing_) return;
  // Background pages report too, since a switch affects the page going out of sight as well as the
  // one coming in.
  for (TabPage* const page : pages()) page->reportOcclusion();
}

void WindowFrame::applySizeIncrements() {
  const TabPage* const page = selectedPage();
  const std::optional<Size> step = page != nullptr ? page->contentResizeIncrements : std::nullopt;
  if (!step) {
    // Zeros take back the steps of an earlier selection, so the window can be resized freely.
    setSizeIncrement(0, 0);
    setBaseSize(0, 0);
    return;
  }
  // Qt takes whole pixels, so a step of 8.4 by 17.6 becomes 8 by 18.
  setSizeIncrement(int(std::lround(step->width)), int(std::lround(step->height)));
  // The base is the room around the page, from which the steps are counted: a frame of 900 by 600
  // with a page of 900 by 570 gives 0 by 30.
  setBaseSize(size() - page->size());
}

void WindowFrame::showTitles() {
  strip_->showTabs(
      group_,
      [this](WindowId window) {
        const TabPage* const page = pageOf(window);
        return page != nullptr ? QString::fromStdString(page->title()) : QString();
      },
      [this](WindowId window) {
        const TabPage* const page = pageOf(window);
        return page != nullptr ? QString::fromStdString(page->keyEquivalent.value_or("")) : QString();
      });
  for (TabButton* const button : strip_->tabButtons()) {
    const TabPage* const page = pageOf(button->window());
    button->setToolTip(page != nullptr ? QString::fromStdString(page->tabToolTip) : QString());
    if (page == nullptr) continue;
    button->showKeyEquivalentLabel(QString::fromStdString(keyEquivalentLabelText(page->keyEquivalent)), !page->isKey());
    const WindowId window = page->id();
    // Both callbacks keep the id and not the page, and the methods they call ignore an id that has
    // no page any more.
    showTabAccessory(
        *button, *page, [this, window] { resetZoom(window); },
        [this, window](QPoint at) { openTabMenu(window, at); });
    // Starts from the button's font at each refresh, so a title goes back to the strip's font when
    // the configured family is taken away.
    button->titleLabel()->setFont(titlebarFontOf(*page, button->font()));
  }
  const TabPage* const selected = selectedPage();
  setWindowTitle(selected != nullptr ? QString::fromStdString(selected->title()) : QString());
  setWindowFilePath(selected != nullptr && selected->representedPath ? QString::fromStdString(*selected->representedPath)
                                                                     : QString());
}

QSize WindowFrame::contentSize() const {
  // Worked out from size hints, so it does not wait for a layout. isHidden() is true for a row
  // hidden on purpose but not for one whose window is yet to be shown. With a 30 high row and a 22
  // high menu bar, a frame of 900 by 600 leaves 900 by 548.
  int above = strip_row_->isHidden() ? 0 : strip_row_->sizeHint().height();
  // The menu bar, when the frame has one, stands above the tab row.
  if (const QWidget* const bar = menuWidget(); bar != nullptr && !bar->isHidden()) {
    // A menu bar that wraps grows as the window narrows, so its height is asked for the present
    // width.
    above += bar->hasHeightForWidth() ? bar->heightForWidth(width()) : bar->sizeHint().height();
  }
  return {width(), height() - above};
}

// Adds what the frame takes up itself: if that is 0 by 52, a content of 800 by 500 needs a frame
// of 800 by 552.
void WindowFrame::setContentSize(QSize size) { resize(size + (this->size() - contentSize())); }

void WindowFrame::setWindowFlagShown(Qt::WindowType flag, bool on) {
  // Returns early because setting a flag hides a shown window, even when the flag does not change.
  if (windowFlags().testFlag(flag) == on) return;
  const bool shown = QWidget::isVisible();
  setWindowFlag(flag, on);
  if (shown) show();
}

void WindowFrame::tellPages(void (TerminalWindowDelegate::*event)()) const {
  for (const TabPage* const page : pages()) tell(page, event);
}

void WindowFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (closing_) return;
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      becameKey(selectedPage());
      // The selected page became the key and main window.
      NotificationCenter::shared().post(WindowSystem::windowDidBecomeKey);
    } else {
      // An open title edit is finished before the page is told that it is no longer key.
      title_editor_->finishEditing(true);
      resignedKey(selectedPage());
    }
    // The shortcut labels depend on which page is key, so they are drawn again on either change.
    showTitles();
  } else if (event->type() == QEvent::WindowStateChange) {
    const bool minimisedBefore = static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized);
    // This event also comes for maximising and full screen. Going from normal to maximised
    // compares false with false and reports nothing.
    if (minimisedBefore != isMinimized()) reportOcclusion();
  }
}

void WindowFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // Background tabs are told as well, since they share the frame's position.
  if (!closing_) tellPages(&TerminalWindowDelegate::windowDidMove);
}

void WindowFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!closing_) tellPages(&TerminalWindowDelegate::windowDidResize);
}

void WindowFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The window exists from the first show on.
  if (QWindow* const window = windowHandle()) window->installEventFilter(this);
  reportOcclusion();
}

void WindowFrame::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  reportOcclusion();
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event) {
  // An expose event can come without a show or hide of the widget, so the native window is watched
  // as well.
  if (watched == windowHandle() && event->type() == QEvent::Expose) reportOcclusion();
  return QMainWindow::eventFilter(watched, event);
}

void WindowFrame::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  // A refused close leaves the frame and its pages as they were.
  if (!event->isAccepted()) return;
  closing_ = true;
  // Goes through a copy, so a page may leave the frame while it closes; with closing_ set, the
  // last one to leave does not start another close.
  for (TabPage* page : pages()) page->close();
  // The frame lives on until its deferred delete, so it is struck off now to keep all() from
  // handing it out meanwhile.
  forget(this);
  deleteLater();
}

}  // namespace vorlix::ui
