// palette --options FILE [--background #RRGGBB] [--usage FILE] [--shot OUT.png] EVENT...:
// the command palette's real view offscreen over a plain host widget, given
// each event through QTest, with one JSON line of what it shows after each.

#include <QtCore/QCoreApplication>
#include <QtGui/QIcon>
#include <QtGui/QKeySequence>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ToolNumbers.h"
#include "base/Defaults.h"
#include "terminal/palette/CommandPaletteModel.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/terminal/palette/CommandPaletteArgumentField.h"
#include "ui/terminal/palette/CommandPaletteFooter.h"
#include "ui/terminal/palette/CommandPaletteView.h"
#include "ui/terminal/palette/CommandTable.h"
#include "vorlix-kit.h"

namespace vorlix::kit {
namespace {

using Json = nlohmann::ordered_json;

constexpr int host_width = 640;
constexpr int host_height = 420;
// Serves both as the view's distance from the top and as the least margin at each side; see place.
constexpr int palette_top = 40;
constexpr int settle_ms = 20;

// One action the palette ran, appended by the callbacks that readOptions makes. `kind` points at a
// string literal, and `argument` is set only for the "argument" kind.
struct Run {
  std::string title;
  const char* kind;
  std::optional<std::string> argument;
};

// Empty parts in the middle are kept, so later fields hold their places: "a,,b" gives three parts.
// A trailing separator adds none, and an empty text gives an empty list.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

// A column that is missing and one that is empty mean the same, so a line may stop early or skip a
// column with two tabs.
std::optional<std::string> nonEmpty(const std::vector<std::string>& fields, std::size_t at) {
  if (at >= fields.size() || fields[at].empty()) return std::nullopt;
  return fields[at];
}

// One option per line: title TAB subtitle TAB badge TAB flags, the flags a
// comma list of arg=PROMPT, default=TEXT, alt=HINT, emph and id=COMMANDID,
// and for the looks icon=SYMBOL, color=#RRGGBB, keys=GLYPH+GLYPH… and
// tip=DESCRIPTION.
std::expected<std::vector<CommandOption>, std::string> readOptions(const std::string& path, std::vector<Run>& ran) {
  std::ifstream file(path);
  if (!file) return std::unexpected("palette: cannot read " + path);
  std::vector<CommandOption> options;
  std::size_t number = 0;
  for (std::string line; std::getline(file, line);) {
    // Counted before empty lines are skipped, so the number in an error is the line's real place
    // in the file.
    ++number;
    // Also guarantees that `fields` has a first entry below, since splitting an empty line would
    // give none.
    if (line.empty()) continue;
    const std::vector<std::string> fields = split(line, '\t');
    CommandOptionFields option{.title = fields[0], .subtitle = nonEmpty(fields, 1), .badge = nonEmpty(fields, 2)};
    for (const std::string& flag : split(nonEmpty(fields, 3).value_or(""), ',')) {
      const std::size_t equals = flag.find('=');
      const std::string name = flag.substr(0, equals);
      const std::string value = equals == std::string::npos ? "" : flag.substr(equals + 1);
      if (name == "arg") {
        option.argumentPrompt = value;
        // Keeps a reference to `ran`, which must therefore outlive the options and the model they
        // move into. The title is copied, as `option` is moved away at the end of the pass.
        option.argumentAction = [&ran, title = option.title](const std::string& text) {
          ran.push_back({title, "argument", text});
        };
      } else if (name == "default") {
        option.argumentDefault = value;
      } else if (name == "alt") {
        option.alternateHint = value;
        option.alternateAction = [&ran, title = option.title] { ran.push_back({title, "alternate", std::nullopt}); };
      } else if (name == "emph" && equals == std::string::npos) {
        option.emphasis = true;
      } else if (name == "id") {
        option.commandID = value;
      } else if (name == "icon") {
        option.leadingIcon = value;
      } else if (name == "color") {
        option.leadingColor = Rgba::fromHexString(value);
        if (!option.leadingColor)
          return std::unexpected("palette: " + path + ":" + std::to_string(number) + ": no colour " + value);
      } else if (name == "keys") {
        option.symbols = split(value, '+');
      } else if (name == "tip") {
        option.description = value;
      } else if (!flag.empty()) {
        // Reached by an unknown name and also by "emph" with a value, such as "emph=1". Empty
        // flags, as between two commas, are passed over.
        return std::unexpected("palette: " + path + ":" + std::to_string(number) + ": no flag " + flag);
      }
    }
    // Every option gets a primary action, whatever its flags; the argument and alternate actions
    // come only with "arg" and "alt". It is set before the move because it copies the title.
    option.action = [&ran, title = option.title] { ran.push_back({title, "primary", std::nullopt}); };
    options.emplace_back(std::move(option));
  }
  return options;
}

// A defaults store of its own in a temporary folder, so that runs never
// touch the user's record; it holds the usage file's statistics when given.
class ScratchDefaults {
 public:
  ScratchDefaults() {
    // mkdtemp writes the final name over the X's in place, so the pattern has to be a writable
    // string. If it fails, `folder_` stays empty and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-kit-palette-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    defaults_ = std::make_unique<Defaults>(folder_);
  }
  ~ScratchDefaults() {
    // The store goes before its folder, so that it is not still alive over files that have been
    // deleted. The error_code form of remove_all keeps a failed removal from throwing out of the
    // destructor.
    defaults_.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  Defaults& defaults() { return *defaults_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Defaults> defaults_;
};

// Stores the file's bytes unparsed under the usage tracker's own key. It has to run before the
// tracker is made, so that the statistics are there from its start.
std::expected<void, std::string> loadUsage(const std::string& path, Defaults& defaults) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::unexpected("palette: cannot read " + path);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  defaults.set(CommandUsageTracker::defaultsKey, DefaultsValue(DefaultsValue::Data(bytes.begin(), bytes.end())));
  return {};
}

// Absent text becomes JSON null, which keeps it apart from an empty string.
Json optionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

// Reads most values from the widgets themselves, so the line tells what the view shows; the open
// state, selection and scheme come from `presented` and the model. Keys are the same on each line,
// with null for a missing selection, argument or alternate label, and ordered_json keeps them in
// the order written.
Json readout(const Published<bool>& presented, CommandPaletteModel& model, ui::CommandPaletteView& view,
             const std::vector<Run>& ran) {
  Json rows = Json::array();
  for (const PaletteRowLook& look : view.table()->looks()) rows.push_back(look.option.title());
  Json argument;
  if (model.argumentMode()) {
    argument = {{"prompt", view.argumentField()->placeholderText().toStdString()},
                {"value", view.argumentField()->text().toStdString()}};
  }
  const ui::CommandPaletteFooter& footer = *view.footer();
  Json runs = Json::array();
  for (const Run& run : ran)
    runs.push_back({{"title", run.title}, {"kind", run.kind}, {"argument", optionalText(run.argument)}});
  return {{"open", presented.get()},
          {"query", view.queryField()->text().toStdString()},
          {"selected", model.selectedIndex() ? Json(*model.selectedIndex()) : Json()},
          {"rows", std::move(rows)},
          {"argument", std::move(argument)},
          {"footer",
           {{"primary", footer.primaryLabel()->text().toStdString()},
            {"alternate",
             footer.alternateGroup()->isHidden() ? Json() : Json(footer.alternateLabel()->text().toStdString())},
            {"recent", !footer.recentLabel()->isHidden()}}},
          {"scheme", model.usesLightScheme() ? "light" : "dark"},
          {"ran", std::move(runs)}};
}

// Counts the rows now in the table from 0, so the same number can mean another option after typing
// has changed the list. With three rows "0" to "2" pass, while "3", "-1" and "x" give nullopt.
std::optional<int> rowOf(std::string_view text, const ui::CommandPaletteView& view) {
  const std::optional<int> row = nimbrel::tools::parseNumber<int>(text);
  if (!row || *row < 0 || static_cast<std::size_t>(*row) >= view.table()->looks().size()) return std::nullopt;
  return row;
}

// Sends one event; an error names what it could not do.
std::expected<void, std::string> send(std::string_view event, CommandPaletteModel& model,
                                      ui::CommandPaletteView& view) {
  // Chosen anew for each event, because an earlier one may have switched the palette in or out of
  // argument mode. The cast gives both branches one type.
  QWidget* const field = model.argumentMode() ? static_cast<QWidget*>(view.argumentField()) : view.queryField();
  // Only the first colon separates, so the value may hold more: "type:a:b" types "a:b".
  const std::size_t colon = event.find(':');
  const std::string_view kind = event.substr(0, colon);
  const std::string_view value = colon == std::string_view::npos ? std::string_view() : event.substr(colon + 1);
  if (kind == "type") {
    QTest::keyClicks(field, QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
  } else if (kind == "key") {
    const QKeySequence sequence =
        QKeySequence::fromString(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    // A sequence can hold several chords, as in "Ctrl+K, Ctrl+C", but one event is one chord. The
    // count is tested first, since an empty sequence has no entry 0 to look at.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
      return std::unexpected("no key " + std::string(value));
    QTest::keyClick(field, sequence[0].key(), sequence[0].keyboardModifiers());
  } else if (kind == "click" || kind == "menu") {
    const std::optional<int> row = rowOf(value, view);
    if (!row) return std::unexpected("no row " + std::string(value));
    if (kind == "click") {
      // The click goes to the viewport, the child that receives a scrolling widget's mouse events,
      // at the middle of the row's rectangle.
      QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {}, view.table()->rowRect(*row).center());
    } else if (const auto menu = view.table()->contextMenuFor(*row); menu && !menu->actions().isEmpty()) {
      // Runs the menu's first action directly, without opening the menu. A row with no menu, or an
      // empty one, does nothing and is not an error.
      menu->actions().front()->trigger();
    }
  } else if (kind == "focusout" && value.empty()) {
    field->clearFocus();
  } else {
    return std::unexpected("no event " + std::string(event));
  }
  return {};
}

// The rows' symbols from the desktop's icon themes, as the application finds
// them on a desktop: the offscreen platform knows no theme folders, and no
// theme when no desktop names one.
void useDesktopIcons() {
  // The paths Qt already has stay in front; each data folder adds its "icons" subfolder after
  // them, so "/usr/share" adds "/usr/share/icons". An unset or empty XDG_DATA_DIRS falls back to
  // the two usual folders.
  QStringList paths = QIcon::themeSearchPaths();
  const char* const dataDirs = std::getenv("XDG_DATA_DIRS");
  const QString dirs = dataDirs != nullptr && *dataDirs != '\0' ? QString::fromLocal8Bit(dataDirs)
                                                                : QStringLiteral("/usr/local/share:/usr/share");
  for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) paths << dir + QStringLiteral("/icons");
  QIcon::setThemeSearchPaths(paths);
  // "hicolor" is the bare fallback theme, so it counts as no choice; a theme that is really set is
  // left alone.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor")) {
    QIcon::setThemeName(QStringLiteral("Adwaita"));
  }
}

// A changed text lays out its row, then the row its parent, each on a turn
// of its own: a few turns of the event loop, as a window would have them.
void settle() { QTest::qWait(settle_ms); }

// Leaves a margin of palette_top at each side: in the 640 wide host at most 560 remain, and a view
// of that width sits at x = 40. The width is fixed before adjustSize so that the height is worked
// out for it.
void place(ui::CommandPaletteView& view, const QWidget& host) {
  const int width = std::min(ui::CommandPaletteView::maximumWidth, host.width() - 2 * palette_top);
  view.setFixedWidth(width);
  view.adjustSize();
  view.move((host.width() - width) / 2, palette_top);
}

}  // namespace

int palette(Arguments arguments) {
  std::optional<std::string> optionsPath;
  std::optional<std::string> usagePath;
  std::optional<std::string> shotPath;
  Rgba background{.red = 0.11, .green = 0.11, .blue = 0.12, .alpha = 1};
  std::vector<std::string_view> events;
  // Options and events may be mixed; the events keep their order among themselves, and a repeated
  // option keeps its last value.
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view word = arguments[at];
    if (!word.starts_with("--")) {
      events.push_back(word);
      continue;
    }
    if (at + 1 == arguments.size()) return usageError("palette: " + std::string(word) + " wants a value");
    // Stepping `at` here consumes the value, so the loop does not see it again as an event, and a
    // value may itself begin with "--".
    const std::string value(arguments[++at]);
    if (word == "--options") {
      optionsPath = value;
    } else if (word == "--usage") {
      usagePath = value;
    } else if (word == "--shot") {
      shotPath = value;
    } else if (word == "--background") {
      // The shape is checked before the parse, so that only "#" and six more characters reach
      // fromHexString.
      const std::optional<Rgba> colour =
          value.starts_with('#') && value.size() == 7 ? Rgba::fromHexString(value) : std::nullopt;
      if (!colour) return usageError("palette: --background wants #RRGGBB");
      background = *colour;
    } else {
      return usageError("palette: no option " + std::string(word));
    }
  }
  if (!optionsPath) return usageError("palette needs --options FILE");

  // Set up before any widget exists, so that icons looked up while the view is built already find
  // the theme.
  useDesktopIcons();
  ui::QtMainQueue queue;
  // Declared before the options and the model because their actions append to it by reference; it
  // must be destroyed after them.
  std::vector<Run> ran;
  auto options = readOptions(*optionsPath, ran);
  if (!options) return usageError(options.error());
  ScratchDefaults scratch;
  if (usagePath) {
    if (const auto loaded = loadUsage(*usagePath, scratch.defaults()); !loaded) return usageError(loaded.error());
  }
  // The model is given pointers to `usage` and `presented`, and the tracker a reference to the
  // scratch store. The order of these declarations makes each outlive what uses it, so keep it
  // when moving lines.
  CommandUsageTracker usage(scratch.defaults());
  Published<bool> presented{true};
  CommandPaletteModel model(CommandPaletteSetup{
      .isPresented = &presented, .backgroundColor = background, .options = std::move(*options), .usage = &usage});

  QWidget host;
  host.resize(host_width, host_height);
  QPalette hostPalette = host.palette();
  hostPalette.setColor(QPalette::Window,
                       QColor::fromRgbF(static_cast<float>(background.red), static_cast<float>(background.green),
                                        static_cast<float>(background.blue)));
  host.setPalette(hostPalette);
  // Makes the host paint its window colour, so the palette lies over the same background that the
  // model was given.
  host.setAutoFillBackground(true);
  // The host owns the view as its child and deletes it. As the host is declared after the model,
  // the view is gone before the model it refers to.
  auto* view = new ui::CommandPaletteView(model, &host);
  place(*view, host);
  host.show();
  // Lets the first show and layout finish, so that the first event meets a laid-out view.
  settle();
  for (const std::string_view event : events) {
    // The first event that cannot be sent ends the run; lines for the earlier events are already
    // out, and no picture is saved.
    if (const auto sent = send(event, model, *view); !sent) return usageError("palette: " + sent.error());
    settle();
    // An event can change the number of rows and with it the height, so the view is sized again
    // before it is read and before the next click is aimed.
    place(*view, host);
    std::printf("%s\n", readout(presented, model, *view, ran).dump().c_str());
    // Hands each line over at once, so a reader on a pipe has it before the next event is sent.
    std::fflush(stdout);
  }
  // Taken once, after the last event, and of the host, so the background around the palette is in
  // the picture. With no events it shows the palette as it opened.
  if (shotPath && !host.grab().save(QString::fromStdString(*shotPath), "PNG")) {
    std::fprintf(stderr, "vorlix-kit: cannot write %s\n", shotPath->c_str());
    return 1;
  }
  return 0;
}

}  // namespace vorlix::kit
