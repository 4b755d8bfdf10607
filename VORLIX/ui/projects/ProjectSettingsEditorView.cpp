/*
 * Builds the settings form in code: small helpers make a titled group, a text field tied to one
 * model value, a caption or a button, and the section methods join these into rows. Typed text
 * goes into the model the view owns, while Save, Cancel and the choosers are handed on to the
 * caller's Actions. The constructor has to fill form_ with the sections before their labels can be
 * measured and lined up. Changes of the icon path, the icon cache and the inspection error come
 * back through connections kept in model_changes_, which redraw the preview or the status line.
 */
#include "ui/projects/ProjectSettingsEditorView.h"

#include <algorithm>
#include <utility>

#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include "ui/kit/KitColors.h"
#include "ui/kit/SheetFooter.h"
#include "ui/kit/SheetTitle.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/projects/BoundLineEdit.h"
#include "ui/projects/ProjectPositionControls.h"
#include "ui/projects/SheetText.h"

namespace vorlix::ui {
namespace {

// In logical pixels. The preview label's fixed size and the picture drawn for it both use it, so
// they stay equal.
constexpr int iconSide = 28;
constexpr const char* localAddress = "http://localhost:3000";

// The box has no parent until the constructor adds it to the form's layout. Its object name
// identifies the section to code that walks sections().
QGroupBox* settingsGroup(const QString& title, const char* name) {
  auto* const box = new QGroupBox(title);
  box->setObjectName(QString::fromUtf8(name));
  auto* const rows = new QFormLayout(box);
  // Lets the fields take the full width left by the labels, whatever the style's own default is.
  rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  return box;
}

// The cast is unchecked, so pass only boxes made by settingsGroup, which installs a QFormLayout.
QFormLayout& settingsRows(QGroupBox* box) { return *static_cast<QFormLayout*>(box->layout()); }

// The field and its callback both refer to value itself, not to a copy, so value has to be a
// long-lived member of the model, never a local. The name becomes the object name by which the
// field can be found.
BoundLineEdit* settingsField(Published<std::string>& value, const char* name, const QString& placeholder = {},
                         const QString& help = {}) {
  auto* const field = new BoundLineEdit(value, [&value](std::string typed) { value.set(std::move(typed)); });
  field->setObjectName(QString::fromUtf8(name));
  field->setPlaceholderText(placeholder);
  field->setToolTip(help);
  return field;
}

// Keeps its own copy of action, so the caller's function need not outlive the call. An empty
// action leaves a button that does nothing when clicked.
QPushButton* settingsButton(const QString& title, const char* name, const std::function<void()>& action,
                            QWidget* parent) {
  auto* const pressed = new QPushButton(title, parent);
  pressed->setObjectName(QString::fromUtf8(name));
  // Return belongs to Save.
  pressed->setAutoDefault(false);
  QObject::connect(pressed, &QPushButton::clicked, pressed, [action] {
    if (action) action();
  });
  return pressed;
}

// A field with a "Choose…" button after it.
QWidget* withChooser(QWidget* field, const char* name, const std::function<void()>& choose) {
  auto* const row = new QWidget;
  auto* const line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  // The button is parented on creation, but the field arrives without a parent and gets the row as
  // its owner here. The stretch of 1 below gives the field the spare width and leaves the button
  // at its natural size.
  field->setParent(row);
  line->addWidget(field, 1);
  line->addWidget(settingsButton(sheetText("projects.choose", "Choose\u2026"), name, choose, row));
  return row;
}

// The scale multiplies the label's default point size: 0.9 turns 10 pt into 9 pt. The colour is
// resolved against the label's own palette when the caption is made.
QLabel* settingsCaption(const QString& text, SemanticColor color, double scale) {
  auto* const label = new QLabel(text);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * scale);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, semanticColor(color, palette));
  label->setPalette(palette);
  return label;
}

// The icon at the preview's size, filling its rounded square; the
// placeholder when there is none.
QPixmap iconPicture(const std::optional<QImage>& image, const QPalette& palette, qreal ratio) {
  // The pixmap is allocated in device pixels but painted in logical ones: at a ratio of 2 it holds
  // 56 by 56 pixels, while the painter still works in a 28 by 28 square.
  QPixmap picture(QSize(iconSide, iconSide) * ratio);
  picture.setDevicePixelRatio(ratio);
  // A new pixmap's content is undefined, and the corners outside the rounded square are never
  // painted, so they must be cleared first.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath square;
  square.addRoundedRect(QRectF(0, 0, iconSide, iconSide), 6, 6);
  painter.setClipPath(square);
  if (image) {
    // Expanding makes the shorter side fit and lets the longer one overhang, so an image that is
    // not square is cropped rather than squeezed or padded.
    const QImage scaled = image->scaled(QSize(iconSide, iconSide) * ratio, Qt::KeepAspectRatioByExpanding,
                                        Qt::SmoothTransformation);
    // The centred crop, in the scaled image's pixels. At a ratio of 2 a 100 by 50 image is scaled
    // to 112 by 56, so the crop starts at x = (112 - 56) / 2 = 28 and y = 0 and is 56 on each
    // side.
    const QRectF source((scaled.width() - iconSide * ratio) / 2, (scaled.height() - iconSide * ratio) / 2,
                        iconSide * ratio, iconSide * ratio);
    painter.drawImage(QRectF(0, 0, iconSide, iconSide), scaled, source);
    return picture;
  }
  const QColor secondary = semanticColor(SemanticColor::secondaryLabel, palette);
  painter.fillPath(square, withAlpha(secondary, 0.15));
  const int symbolSide = 16;
  // (28 - 16) / 2 = 6 logical pixels on every side, which centres the symbol.
  const int inset = (iconSide - symbolSide) / 2;
  painter.drawPixmap(inset, inset, tintedSymbol("photo", secondary, symbolSide, ratio));
  return picture;
}

// Each section lays out its own rows; one label width for all of them
// lines the fields up down the whole form.
void alignLabelColumns(const std::vector<QGroupBox*>& boxes) {
  std::vector<QWidget*> labels;
  for (QGroupBox* const box : boxes) {
    const QFormLayout& rows = settingsRows(box);
    for (int row = 0; row < rows.rowCount(); ++row) {
      // A row added as one spanning widget has no item in the label role, so captions and the URL
      // list are passed over and cannot widen the column.
      if (QLayoutItem* const label = rows.itemAt(row, QFormLayout::LabelRole); label && label->widget()) {
        labels.push_back(label->widget());
      }
    }
  }
  int widest = 0;
  for (const QWidget* label : labels) widest = std::max(widest, label->sizeHint().width());
  // With hints of 60 and 120 pixels, both labels get a minimum of 120. A section added after this
  // call would not be lined up.
  for (QWidget* const label : labels) label->setMinimumWidth(widest);
}

}  // namespace

ProjectSettingsEditorView::ProjectSettingsEditorView(std::unique_ptr<ProjectSettingsEditorModel> model,
                                                     ProjectStore& store, ProjectIconCache& icons, Actions actions,
                                                     QWidget* parent)
    : QWidget(parent), model_(std::move(model)), icons_(icons), actions_(std::move(actions)) {
  auto* const layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(14);
  layout->addWidget(new SheetTitle(sheetText("projects.settings.title", "Project Settings"), this));

  // form_ has to be set before the sections are added, since sections() reads its children. It has
  // no parent until the scroll area takes ownership of it below.
  form_ = new QWidget;
  auto* const sections = new QVBoxLayout(form_);
  sections->addWidget(identitySection(store));
  sections->addWidget(terminalSection());
  sections->addWidget(appearanceSection());
  sections->addWidget(browserSection());
  if (model_->isXcodeKind) sections->addWidget(xcodeSection());
  sections->addWidget(trackerSection());
  // Takes up the spare height when the form is shorter than the window, so the groups stay at the
  // top at their own heights.
  sections->addStretch(1);
  // The local layout named sections hides the method, hence this->.
  alignLabelColumns(this->sections());
  auto* const scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("form"));
  // Makes the form follow the width of the viewport, so that its fields stretch with the window.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(form_);
  layout->addWidget(scroll, 1);

  // Added to the outer layout rather than to the form, so the buttons stay in view while the form
  // scrolls.
  footer_ = new SheetFooter(sheetText("Cancel", "Cancel"), sheetText("projects.settings.save", "Save"), nullptr, this);
  layout->addWidget(footer_);
  // Unlike the chooser actions, onCancel and onSave are called without a check: an empty
  // std::function would throw here, so the caller must set both.
  connect(footer_->cancelButton(), &QPushButton::clicked, this, [this] { actions_.onCancel(); });
  connect(footer_->confirmButton(), &QPushButton::clicked, this, [this] { actions_.onSave(); });

  // Covers later edits of the folder, whose inspection result would otherwise belong to the
  // previous path. The first inspection is started separately below.
  model_changes_.push_back(model_->folderPath.changed.connect([this](const std::string&) {
    if (model_->isXcodeKind) model_->restartXcodeInspection();
  }));
  // Comes last, when the status label of an Xcode project is already observing the error and can
  // show the outcome.
  model_->startXcodeInspection();
}

// Members are destroyed in reverse order and child widgets after them, in QWidget's destructor.
// The connections are therefore destroyed while the model and the labels that their callbacks use
// still exist.
ProjectSettingsEditorView::~ProjectSettingsEditorView() = default;

// Looks at direct children only. The cast drops the form's layout, which is a child object too,
// and leaves the group boxes in the order they were added.
std::vector<QGroupBox*> ProjectSettingsEditorView::sections() const {
  std::vector<QGroupBox*> found;
  for (QObject* child : form_->children()) {
    if (auto* const box = qobject_cast<QGroupBox*>(child)) found.push_back(box);
  }
  return found;
}

QGroupBox* ProjectSettingsEditorView::identitySection(ProjectStore& store) {
  ProjectSettingsEditorModel& fields = *model_;
  QGroupBox* const box = settingsGroup(sheetText("projects.settings.identity", "Identity"), "identity");
  QFormLayout& rows = settingsRows(box);
  rows.addRow(sheetText("projects.settings.name", "Name"), settingsField(fields.name, "name"));
  rows.addRow(sheetText("projects.settings.folder", "Folder"),
              withChooser(settingsField(fields.folderPath, "folderPath", {},
                                    sheetText("projects.settings.folderHelp",
                                              "Working directory new terminals open in.")),
                          "chooseFolder", actions_.onPickFolder));

  auto* const icon = new QWidget;
  icon->setObjectName(QStringLiteral("iconRow"));
  icon->setToolTip(sheetText("projects.settings.iconHelp",
                             "Square PNG recommended. Replaces the letter glyph in the project rail."));
  auto* const iconLine = new QHBoxLayout(icon);
  iconLine->setContentsMargins(0, 0, 0, 0);
  iconLine->addStretch(1);
  icon_preview_ = new QLabel(icon);
  icon_preview_->setObjectName(QStringLiteral("iconPreview"));
  icon_preview_->setFixedSize(iconSide, iconSide);
  iconLine->addWidget(icon_preview_);
  iconLine->addWidget(
      settingsButton(sheetText("projects.choose", "Choose\u2026"), "chooseIcon", actions_.onPickIcon, icon));
  // Needs to exist, like icon_preview_, before the observers below are set up, because showIcon
  // uses both without a null check.
  clear_icon_ = settingsButton(sheetText("projects.settings.clear", "Clear"), "clearIcon", actions_.onClearIcon, icon);
  iconLine->addWidget(clear_icon_);
  rows.addRow(sheetText("projects.settings.icon", "Icon"), icon);
  // Nothing else calls showIcon while the view is being built, so the first picture and the first
  // state of the Clear button depend on observe.
  model_changes_.push_back(fields.iconPath.observe([this](const std::string&) { showIcon(); }));
  // The path can stay the same while the cache's content changes, so the generation is watched as
  // well.
  model_changes_.push_back(icons_.generation.observe([this](std::uint64_t) { showIcon(); }));

  rows.addRow(sheetText("projects.settings.color", "Color (#RRGGBB)"), settingsField(fields.colorHex, "colorHex"));
  // Gets the store rather than the model: a move is not one of the edits that wait for Save.
  position_ = new ProjectPositionControls(store, fields.projectId);
  auto* const order = new QWidget;
  order->setObjectName(QStringLiteral("orderRow"));
  order->setToolTip(sheetText("projects.settings.orderHelp",
                              "Position among all projects (rail and More popover). Changes apply immediately."));
  auto* const orderLine = new QHBoxLayout(order);
  orderLine->setContentsMargins(0, 0, 0, 0);
  orderLine->addStretch(1);
  position_->setParent(order);
  orderLine->addWidget(position_);
  rows.addRow(sheetText("projects.settings.order", "Order"), order);
  return box;
}

// Clear depends on the path, not on the image: a path whose image the cache does not have shows
// the placeholder, yet can still be cleared. The device pixel ratio is read anew on each call.
void ProjectSettingsEditorView::showIcon() {
  const std::string& path = model_->iconPath.get();
  clear_icon_->setVisible(!path.empty());
  icon_preview_->setPixmap(iconPicture(icons_.icon(path), palette(), devicePixelRatioF()));
}

// The example values are placeholders and never reach the model: a field left blank stays an empty
// string there.
QGroupBox* ProjectSettingsEditorView::terminalSection() {
  ProjectSettingsEditorModel& fields = *model_;
  QGroupBox* const box = settingsGroup(sheetText("projects.settings.terminal", "Terminal"), "terminal");
  QFormLayout& rows = settingsRows(box);
  rows.addRow(sheetText("projects.settings.shell", "Shell"),
              settingsField(fields.defaultShell, "defaultShell", QStringLiteral("/bin/zsh")));
  rows.addRow(sheetText("projects.settings.startup", "Startup command"),
              settingsField(fields.startupCommand, "startupCommand", QStringLiteral("npm start")));
  rows.addRow(QStringLiteral(".env / .envrc"),
              withChooser(settingsField(fields.envFilePath, "envFilePath"), "chooseEnvFile", actions_.onPickEnvFile));
  return box;
}

QGroupBox* ProjectSettingsEditorView::appearanceSection() {
  ProjectSettingsEditorModel& fields = *model_;
  QGroupBox* const box = settingsGroup(sheetText("projects.settings.appearance", "Appearance"), "appearance");
  QFormLayout& rows = settingsRows(box);
  rows.addRow(sheetText("projects.settings.theme", "Theme name"),
              settingsField(fields.theme, "theme", sheetText("projects.settings.themeDefault", "Default")));
  // The size is edited as plain text and is neither parsed nor limited here.
  rows.addRow(sheetText("projects.settings.fontSize", "Font size (pt)"),
              settingsField(fields.fontSizeText, "fontSizeText", QStringLiteral("13")));
  return box;
}

QGroupBox* ProjectSettingsEditorView::browserSection() {
  ProjectSettingsEditorModel& fields = *model_;
  QGroupBox* const box = settingsGroup(sheetText("projects.settings.browser", "Browser"), "browser");
  QFormLayout& rows = settingsRows(box);
  // One constant feeds both the placeholder and the tooltip, so the two cannot name different
  // addresses.
  const QString address = QString::fromUtf8(localAddress);
  rows.addRow(sheetText("projects.settings.defaultURL", "Default URL"),
              settingsField(fields.browserDefaultURL, "browserDefaultURL", address,
                        sheetText("projects.settings.defaultURLHelp",
                                  "URL the in-app browser opens for this project when spawning a fresh tab. Leave "
                                  "blank to fall through to the global default (") +
                            address + QStringLiteral(").")));

  auto* const block = new QWidget;
  auto* const column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(settingsCaption(sheetText("projects.settings.additionalURLs", "Additional URLs"),
                            SemanticColor::secondaryLabel, 0.9));
  // Seeded once from the model and one-way from then on: typing updates the model, but a change
  // made to the model elsewhere would not appear here. Seeding happens before the connection, so
  // it causes no write.
  auto* const editor = new QPlainTextEdit(QString::fromStdString(fields.browserAdditionalURLsText.get()), block);
  editor->setObjectName(QStringLiteral("browserAdditionalURLsText"));
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // 12 logical pixels, as the fields around it are measured; typographic
  // points would set it a third larger than they are.
  mono.setPixelSize(12);
  editor->setFont(mono);
  editor->setMinimumHeight(60);
  editor->setMaximumHeight(100);
  // Tab moves on to the next field, as in the rest of the form, instead of putting a tab character
  // into the list.
  editor->setTabChangesFocus(true);
  // The capture refers to the model object, not to the local name fields, so it stays valid after
  // this method returns.
  connect(editor, &QPlainTextEdit::textChanged, editor, [&fields, editor] {
    fields.browserAdditionalURLsText.set(editor->toPlainText().toStdString());
  });
  column->addWidget(editor);
  column->addWidget(settingsCaption(sheetText("projects.settings.additionalURLsHelp",
                                      "One URL per line. Opened alongside the default URL the first time the in-app "
                                      "browser activates this project."),
                            SemanticColor::tertiaryLabel, 0.8));
  // Added without a label so that it spans both columns.
  rows.addRow(block);
  return box;
}

QGroupBox* ProjectSettingsEditorView::xcodeSection() {
  ProjectSettingsEditorModel& fields = *model_;
  QGroupBox* const box = settingsGroup(QStringLiteral("Xcode"), "xcode");
  QFormLayout& rows = settingsRows(box);
  // Inspecting lists nothing on this platform, so the section shows its
  // outcome and the free-text rows, never a spinner or pickers.
  QLabel* const status = settingsCaption({}, SemanticColor::label, 0.9);
  status->setObjectName(QStringLiteral("xcodeStatus"));
  // Starts from the caption's palette so that only the text colour is replaced.
  QPalette red = status->palette();
  red.setColor(QPalette::WindowText, QColor(0xFF, 0x3B, 0x30));
  status->setPalette(red);
  // The label must be in the box before the observer runs: making a widget visible while it has no
  // parent would open it as a window of its own.
  rows.addRow(status);
  // No error means an empty text and a hidden label, so the section then starts with the Scheme
  // row.
  model_changes_.push_back(fields.xcodeInspectError.observe([status](const std::optional<std::string>& error) {
    status->setText(QString::fromStdString(error.value_or("")));
    status->setVisible(error.has_value());
  }));
  rows.addRow(sheetText("projects.settings.scheme", "Scheme"),
              settingsField(fields.xcodeScheme, "xcodeScheme", QStringLiteral("App"),
                        sheetText("projects.settings.schemeHelp",
                                  "Substituted for \\${SCHEME} in Run Actions like 'Archive for TestFlight'.")));
  rows.addRow(sheetText("projects.settings.configuration", "Configuration"),
              settingsField(fields.xcodeConfiguration, "xcodeConfiguration", QStringLiteral("Release")));
  rows.addRow(sheetText("projects.settings.destination", "Destination"),
              settingsField(fields.xcodeDestination, "xcodeDestination",
                        QStringLiteral("platform=iOS Simulator,name=iPhone 16 Pro,OS=latest"),
                        sheetText("projects.settings.destinationHelp",
                                  "Substituted for \\${DESTINATION} in Run Actions. Use xcodebuild's -destination "
                                  "format.")));
  return box;
}

QGroupBox* ProjectSettingsEditorView::trackerSection() {
  QGroupBox* const box = settingsGroup(sheetText("projects.settings.tracker", "Issue tracker"), "tracker");
  // Fixed text that reads nothing from the model; the scale of 1.0 keeps the default size.
  settingsRows(box).addRow(settingsCaption(sheetText("projects.settings.trackerUnavailable",
                                       "Issue tracker connections are not available yet."),
                             SemanticColor::secondaryLabel, 1.0));
  return box;
}

}  // namespace vorlix::ui
