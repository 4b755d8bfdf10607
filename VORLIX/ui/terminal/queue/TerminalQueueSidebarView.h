#pragma once

// The Queue panel of a terminal window's right sidebar, over the window's
// Queue panel model: the header (title, the pane new commands go to, the
// scope picker, the banner of a dropped queue), the composer with its
// files and options, the queued commands or the empty state, "Run next
// now" and "Clear", and the help on draining. Files dropped on the panel
// and pasted images join the draft. It keeps only what a shown panel needs
// beside the model (QueuePanelState) and refreshes the model each time it
// is shown.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "terminal/queue/QueuePanelState.h"
#include "ui/kit/ElidedLabel.h"

namespace vorlix::ui {

class QueueComposerField;
class RightSidebarViewRegistry;
class QueueRowList;

class TerminalQueueSidebarView final : public QWidget {
 public:
  class AttachmentChip;
  // The chosen files' URLs in the chooser's order; none when cancelled.
  using FileChooser = std::function<std::optional<std::vector<std::string>>(QWidget& parent)>;

  static constexpr const char* fileChooserTitle = "Attach to Queued Command";

  explicit TerminalQueueSidebarView(QueueSidebarViewModel& model, QWidget* parent = nullptr);
  ~TerminalQueueSidebarView() override;

  QueuePanelState& state() const { return *state_; }
  void setFileChooser(FileChooser chooser) { choose_files_ = std::move(chooser); }

  void chooseAttachments();
  void runNextNow();
  // The clipboard's image joins the draft; other pastes are not the panel's.
  void pasteImage();
  // The paths a drop offers as file URLs, loaded and attached in order;
  // false when it offers none.
  bool handleFileDrop(const QMimeData& data);

  // The parts, for tests and the state read-out.
  ElidedLabel& targetLabel() const { return *target_; }
  QComboBox& scopePicker() const { return *scope_; }
  QWidget& banner() const { return *banner_; }
  QLabel& bannerTitle() const { return *banner_title_; }
  QLabel& bannerDetail() const { return *banner_detail_; }
  QToolButton& bannerDismiss() const { return *banner_dismiss_; }
  QueueComposerField& composer() const { return *composer_; }
  QToolButton& attachButton() const { return *attach_; }
  QToolButton& queueButton() const { return *queue_; }
  // The symbol's colour: the accent while queueing is possible.
  const QColor& queueButtonColour() const { return queue_colour_; }
  QWidget& attachmentStrip() const { return *strip_; }
  std::vector<AttachmentChip*> chips() const;
  QCheckBox& pressEnterBox() const { return *press_enter_; }
  QCheckBox& stopOnErrorBox() const { return *stop_on_error_; }
  QCheckBox& autoRunBox() const { return *auto_run_; }
  QWidget& modePicker() const { return *mode_picker_; }
  QWidget& emptyState() const { return *empty_; }
  QueueRowList& rowList() const { return *rows_; }
  QToolButton& runNextButton() const { return *run_next_; }
  QToolButton& clearButton() const { return *clear_; }
  QToolButton& helpToggle() const { return *help_toggle_; }
  QWidget& helpContent() const { return *help_; }
  QLabel& hookSnippet() const { return *snippet_; }
  bool dropFrameShown() const { return state_->isDropTargeted; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QWidget* makeHeader();
  QWidget* makeComposer();
  QWidget* makeOptions();
  QWidget* makeList();
  QWidget* makeFooter();
  QWidget* makeHelp();
  void bindModel();
  void showHeader();
  void showDraft();
  void showAttachments();
  void showSettings();
  void showEntries();
  void setDropTargeted(bool targeted);

  QueueSidebarViewModel& model_;
  std::unique_ptr<QueuePanelState> state_;
  FileChooser choose_files_;
  ElidedLabel* target_ = nullptr;
  QComboBox* scope_ = nullptr;
  QWidget* banner_ = nullptr;
  QLabel* banner_title_ = nullptr;
  QLabel* banner_detail_ = nullptr;
  QToolButton* banner_dismiss_ = nullptr;
  QueueComposerField* composer_ = nullptr;
  QToolButton* attach_ = nullptr;
  QToolButton* queue_ = nullptr;
  QColor queue_colour_;
  qreal queue_icon_scale_ = 0;
  QWidget* strip_ = nullptr;
  QWidget* chip_row_ = nullptr;
  QCheckBox* press_enter_ = nullptr;
  QCheckBox* stop_on_error_ = nullptr;
  QCheckBox* auto_run_ = nullptr;
  QWidget* mode_picker_ = nullptr;
  QButtonGroup* modes_ = nullptr;
  QWidget* empty_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QueueRowList* rows_ = nullptr;
  QToolButton* run_next_ = nullptr;
  QToolButton* clear_ = nullptr;
  QToolButton* help_toggle_ = nullptr;
  QWidget* help_ = nullptr;
  QLabel* snippet_ = nullptr;
  QWidget* drop_frame_ = nullptr;
  std::optional<std::vector<TerminalCommandQueue::Attachment>> shown_attachments_;
  std::vector<Connection> bindings_;
};

// One file of the draft: its symbol, its name and a remove button; its
// tooltip is the file's path.
class TerminalQueueSidebarView::AttachmentChip final : public QWidget {
 public:
  AttachmentChip(const TerminalCommandQueue::Attachment& attachment, std::function<void()> onRemove,
                 QWidget* parent = nullptr);

  const TerminalCommandQueue::Attachment& attachment() const { return attachment_; }
  QToolButton& removeButton() const { return *remove_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TerminalCommandQueue::Attachment attachment_;
  QToolButton* remove_;
};

// The right sidebar shows this panel for its "queue" tab.
void registerTerminalQueueSidebarView(RightSidebarViewRegistry& views);

}  // namespace vorlix::ui
