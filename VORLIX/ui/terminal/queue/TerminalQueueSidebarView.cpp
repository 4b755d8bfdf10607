/*
 * Builds the panel's widgets once, in the constructor, and from then on only writes model values
 * into them. Control runs in a circle: a widget signal calls a setter on the view model or on the
 * panel state, the model's objectChanged fires, and the show functions copy the result back into
 * the widgets. That circle ends because the copying back either compares first or uses calls that
 * do not emit the signals listened to here. The make functions have to run before the show
 * functions, which use the widget pointers unchecked. Files reach the draft from a chooser or a
 * drop as URL strings, while a pasted image is left to the model.
 */
#include "ui/terminal/queue/TerminalQueueSidebarView.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QShortcut>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include "terminal/queue/QueueDrainingHelp.h"
#include "terminal/queue/QueuePanelTexts.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/queue/QueueComposerField.h"
#include "ui/terminal/queue/QueuePanelStyle.h"
#include "ui/terminal/queue/QueueRowList.h"
#include "ui/terminal/sidebar/RightSidebarViewRegistry.h"

namespace vorlix::ui {
namespace {

using Scope = QueueSidebarViewModel::Scope;
using Mode = TerminalCommandQueue::AttachmentMode;

// The order here is the order of the picker's items. The enum value travels along as item data, so
// reordering the titles does not change what a choice means.
constexpr std::pair<Scope, const char*> scopeTitles[] = {
    {Scope::tab, "Tab"}, {Scope::project, "Project"}, {Scope::global, "All Windows"}};
constexpr std::pair<Mode, const char*> modeTitles[] = {{Mode::inlineRefs, "@path"}, {Mode::dragAndDrop, "drop"}};

constexpr const char* scopeTooltip =
    "Which queues this panel shows.\n"
    "Tab: panes in this tab only.\n"
    "Project: every pane in this project's windows.\n"
    "All Windows: every pane in every terminal window.";
constexpr const char* modeTooltip =
    "How attachments are sent.\n"
    "@path: appends `@/abs/path` after the prompt — Claude Code, codex, gemini-cli read these as file references.\n"
    "drop: appends shell-escaped paths on the same line — matches a real file-manager drag, useful for `mv `/`cat ` "
    "style commands.";
constexpr const char* pressEnterTooltip =
    "On: append a Return so the shell or TUI executes the command. Off: type the text verbatim (useful for control "
    "sequences or filling a prompt without submitting).";
constexpr const char* stopOnErrorTooltip =
    "If the previous queued command exited non-zero, drop this one and clear the rest of the queue. Lets you chain "
    "`npm test → git push` and have the push skipped on failure.";
constexpr const char* autoRunTooltip =
    "Fire the next command as soon as the pane is idle. When you queue a command and nothing is currently running, "
    "it runs immediately instead of waiting for a manual kick. Subsequent commands still drain when each previous one "
    "finishes.";
constexpr const char* runNextTooltip =
    "Send the head of the queue immediately, without waiting for the current command to finish. Bypasses 'stop on "
    "error' on the head entry — explicit user action overrides the chain abort.";

// The inset is the distance from the panel's edge to the outer edge of the dashed stroke, and the
// radius is that of the same outer edge; DropFrame works out the path of the pen from both.
constexpr int dropFrameInset = 2;
constexpr double dropFrameRadius = 8;

// Passing the owner to the constructor installs the layout on it, so the owner must not have a
// layout yet. Widgets added later become children of the owner, which is why they are created here
// without a parent. Margins start at zero; a caller that wants others sets them on the result.
QBoxLayout* row(QWidget* owner, int spacing, QBoxLayout::Direction direction = QBoxLayout::LeftToRight) {
  auto* const layout = new QBoxLayout(direction, owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

// Opens a painter on the widget itself, so it may only be called from that widget's paintEvent.
void fillRounded(QWidget& widget, double radius, const QColor& colour) {
  QPainter painter(&widget);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(widget.rect()), radius, radius);
  painter.fillPath(path, colour);
}

// A widget on a rounded fill.
class RoundedPanel final : public QWidget {
 public:
  // The fill is a function of the palette, not a colour, so it is worked out again at each paint
  // and follows a palette change. It must not be empty, as paintEvent calls it unchecked.
  RoundedPanel(double radius, std::function<QColor(const QPalette&)> fill) : radius_(radius), fill_(std::move(fill)) {}

 protected:
  void paintEvent(QPaintEvent* /*event*/) override { fillRounded(*this, radius_, fill_(palette())); }

 private:
  double radius_;
  std::function<QColor(const QPalette&)> fill_;
};

// The dashed accent frame over the panel while files hover; it takes no
// input.
class DropFrame final : public QWidget {
 public:
  explicit DropFrame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(semanticColor(SemanticColor::accent, palette()), 2);
    pen.setDashPattern({2, 2});  // in pen widths: 4-point dashes and gaps
    // Square caps, Qt's default, would add half the pen width at both ends of a dash: 4-point
    // dashes would grow to 6 and the gaps shrink to 2.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // A stroke is centred on its path, so the path lies half the 2-point pen further in than the
    // inset: 2 + 1 = 3. In a panel 300 wide it runs from x = 3 to x = 297, and the left stroke
    // covers 2 to 4. The radius shrinks by the same 1, from 8 to 7, to leave the outer edge at 8.
    const QRectF inside = QRectF(rect()).adjusted(dropFrameInset + 1, dropFrameInset + 1, -dropFrameInset - 1,
                                                  -dropFrameInset - 1);
    painter.drawRoundedRect(inside, dropFrameRadius - 1, dropFrameRadius - 1);
  }
};

// The default file chooser. exec() blocks the caller in a nested event loop until the dialog
// closes; cancelling gives nullopt, which is kept apart from a list of files.
std::optional<std::vector<std::string>> openPanelChooser(QWidget& parent) {
  QFileDialog dialog(&parent, QString::fromLatin1(TerminalQueueSidebarView::fileChooserTitle));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::vector<std::string> urls;
  for (const QUrl& url : dialog.selectedUrls()) urls.push_back(url.toString(QUrl::FullyEncoded).toStdString());
  return urls;
}

}  // namespace

// The chip keeps its own copy of the attachment. Its button only reports the wish to remove
// through onRemove; the strip is brought up to date by showAttachments, not by the chip.
TerminalQueueSidebarView::AttachmentChip::AttachmentChip(const TerminalCommandQueue::Attachment& attachment,
                                                         std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), attachment_(attachment) {
  QBoxLayout* const layout = row(this, 4);
  layout->setContentsMargins(6, 3, 6, 3);
  auto* const symbol = new QLabel;
  const QColor secondary = semanticColor(SemanticColor::secondaryLabel, palette());
  symbol->setPixmap(tintedSymbol(attachment_.isImage ? "photo" : "doc", secondary, 12, devicePixelRatioF()));
  auto* const name = new ElidedLabel(Qt::ElideMiddle);
  name->setFont(queueFont(QueueTextStyle::caption));
  name->setText(queueText(attachment_.displayName));
  remove_ = queueIconButton("xmark.circle.fill", SemanticColor::tertiaryLabel, 12);
  remove_->setAccessibleName(QStringLiteral("Remove attachment"));
  connect(remove_, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] {
    if (onRemove) onRemove();
  });
  layout->addWidget(symbol);
  layout->addWidget(name);
  layout->addWidget(remove_);
  setToolTip(QUrl(queueText(attachment_.url)).toLocalFile());
}

void TerminalQueueSidebarView::AttachmentChip::paintEvent(QPaintEvent* /*event*/) {
  fillRounded(*this, 4, withAlpha(semanticColor(SemanticColor::secondaryLabel, palette()), 0.12));
}

// The panel keeps a reference to the model, so the model has to outlive it. The state object is
// made before the widgets because the row list takes a reference to it.
TerminalQueueSidebarView::TerminalQueueSidebarView(QueueSidebarViewModel& model, QWidget* parent)
    : QWidget(parent),
      model_(model),
      state_(std::make_unique<QueuePanelState>(model)),
      choose_files_(openPanelChooser) {
  setAcceptDrops(true);
  QBoxLayout* const layout = row(this, 10, QBoxLayout::TopToBottom);
  layout->setContentsMargins(10, 4, 10, 8);
  layout->addWidget(makeHeader());
  layout->addWidget(makeComposer());
  auto* const strip = new QScrollArea;
  // One line of chips: the cap of 28 less the row's margins of 2 above and below leaves 24 for a
  // chip. With both scroll bars off, they take none of that height.
  strip->setMaximumHeight(28);
  strip->setFrameShape(QFrame::NoFrame);
  strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets the row follow the size its layout asks for. Without it the row would keep the size it
  // had when it was set, before a chip was added.
  strip->setWidgetResizable(true);
  chip_row_ = new QWidget;
  row(chip_row_, 6)->setContentsMargins(0, 2, 0, 2);
  strip->setWidget(chip_row_);
  strip_ = strip;
  layout->addWidget(strip_);
  layout->addWidget(makeOptions());
  auto* const divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Sunken);
  layout->addWidget(divider);
  // The only part with a stretch factor, so spare height goes to the list and the other parts keep
  // their natural height.
  layout->addWidget(makeList(), 1);
  layout->addWidget(makeFooter());
  layout->addWidget(makeHelp());

  // A text field that has the focus takes its own paste first.
  auto* const paste = new QShortcut(QKeySequence::Paste, this);
  // Limits the shortcut to focus inside the panel. With the default window-wide context it would
  // also claim the paste key while another part of the window has the focus.
  paste->setContext(Qt::WidgetWithChildrenShortcut);
  connect(paste, &QShortcut::activated, this, [this] {
    // The clipboard may offer no data at all, hence the null check. Content without an image is
    // passed over, so the shortcut then does nothing.
    const QMimeData* const offered = QGuiApplication::clipboard()->mimeData();
    if (offered != nullptr && QueueComposerField::offersImage(*offered)) pasteImage();
  });

  // The frame belongs to no layout; resizeEvent keeps it over the whole panel. It is created after
  // the other parts, so it starts on top of them.
  drop_frame_ = new DropFrame(this);
  drop_frame_->hide();
  // A change of marks asks the existing list to restyle, without the reload that a change of
  // entries brings.
  state_->marksChanged = [this] { rows_->restyle(); };
  // From here on a model signal runs the show functions, so the widgets must exist by now. The
  // calls below fill the panel the first time, as no signal announces the values the model already
  // holds.
  bindModel();
  showHeader();
  showDraft();
  showAttachments();
  showSettings();
  showEntries();
}

TerminalQueueSidebarView::~TerminalQueueSidebarView() = default;

// Like the other make functions, returns a widget without a parent; adding it to the panel's
// layout hands its ownership to the panel.
QWidget* TerminalQueueSidebarView::makeHeader() {
  auto* const header = new QWidget;
  QBoxLayout* const stack = row(header, 4, QBoxLayout::TopToBottom);
  auto* const titleRow = new QWidget;
  QBoxLayout* const title = row(titleRow, 6);
  auto* const symbol = new QLabel;
  symbol->setPixmap(tintedSymbol("list.bullet.indent", semanticColor(SemanticColor::accent, palette()), 14,
                                 devicePixelRatioF()));
  title->addWidget(symbol);
  title->addWidget(queueLabel(QStringLiteral("Command Queue"), QueueTextStyle::headline, SemanticColor::label));
  // The target takes the flexible room, cut in the middle when short of it.
  target_ = new ElidedLabel(Qt::ElideMiddle);
  target_->setFont(queueFont(QueueTextStyle::caption));
  QPalette secondary = target_->palette();
  secondary.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, secondary));
  target_->setPalette(secondary);
  title->addWidget(target_, 1);
  scope_ = new QComboBox;
  for (const auto& [scope, text] : scopeTitles) scope_->addItem(QString::fromUtf8(text), static_cast<int>(scope));
  scope_->setFont(queueFont(QueueTextStyle::caption));
  scope_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  scope_->setToolTip(QString::fromUtf8(scopeTooltip));
  scope_->setAccessibleName(QStringLiteral("Queue scope"));
  // activated is emitted for a choice by the user and not for setCurrentIndex, so showSettings can
  // move the picker without calling setScope again.
  connect(scope_, &QComboBox::activated, this,
          [this](int at) { model_.setScope(static_cast<Scope>(scope_->itemData(at).toInt())); });
  title->addWidget(scope_);
  stack->addWidget(titleRow);

  banner_ = new RoundedPanel(6, [](const QPalette&) { return withAlpha(DesignColor::warning(), 0.12); });
  QBoxLayout* const banner = row(banner_, 6);
  banner->setContentsMargins(6, 6, 6, 6);
  auto* const warning = new QLabel;
  warning->setPixmap(tintedSymbol("exclamationmark.triangle.fill", DesignColor::warning(), 14, devicePixelRatioF()));
  banner->addWidget(warning, 0, Qt::AlignTop);
  auto* const texts = new QWidget;
  QBoxLayout* const lines = row(texts, 2, QBoxLayout::TopToBottom);
  banner_title_ = queueLabel(QString(), QueueTextStyle::caption, SemanticColor::label);
  QFont bold = banner_title_->font();
  bold.setBold(true);
  banner_title_->setFont(bold);
  banner_detail_ = queueLabel(QString(), QueueTextStyle::caption, SemanticColor::secondaryLabel);
  lines->addWidget(banner_title_);
  lines->addWidget(banner_detail_);
  banner->addWidget(texts, 0, Qt::AlignTop);
  banner->addStretch(1);
  banner_dismiss_ = queueIconButton("xmark.circle.fill", SemanticColor::secondaryLabel, 14);
  banner_dismiss_->setAccessibleName(QStringLiteral("Dismiss"));
  // Only clears the notice in the model. Whether the banner is visible is decided in showHeader
  // alone.
  connect(banner_dismiss_, &QToolButton::clicked, this, [this] { model_.abortNotice.set(std::nullopt); });
  banner->addWidget(banner_dismiss_, 0, Qt::AlignTop);
  stack->addWidget(banner_);
  return header;
}

// The draft text lives in the model and the field mirrors it: typing writes it there, and
// showDraft writes it back when the two differ. The field's onSubmit calls enqueueDraft directly,
// while its onQueueShortcut and the panel's own shortcut go through the queue button.
QWidget* TerminalQueueSidebarView::makeComposer() {
  auto* const composer = new QWidget;
  QBoxLayout* const layout = row(composer, 6);
  composer_ = new QueueComposerField;
  composer_->setFont(queueFont(QueueTextStyle::bodyMono));
  composer_->setPlaceholder(QStringLiteral("Command to queue (Ctrl+Return to add)"));
  composer_->setAccessibleName(QStringLiteral("Command to queue"));
  composer_->setToolTip(
      QStringLiteral("Will be queued for the focused pane and sent when the current command finishes."));
  composer_->onSubmit = [this] { model_.enqueueDraft(); };
  // Going through the button ties the key to the state showDraft gave it: while canQueue() is
  // false the button is disabled and the key has no effect.
  composer_->onQueueShortcut = [this] {
    if (queue_->isEnabled()) queue_->click();
  };
  composer_->onPasteImage = [this] { pasteImage(); };
  connect(composer_, &QPlainTextEdit::textChanged, this, [this] {
    const std::string text = composer_->toPlainText().toStdString();
    // Ends the round trip. When the model's draft becomes "ls", showDraft puts "ls" in the field,
    // textChanged fires, and the text found equal to the draft is not set a second time.
    if (text != model_.draftCommand.get()) model_.draftCommand.set(text);
  });
  layout->addWidget(composer_, 1, Qt::AlignTop);

  attach_ = queueIconButton("paperclip", SemanticColor::secondaryLabel, 20);
  attach_->setToolTip(QStringLiteral("Attach files (or drop them onto this panel, or paste an image)"));
  attach_->setAccessibleName(QStringLiteral("Attach files"));
  connect(attach_, &QToolButton::clicked, this, &TerminalQueueSidebarView::chooseAttachments);
  layout->addWidget(attach_, 0, Qt::AlignTop);

  queue_ = queueIconButton("plus.circle.fill", SemanticColor::accent, 20);
  queue_->setToolTip(QStringLiteral("Queue command (Ctrl+Return)"));
  queue_->setAccessibleName(QStringLiteral("Queue command"));
  auto* const shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
  // Makes Ctrl+Return work from other parts of the panel too, such as a focused check box, but not
  // from outside it.
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  connect(shortcut, &QShortcut::activated, this, [this] {
    if (queue_->isEnabled()) queue_->click();
  });
  connect(queue_, &QToolButton::clicked, this, [this] { model_.enqueueDraft(); });
  layout->addWidget(queue_, 0, Qt::AlignTop);
  return composer;
}

QWidget* TerminalQueueSidebarView::makeOptions() {
  auto* const options = new QWidget;
  QBoxLayout* const layout = row(options, 12);
  // The setter comes as a pointer to member, so one helper serves the three boxes. The slot copies
  // that pointer because it outlives this function. It listens to clicked, which setChecked does
  // not emit, so showSettings can tick a box without writing back to the model.
  const auto checkbox = [&](const char* title, const char* tooltip, void (QueueSidebarViewModel::*set)(bool)) {
    auto* const box = new QCheckBox(QString::fromUtf8(title));
    box->setFont(queueFont(QueueTextStyle::caption));
    box->setToolTip(QString::fromUtf8(tooltip));
    connect(box, &QCheckBox::clicked, this, [this, set](bool on) { (model_.*set)(on); });
    layout->addWidget(box);
    return box;
  };
  press_enter_ = checkbox("Press Return", pressEnterTooltip, &QueueSidebarViewModel::setPressEnter);
  stop_on_error_ = checkbox("Stop on error", stopOnErrorTooltip, &QueueSidebarViewModel::setStopOnError);
  auto_run_ = checkbox("Auto-run", autoRunTooltip, &QueueSidebarViewModel::setAutoRun);

  mode_picker_ = new QWidget;
  mode_picker_->setFixedWidth(120);
  mode_picker_->setToolTip(QString::fromUtf8(modeTooltip));
  QBoxLayout* const segments = row(mode_picker_, 0);
  // A button group is exclusive by default, so checking one segment unchecks the other. The ids
  // are the enum values, which lets the click handler cast an id back to a mode and showSettings
  // find a segment by its mode.
  modes_ = new QButtonGroup(mode_picker_);
  for (const auto& [mode, title] : modeTitles) {
    auto* const segment = new QToolButton;
    segment->setText(QString::fromUtf8(title));
    segment->setCheckable(true);
    segment->setFont(queueFont(QueueTextStyle::caption));
    segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    modes_->addButton(segment, static_cast<int>(mode));
    segments->addWidget(segment);
  }
  connect(modes_, &QButtonGroup::idClicked, this, [this](int id) { model_.setAttachmentMode(static_cast<Mode>(id)); });
  layout->addWidget(mode_picker_);
  layout->addStretch(1);
  return options;
}

// The empty state and the scroll area sit in the same layout, and showEntries makes exactly one of
// them visible; a hidden widget takes no room.
QWidget* TerminalQueueSidebarView::makeList() {
  auto* const list = new QWidget;
  QBoxLayout* const layout = row(list, 0, QBoxLayout::TopToBottom);
  empty_ = new QWidget;
  QBoxLayout* const empty = row(empty_, 6, QBoxLayout::TopToBottom);
  empty->setContentsMargins(0, 24, 0, 24);
  auto* const tray = new QLabel;
  tray->setPixmap(tintedSymbol("tray", semanticColor(SemanticColor::tertiaryLabel, palette()), 28, devicePixelRatioF()));
  empty->addWidget(tray, 0, Qt::AlignHCenter);
  empty->addWidget(queueLabel(QStringLiteral("Queue is empty"), QueueTextStyle::subheadline, SemanticColor::secondaryLabel),
                   0, Qt::AlignHCenter);
  QLabel* const hint = queueLabel(QStringLiteral("Type a command above and press Ctrl+Return."),
                                  QueueTextStyle::caption, SemanticColor::secondaryLabel);
  hint->setAlignment(Qt::AlignCenter);
  hint->setWordWrap(true);
  empty->addWidget(hint);
  layout->addWidget(empty_);

  // Called by the list to build the row of an entry. The callbacks outlive the reference passed
  // in, so they capture copies. Removing and reassigning need only the id, which still names the
  // entry when its position has changed; an edit carries the entry as it was when the row was
  // built.
  rows_ = new QueueRowList(*state_, [this](const QueueSidebarViewModel::UnifiedEntry& unified) {
    const UUID id = unified.entry.id;
    QueueRow::Actions actions{
        .onRemove = [this, id] { model_.removeEntry(id); },
        .onReassign = [this, id](const QueueSidebarViewModel::PaneOption& option) {
          model_.reassignEntry(id, option.surface);
        },
        .onEdit = [this, entry = unified.entry](std::string text) { state_->applyEdit(entry, std::move(text)); }};
    return new QueueRow(unified, model_.availablePanes().get(), std::move(actions));
  });
  scroll_ = new QScrollArea;
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidget(rows_);
  layout->addWidget(scroll_, 1);
  // Gets nothing beside the scroll area's stretch of 1. While that area is hidden the spacer still
  // expands, which keeps the empty state at the top.
  layout->addStretch(0);
  return list;
}

QWidget* TerminalQueueSidebarView::makeFooter() {
  auto* const footer = new QWidget;
  QBoxLayout* const layout = row(footer, 8);
  const auto action = [](std::string_view symbol, const char* title) {
    auto* const button = new QToolButton;
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFont(queueFont(QueueTextStyle::caption));
    button->setText(QString::fromUtf8(title));
    button->setIcon(symbolIcon(symbol));
    button->setIconSize(QSize(12, 12));
    return button;
  };
  run_next_ = action("play.fill", "Run next now");
  run_next_->setToolTip(QString::fromUtf8(runNextTooltip));
  connect(run_next_, &QToolButton::clicked, this, &TerminalQueueSidebarView::runNextNow);
  clear_ = action("trash", "Clear");
  clear_->setToolTip(QStringLiteral("Drop every queued command shown at the current scope."));
  // Red while it can act; greyed like any other button when it cannot.
  QPalette destructive = clear_->palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    destructive.setColor(group, QPalette::ButtonText, DesignColor::danger());
  }
  clear_->setPalette(destructive);
  connect(clear_, &QToolButton::clicked, this, [this] { model_.clearAll(); });
  layout->addWidget(run_next_);
  layout->addStretch(1);
  layout->addWidget(clear_);
  return footer;
}

QWidget* TerminalQueueSidebarView::makeHelp() {
  auto* const section = new QWidget;
  QBoxLayout* const layout = row(section, 0, QBoxLayout::TopToBottom);
  help_toggle_ = new QToolButton;
  help_toggle_->setText(QStringLiteral("How draining works"));
  help_toggle_->setCheckable(true);
  help_toggle_->setAutoRaise(true);
  help_toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  help_toggle_->setArrowType(Qt::RightArrow);
  help_toggle_->setFont(queueFont(QueueTextStyle::caption));
  layout->addWidget(help_toggle_, 0, Qt::AlignLeft);

  help_ = new QWidget;
  QBoxLayout* const content = row(help_, 6, QBoxLayout::TopToBottom);
  content->setContentsMargins(0, 4, 0, 0);
  const auto paragraph = [&](std::string_view text) {
    QLabel* const label = queueLabel(queueText(text), QueueTextStyle::caption, SemanticColor::secondaryLabel);
    label->setWordWrap(true);
    content->addWidget(label);
  };
  // Indexed from 0 to 3 below, so the list must hold at least four paragraphs. The hook snippet
  // stands between the second and the third; a change in their order has to keep the text around
  // it fitting.
  const auto& paragraphs = queueDrainingParagraphs();
  paragraph(paragraphs[0]);
  paragraph(paragraphs[1]);
  auto* const snippetBox =
      new RoundedPanel(4, [](const QPalette& palette) { return withAlpha(semanticColor(SemanticColor::secondaryLabel, palette), 0.12); });
  QBoxLayout* const snippet = row(snippetBox, 0);
  snippet->setContentsMargins(6, 6, 6, 6);
  snippet_ = queueLabel(queueText(queueStopHookSnippet()), QueueTextStyle::captionMono, SemanticColor::secondaryLabel);
  // Lets the snippet be selected with mouse or keyboard and copied; a plain label allows neither.
  snippet_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  snippet_->setWordWrap(true);
  snippet->addWidget(snippet_, 1);
  content->addWidget(snippetBox);
  paragraph(paragraphs[2]);
  paragraph(paragraphs[3]);
  // toggled fires only on a change, and the toggle starts unchecked, so the closed state has to be
  // set by hand. The right arrow above matches it.
  help_->setVisible(false);
  layout->addWidget(help_);
  // toggled also fires when code calls setChecked, unlike clicked, so the arrow, the content and
  // helpExpanded stay in step however the toggle is changed.
  connect(help_toggle_, &QToolButton::toggled, this, [this](bool open) {
    state_->helpExpanded = open;
    help_toggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    help_->setVisible(open);
  });
  return section;
}

// The signal does not say what changed, so the whole panel is shown again. That makes the early
// exits and comparisons in the show functions matter: they run on changes that have nothing to do
// with them. bindings_ holds the connection as long as the panel exists.
void TerminalQueueSidebarView::bindModel() {
  bindings_.push_back(model_.objectChanged.connect([this] {
    showHeader();
    showDraft();
    showAttachments();
    showSettings();
    showEntries();
  }));
}

void TerminalQueueSidebarView::showHeader() {
  target_->setText(queueText(state_->targetText()));
  const std::optional<QueueSidebarViewModel::AbortNotice> notice = state_->shownAbortNotice();
  banner_->setVisible(notice.has_value());
  // Without a notice the banner is already hidden, so its old texts may stay; they are replaced
  // before they can be seen again, when the next notice arrives.
  if (!notice) return;
  banner_title_->setText(queueText(queueAbortTitle(notice->exitCode)));
  banner_detail_->setText(queueText(queueAbortDetail(notice->droppedCount)));
}

void TerminalQueueSidebarView::showDraft() {
  const QString draft = queueText(model_.draftCommand.get());
  // setPlainText moves the cursor to the start and drops the undo history. While the user types,
  // the model already holds the same text, so the comparison leaves the field alone; without it
  // the cursor would jump at each key.
  if (composer_->toPlainText() != draft) composer_->setPlainText(draft);
  const bool possible = state_->canQueue();
  queue_->setEnabled(possible);
  const QColor colour = semanticColor(possible ? SemanticColor::accent : SemanticColor::secondaryLabel, palette());
  // Shown again at every change of focus: the symbol is drawn anew only in
  // another colour or at another scale.
  const qreal scale = devicePixelRatioF();
  // On the first call queue_colour_ is an invalid colour and the scale is 0, so the icon is drawn.
  // Later, a move to a screen of another scale, say from 1 to 2, draws it again to keep it sharp.
  if (colour != queue_colour_ || scale != queue_icon_scale_ || queue_->icon().isNull()) {
    queue_colour_ = colour;
    queue_icon_scale_ = scale;
    queue_->setIcon(QIcon(tintedSymbol("plus.circle.fill", queue_colour_, 20, scale)));
  }
  showHeader();
}

void TerminalQueueSidebarView::showAttachments() {
  const std::vector<TerminalCommandQueue::Attachment>& files = model_.draftAttachments().get();
  // Skips the rebuild when the files are the same. The optional is empty before the first call, so
  // that call goes through even with no files, which is what hides the strip and the mode picker
  // at the start.
  if (shown_attachments_ && *shown_attachments_ == files) return;
  shown_attachments_ = files;
  for (AttachmentChip* const chip : chips()) delete chip;
  // Deleting a chip also takes its item out of the layout, so the trailing stretch is what
  // remains. Left in place, it would stand before the new chips and push them to the right, and
  // each rebuild would add another. The cast holds because row() made this layout.
  auto* const layout = static_cast<QBoxLayout*>(chip_row_->layout());
  while (QLayoutItem* const spacer = layout->takeAt(0)) delete spacer;
  for (const TerminalCommandQueue::Attachment& file : files) {
    // Captures the id and not the index, as an index would point to another file once an earlier
    // one is gone.
    layout->addWidget(new AttachmentChip(file, [this, id = file.id] { model_.removeDraftAttachment(id); }));
  }
  layout->addStretch(1);
  strip_->setVisible(!files.empty());
  mode_picker_->setVisible(!files.empty());
}

// Reads the chips from the row's children instead of keeping a second list. They come in the order
// they were added, which is the order of the files. The row's layout is a child too, and the cast
// passes over it; it has to be dynamic_cast because AttachmentChip declares no Q_OBJECT.
std::vector<TerminalQueueSidebarView::AttachmentChip*> TerminalQueueSidebarView::chips() const {
  std::vector<AttachmentChip*> found;
  for (QObject* const child : chip_row_->children()) {
    if (auto* const chip = dynamic_cast<AttachmentChip*>(child)) found.push_back(chip);
  }
  return found;
}

void TerminalQueueSidebarView::showSettings() {
  // Looks the item up by its stored value. A scope without an item would give -1, which leaves the
  // picker with no selection.
  const int scopeAt = scope_->findData(static_cast<int>(model_.scope().get()));
  if (scopeAt != scope_->currentIndex()) scope_->setCurrentIndex(scopeAt);
  press_enter_->setChecked(model_.pressEnter().get());
  stop_on_error_->setChecked(model_.stopOnError().get());
  auto_run_->setChecked(model_.autoRun().get());
  // button() returns null for an id that no segment has; the current selection then stays as it
  // is.
  if (QAbstractButton* const segment = modes_->button(static_cast<int>(model_.attachmentMode().get()))) {
    segment->setChecked(true);
  }
}

void TerminalQueueSidebarView::showEntries() {
  const bool empty = model_.entries().get().empty();
  empty_->setVisible(empty);
  scroll_->setVisible(!empty);
  rows_->reload();
  run_next_->setEnabled(!empty);
  clear_->setEnabled(!empty);
}

// Does nothing when setFileChooser installed an empty function. A cancelled chooser and an empty
// choice both leave the draft untouched.
void TerminalQueueSidebarView::chooseAttachments() {
  if (!choose_files_) return;
  const std::optional<std::vector<std::string>> chosen = choose_files_(*this);
  if (chosen && !chosen->empty()) model_.addAttachments(*chosen);
}

void TerminalQueueSidebarView::runNextNow() { state_->runNextNow(); }

void TerminalQueueSidebarView::pasteImage() { model_.pasteImageAttachment(); }

// Wraps each dropped URL in a provider and leaves the decision to the panel state, whose answer
// tells dropEvent whether to accept. Data without URLs is passed on as an empty list.
bool TerminalQueueSidebarView::handleFileDrop(const QMimeData& data) {
  std::vector<DropItemProvider> items;
  if (data.hasUrls()) {
    for (const QUrl& url : data.urls()) {
      // Stays empty for a URL that is not a local file, yet the item is still added. Dropping a
      // local file and a web address gives two items in that order, and the second reports nullopt
      // when loaded. The provider captures this value by copy, so it can be loaded after the loop
      // has ended.
      std::optional<std::string> loaded;
      if (url.isLocalFile()) loaded = url.toString(QUrl::FullyEncoded).toStdString();
      items.push_back({.typeIdentifiers = {std::string(QueuePanelState::fileURLType)},
                       .loadText = [loaded](const DropItemProvider::TextLoaded& done) { done(loaded); }});
    }
  }
  return state_->handleFileDrop(items);
}

// The one place that changes the drop state, so the flag read by dropFrameShown and the visible
// frame agree. Raising puts the frame above its siblings again if their order has changed.
void TerminalQueueSidebarView::setDropTargeted(bool targeted) {
  state_->isDropTargeted = targeted;
  drop_frame_->setVisible(targeted);
  if (targeted) drop_frame_->raise();
}

// refresh() brings the model up to date for the time the panel was hidden. The header is then
// shown again directly, whether or not the refresh signalled a change.
void TerminalQueueSidebarView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  model_.refresh();
  showHeader();
}

void TerminalQueueSidebarView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Done while the frame is hidden as well, so it has the right size as soon as a drag shows it.
  drop_frame_->setGeometry(rect());
}

void TerminalQueueSidebarView::dragEnterEvent(QDragEnterEvent* event) {
  // An ignored drag is offered to the parent widget, so a drag without URLs can still be taken
  // further up. Only the presence of URLs is tested here; whether one is a local file is looked at
  // when it is dropped.
  if (!event->mimeData()->hasUrls()) return event->ignore();
  setDropTargeted(true);
  event->acceptProposedAction();
}

void TerminalQueueSidebarView::dragMoveEvent(QDragMoveEvent* event) {
  if (!event->mimeData()->hasUrls()) return event->ignore();
  event->acceptProposedAction();
}

void TerminalQueueSidebarView::dragLeaveEvent(QDragLeaveEvent* /*event*/) { setDropTargeted(false); }

void TerminalQueueSidebarView::dropEvent(QDropEvent* event) {
  // A drop arrives in place of a leave event, so the frame has to be taken down here too. Doing it
  // first removes it whether or not the drop is accepted.
  setDropTargeted(false);
  if (!handleFileDrop(*event->mimeData())) return event->ignore();
  event->acceptProposedAction();
}

// Registers a factory that runs when a view for the queue tab is wanted. The registry hands over
// the common base type, so the factory casts down and returns null for a model of another type.
void registerTerminalQueueSidebarView(RightSidebarViewRegistry& views) {
  views.registerPanelView(RightSidebarTab::queue, [](SidebarVMBase& model) -> std::unique_ptr<QWidget> {
    auto* const queue = dynamic_cast<QueueSidebarViewModel*>(&model);
    if (queue == nullptr) return nullptr;
    return std::make_unique<TerminalQueueSidebarView>(*queue);
  });
}

}  // namespace vorlix::ui
