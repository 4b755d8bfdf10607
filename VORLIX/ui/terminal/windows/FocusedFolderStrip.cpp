/*
 * Shows what a FocusedFolderStripModel decides, with a new model built on each setInputs. The
 * widgets are made once in the constructor; later inputs change only their texts, tooltips and
 * visibility, and an absent model hides the whole strip. Click and menu handlers look at model_
 * when they fire, not when they are connected, because it may have been replaced or dropped by
 * then. Icons and text colours come from the palette and are applied in one place, again after
 * each palette change.
 */
#include "ui/terminal/windows/FocusedFolderStrip.h"

#include <algorithm>

#include <QtCore/QEvent>
#include <QtGui/QFontDatabase>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

#include "base/Environment.h"
#include "base/UserFolders.h"
#include "bridge/OpenURL.h"
#include "bridge/SurfaceViewModel.h"
#include "platform/Pasteboard.h"
#include "platform/SystemSound.h"
#include "shell/AppDelegate.h"
#include "shell/menu/MainMenu.h"
#include "terminal/windows/ProjectDirectory.h"
#include "terminal/windows/WindowServices.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/MenuBuilder.h"
#include "ui/kit/PointerCursor.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

constexpr QSize icon_frame(18, 16);
constexpr int icon_side = 14;
constexpr int label_icon_side = 13;
constexpr int text_points = 11;
constexpr double background_opacity = 0.6;
constexpr double hairline_opacity = 0.08;
constexpr const char* attach_unavailable = "Attaching files is not available in this build yet";

// Recolours an icon by keeping its alpha and replacing its colour: SourceIn lets the fill through
// only where the pixmap already has paint. The pixmap is asked for at the screen's ratio, so a
// side of 14 at ratio 2 has up to 28 device pixels. An icon without a picture gives a null pixmap,
// which no painter can open, so it is returned as it is.
QPixmap tinted(const QIcon& icon, const QColor& colour, int side, qreal ratio) {
  QPixmap pixmap = icon.pixmap(QSize(side, side), ratio);
  if (pixmap.isNull()) return pixmap;
  QPainter painter(&pixmap);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  // pixmap.rect() counts device pixels while the painter works in logical ones. At a ratio of 2
  // the fill is therefore larger than the picture, and the excess is clipped.
  painter.fillRect(pixmap.rect(), colour);
  return pixmap;
}

// No theme here draws a branch: two commits on a line and one off it.
QIcon drawnBranch() {
  // Only the alpha of this drawing counts, because tinted replaces the black. At 32 pixels it is
  // larger than the 26 that a label icon needs at ratio 2, so it is scaled down and not up.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(10, 9, 10, 23);
  QPainterPath fork;
  fork.moveTo(22, 10);
  fork.cubicTo(22, 18, 10, 16, 10, 22);
  painter.drawPath(fork);
  painter.setBrush(Qt::black);
  for (const QPoint centre : {QPoint(10, 6), QPoint(10, 26), QPoint(22, 7)}) painter.drawEllipse(centre, 3, 3);
  return QIcon(pixmap);
}

// The theme's icon comes first and the drawn one replaces only a missing branch symbol. For
// another missing symbol the icon stays null, and tinted then hands back a null pixmap.
QIcon iconFor(const char* symbol) {
  const QIcon themed = symbolIcon(symbol);
  if (themed.isNull() && std::string_view(symbol) == "arrow.triangle.branch") return drawnBranch();
  return themed;
}

QFont monospaced() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(text_points);
  return font;
}

void paintWith(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, colour);
  widget.setPalette(palette);
}

QString qt(const std::string& text) { return QString::fromStdString(text); }

std::string homePath() {
  const std::optional<std::filesystem::path> home = homeFolder(Environment::process());
  return home ? home->string() : std::string();
}

// The application's own actions end the chain, as its menus send them.
bool performAsApplication(std::string_view selector) {
  AppDelegate* const delegate = AppDelegate::shared();
  if (delegate == nullptr) return false;
  // The bare selector is wrapped in an item aimed at the delegate, so that the main menu can
  // trigger it like one of its own. The result tells the caller whether it was performed.
  MenuItem item{.action = std::string(selector), .target = MenuItemTarget::delegate};
  return delegate->mainMenu().trigger(item);
}

}  // namespace

// Members are initialised in the order the header declares them. button_symbols_ must stay
// declared before the buttons, since makeButton appends to it from this list. The widgets made
// here without a parent get one when a layout below takes them in.
FocusedFolderStrip::FocusedFolderStrip(QWidget* parent)
    : QWidget(parent),
      folder_(new QWidget),
      folder_icon_(new QLabel),
      path_(new ElidedLabel(Qt::ElideMiddle)),
      dot_(new QLabel(QStringLiteral("·"))),
      branch_icon_(new QLabel),
      branch_(new ElidedLabel(Qt::ElideRight)),
      pane_menu_(makeButton("plus", QStringLiteral("Split this terminal, or open a new tab or window"),
                            QStringLiteral("New split, tab or window"))),
      pane_menu_items_(new QMenu(this)),
      copy_(makeButton("doc.on.doc", QStringLiteral("Copy what's typed at this pane's prompt"),
                       QStringLiteral("Copy prompt input"))),
      clear_(makeButton("delete.left", QStringLiteral("Clear what's typed at this pane's prompt"),
                        QStringLiteral("Clear prompt input"))),
      attach_(makeButton("paperclip", QString(), QStringLiteral("Attach file"))) {
  setAutoFillBackground(false);
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(10, 4, 10, 4);
  row->setSpacing(6);

  auto* const folder_row = new QHBoxLayout(folder_);
  folder_row->setContentsMargins(0, 0, 0, 0);
  folder_row->setSpacing(6);
  for (QLabel* icon : {folder_icon_, branch_icon_}) {
    icon->setFixedSize(label_icon_side, label_icon_side);
    // Fits a pixmap of whatever size the icon gave into the fixed square of label_icon_side.
    icon->setScaledContents(true);
  }
  path_->setFont(monospaced());
  branch_->setFont(monospaced());
  QFont dot_font = dot_->font();
  dot_font.setPointSize(text_points);
  dot_->setFont(dot_font);
  folder_row->addWidget(folder_icon_);
  folder_row->addWidget(path_);
  folder_row->addWidget(dot_);
  folder_row->addWidget(branch_icon_);
  folder_row->addWidget(branch_);
  // The branch follows the path, the room left over after it.
  folder_row->addStretch(1);
  folder_->setAccessibleName(QStringLiteral("Current folder"));
  folder_->setContextMenuPolicy(Qt::CustomContextMenu);
  // A plain QWidget has no clicked signal, so its mouse releases are caught in eventFilter.
  folder_->installEventFilter(this);
  new PointerCursorModifier(folder_);
  connect(folder_, &QWidget::customContextMenuRequested, this, &FocusedFolderStrip::showFolderMenu);

  row->addWidget(folder_, 1);
  // When there is a target but no path, folder_ is hidden and its stretch no longer counts. This
  // spacer then takes the free room and keeps the buttons at the right edge.
  row->addStretch(0);
  row->addWidget(pane_menu_);
  row->addWidget(copy_);
  row->addWidget(clear_);
  row->addWidget(attach_);

  pane_menu_->setMenu(pane_menu_items_);
  pane_menu_->setPopupMode(QToolButton::InstantPopup);
  // Without this, Qt would draw its own menu arrow into a button that is only 18 wide.
  pane_menu_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
  // The menu is filled anew each time it opens, so it matches the inputs of that moment.
  connect(pane_menu_items_, &QMenu::aboutToShow, this, &FocusedFolderStrip::buildPaneMenu);
  connect(copy_, &QToolButton::clicked, this, [this] {
    // The target is read at the click, as setInputs may have changed it since the strip was made.
    // With no model, target or pasteboard the click does nothing.
    if (model_ && model_->inputs().target && Pasteboards::installed() != nullptr) {
      FocusedFolderStripModel::copyPromptInput(*model_->inputs().target, Pasteboards::shared().general());
    }
  });
  connect(clear_, &QToolButton::clicked, this, [this] {
    if (model_ && model_->inputs().target) FocusedFolderStripModel::clearPromptInput(*model_->inputs().target);
  });
  connect(attach_, &QToolButton::clicked, this, [this] {
    if (model_ && model_->inputs().target) attach(*model_->inputs().target);
  });
  attach_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(attach_, &QWidget::customContextMenuRequested, this, &FocusedFolderStrip::showAttachMenu);
  // Has to come after the buttons and labels are made, because it walks button_symbols_ and sets
  // each label's pixmap or palette.
  applyColours();
  // There is no model until setInputs brings one that is present, so the strip starts out hidden.
  hide();
}

void FocusedFolderStrip::changeEvent(QEvent* event) {
  // applyColours sets palettes on the child labels only, not on the strip, so it does not set off
  // this event here again.
  if (event->type() == QEvent::PaletteChange) applyColours();
  QWidget::changeEvent(event);
}

// The icons and texts in the palette's secondary and tertiary colours,
// drawn anew when the desktop's look changes.
void FocusedFolderStrip::applyColours() {
  const QColor secondary = semanticColor(SemanticColor::secondaryLabel, palette());
  const qreal ratio = devicePixelRatioF();
  folder_icon_->setPixmap(tinted(iconFor("folder"), secondary, label_icon_side, ratio));
  branch_icon_->setPixmap(tinted(iconFor("arrow.triangle.branch"), secondary, label_icon_side, ratio));
  for (const auto& [button, symbol] : button_symbols_) {
    button->setIcon(QIcon(tinted(iconFor(symbol), secondary, icon_side, ratio)));
  }
  paintWith(*path_, secondary);
  paintWith(*branch_, secondary);
  paintWith(*dot_, semanticColor(SemanticColor::tertiaryLabel, palette()));
}

// Makes a button that has no icon yet; applyColours draws it from the symbol recorded here. The
// symbol is kept as a bare pointer, so it must outlive the strip, as the constructor's string
// literals do. The button belongs to nobody until the constructor adds it to the row.
QToolButton* FocusedFolderStrip::makeButton(const char* symbol, const QString& help, const QString& accessibleName) {
  auto* const button = new QToolButton;
  button->setAutoRaise(true);
  button->setFixedSize(icon_frame);
  button->setIconSize(QSize(icon_side, icon_side));
  button_symbols_.emplace_back(button, symbol);
  button->setToolTip(help);
  button->setAccessibleName(accessibleName);
  // A click on the button must leave the keyboard focus in the terminal pane.
  button->setFocusPolicy(Qt::NoFocus);
  new PointerCursorModifier(button);
  return button;
}

// Uses only the margins, the fixed button height and the path's size hint, so it also holds while
// the strip is hidden. If the text needs 14, the taller part is the button's 16, and the margins
// of 4 above and 4 below make it 24.
int FocusedFolderStrip::shownHeight() const {
  const QMargins margins = layout()->contentsMargins();
  return std::max(icon_frame.height(), path_->sizeHint().height()) + margins.top() + margins.bottom();
}

void FocusedFolderStrip::setInputs(FocusedFolderStripModel::Inputs inputs) {
  model_.emplace(std::move(inputs), ProjectDirectory::installed(), WindowServices::shared(), homePath());
  if (!model_->isPresent()) {
    // The model has to exist before it can be asked whether it is present. An absent one is
    // dropped at once, so that handlers and model() find none.
    model_.reset();
    hide();
    return;
  }
  // Folder and buttons are shown independently: a path without a target pane gives the folder
  // alone.
  const bool has_target = model_->inputs().target != nullptr;
  folder_->setVisible(model_->hasPath());
  path_->setText(qt(model_->displayPath()));
  const std::optional<std::string> branch = model_->gitBranchLabel();
  // The dot, the icon and the name come and go together, so no separator is left dangling after
  // the path.
  for (QWidget* part : std::initializer_list<QWidget*>{dot_, branch_icon_, branch_}) part->setVisible(branch.has_value());
  branch_->setText(qt(branch.value_or("")));
  folder_->setToolTip(qt(model_->folderToolTip()));
  folder_->setAccessibleDescription(qt(model_->displayPath()));
  for (QWidget* control : std::initializer_list<QWidget*>{pane_menu_, copy_, clear_, attach_}) {
    control->setVisible(has_target);
  }
  attach_->setToolTip(qt(model_->attachHelpText()));
  show();
}

void FocusedFolderStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), withAlpha(palette().color(QPalette::Window), background_opacity));
  // One row of pixels along the bottom edge, inside the strip's own height: at a height of 24 it
  // is drawn at y = 23.
  painter.fillRect(QRect(0, height() - 1, width(), 1), withAlpha(palette().color(QPalette::WindowText), hairline_opacity));
}

bool FocusedFolderStrip::eventFilter(QObject* watched, QEvent* event) {
  // hasPath is checked first because the path is dereferenced below. A left release is used up
  // here; the other buttons go on to the usual handling.
  if (watched == folder_ && event->type() == QEvent::MouseButtonRelease && model_ && model_->hasPath()) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      FocusedFolderStripModel::revealInFileManager(*model_->inputs().path, URLOpener::installed());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FocusedFolderStrip::buildPaneMenu() {
  pane_menu_items_->clear();
  if (!model_) return;
  const std::shared_ptr<Menu> menu = model_->paneMenu();
  buildMenu(*menu, pane_menu_items_, {}, [this](QAction& action, const MenuItem& item, const MenuItemCheck&) {
    // The item is captured by value, because the local menu is let go when this function returns
    // and the action fires later.
    connect(&action, &QAction::triggered, this, [this, item] {
      if (!model_) return;
      model_->perform(item, focus_pane_, performAsApplication);
    });
  });
}

void FocusedFolderStrip::showFolderMenu(const QPoint& at) {
  if (!model_ || !model_->hasPath()) return;
  // popup returns at once, and setInputs may replace the model while the menu is open. The actions
  // therefore hold their own copy of the path that was clicked.
  const std::string path = *model_->inputs().path;
  auto* const menu = new QMenu(this);
  // Each request makes a new menu as a child of the strip; without this they would pile up until
  // the strip goes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  connect(menu->addAction(QStringLiteral("Reveal in Finder")), &QAction::triggered, this,
          [path] { FocusedFolderStripModel::revealInFileManager(path, URLOpener::installed()); });
  connect(menu->addAction(QStringLiteral("Open in Finder")), &QAction::triggered, this,
          [path] { FocusedFolderStripModel::openFolder(path, URLOpener::installed()); });
  menu->addSeparator();
  connect(menu->addAction(QStringLiteral("Copy Path")), &QAction::triggered, this, [path] {
    if (Pasteboards::installed() == nullptr) return;
    Pasteboard& pasteboard = Pasteboards::shared().general();
    pasteboard.clear();
    pasteboard.setString(path);
  });
  menu->popup(folder_->mapToGlobal(at));
}

void FocusedFolderStrip::showAttachMenu(const QPoint& at) {
  if (!model_ || !model_->hasAttachMenu()) return;
  auto* const menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // A disabled entry that serves as the heading of the panes listed under it.
  menu->addAction(QStringLiteral("Attach file to…"))->setEnabled(false);
  for (const std::shared_ptr<SurfaceViewModel>& pane : model_->inputs().panes) {
    const bool marked = pane == model_->inputs().target;
    connect(menu->addAction(qt(model_->paneTitle(*pane, marked))), &QAction::triggered, this,
            [this, weak = std::weak_ptr(pane)] {
              // An open menu does not keep a pane alive. If the pane has gone by the time its
              // entry is chosen, nothing happens.
              if (const std::shared_ptr<SurfaceViewModel> alive = weak.lock()) attach(*alive);
            });
  }
  menu->popup(attach_->mapToGlobal(at));
}

// The window services do the attaching. When they report false, a beep sounds and a tooltip
// appears at the lower left corner of the paperclip, whichever pane was meant.
void FocusedFolderStrip::attach(SurfaceViewModel& pane) {
  if (WindowServices::shared().attachFileToPane(pane)) return;
  SystemSound::playBeep();
  QToolTip::showText(attach_->mapToGlobal(QPoint(0, attach_->height())), QString::fromUtf8(attach_unavailable),
                     attach_);
}

}  // namespace vorlix::ui
