// vorlix-splitview W H: a window's split tree view of W x H logical pixels
// at one pixel per point, offscreen unless QT_QPA_PLATFORM says otherwise,
// over quiet panes named by a word (one name is one pane for the whole run).
// It plays the window's owner: resizes are applied to its tree at once,
// every other operation is only reported. One command a line, each
// answered with one line. PATH is "-" for the root or a string of L and R;
// coordinates are the view's unless said otherwise.
//
//   tree JSON                     ok, or error MESSAGE (the coded tree, leaves {"name": N})
//   layout                        {"panes": [{"name", "visible", "model", "rect"}],
//                                  "dividers": [{"path", "model", "line", "hit"}]}
//   drag PATH X Y [X Y ...]       press on the divider's centre, move through the
//                                 points, release: [{"op": "resize", "path", "from", "ratio"}]
//   dblclick PATH                 [{"op": "equalize", "leaf": N}]
//   a11y PATH                     {"label", "hint", "value"}
//   a11y PATH increment|decrement the operations sent
//   zone W H X Y                  left, right, top or bottom
//   drop SOURCE TARGET X Y        {"zone", "highlight": [x, y, w, h] in the pane, "ops": [...]}
//   diff [LEFT, RIGHT]            {"rows": [[line, lhs, rhs, differs]], "footer": TEXT}
//
// A line that is no command answers "error usage".

#include <QtCore/QMimeData>
#include <QtGui/QAccessible>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/MainThread.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/FocusedSurface.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/testing/CoreForTests.h"
#include "terminal/splits/SplitTreeCoding.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/terminal/splits/PaneDiffView.h"
#include "ui/terminal/splits/SplitDivider.h"
#include "ui/terminal/splits/TerminalSplitLeaf.h"
#include "ui/terminal/splits/TerminalSplitTreeView.h"

namespace {

using vorlix::SplitPath;
using vorlix::SplitRect;
using vorlix::SurfaceTree;
using vorlix::SurfaceViewModel;
using vorlix::TerminalSplitOperation;
using vorlix::ui::SplitDivider;
using vorlix::ui::TerminalSplitLeaf;
using vorlix::ui::TerminalSplitTreeView;
using nlohmann::json;

// The answer to an unknown command and to arguments that cannot be used. Each input line gets
// exactly one answer line, so mistakes are answered here on standard output as well.
constexpr std::string_view usage = "error usage";

// Reads PATH one letter at a time from the root down, so "LR" is the left child's right child and
// "-" is the empty path of the root. Any other letter gives none.
std::optional<SplitPath> pathNamed(const std::string& word) {
  SplitPath path;
  if (word == "-") return path;
  for (const char step : word) {
    if (step != 'L' && step != 'R') return std::nullopt;
    path.path.push_back(step == 'L' ? SplitPath::Component::left : SplitPath::Component::right);
  }
  // An empty word leaves the loop without a step and would otherwise pass for the root; this keeps
  // a missing argument apart from "-".
  return word.empty() ? std::nullopt : std::optional(path);
}

// The inverse of pathNamed: a path printed in an answer can be given back as the PATH of a later
// command.
std::string pathText(const SplitPath& path) {
  if (path.path.empty()) return "-";
  std::string text;
  for (const SplitPath::Component step : path.path) text += step == SplitPath::Component::left ? 'L' : 'R';
  return text;
}

json rect(const SplitRect& r) { return json::array({r.x, r.y, r.width, r.height}); }
json rect(const QRect& r) { return json::array({r.x(), r.y(), r.width(), r.height()}); }

// The panes by name, which the app's delegate finds by identifier.
class NamedPanes final : public vorlix::App::Delegate {
 public:
  explicit NamedPanes(const vorlix::App& app) : app_(app) {}

  // Makes the pane the first time a name is asked for and returns the same one from then on, so
  // its id and its place in later trees stay the same. The returned reference points into the map,
  // whose entries do not move when other names are added.
  const std::shared_ptr<SurfaceViewModel>& operator()(const std::string& name) {
    auto found = panes_.find(name);
    if (found == panes_.end()) {
      vorlix::SurfaceConfiguration configuration;
      // Run without arguments, cat prints nothing until it is given input, which keeps the pane
      // quiet.
      configuration.command = "/bin/cat";
      found = panes_.emplace(name, SurfaceViewModel::create(app_, configuration)).first;
    }
    return found->second;
  }
  // Compares addresses, not ids or names, and answers "?" for a pane that was not made here.
  std::string nameOf(const SurfaceViewModel& pane) const {
    for (const auto& [name, held] : panes_) {
      if (held.get() == &pane) return name;
    }
    return "?";
  }
  // Searches the panes made so far, in a tree or not; null when none has the id.
  std::shared_ptr<SurfaceViewModel> findSurface(const vorlix::UUID& id) const override {
    for (const auto& [name, pane] : panes_) {
      if (pane->id == id) return pane;
    }
    return nullptr;
  }

 private:
  const vorlix::App& app_;
  std::map<std::string, std::shared_ptr<SurfaceViewModel>> panes_;
};

// Turns a command line into calls or synthetic events on the view and collects what the view sends
// back. The events are delivered synchronously; the view's callbacks append to sent_, and takeSent
// empties it into the answer of the command that caused it. The tree and the panes last from one
// command to the next, so a drag acts on whatever earlier commands left.
class Driver {
 public:
  Driver(vorlix::App& app, vorlix::ui::QtMainQueue& queue, int width, int height)
      : app_(app),
        queue_(queue),
        panes_(app),
        view_(app, {}, [this](const TerminalSplitOperation& operation) { perform(operation); }, focus_) {
    app_.delegate = &panes_;
    // Equalizing is only reported, with the name of the leaf the view passes; the tree keeps its
    // ratios.
    view_.useEqualizer([this](const SurfaceViewModel& pane) {
      sent_.push_back({{"op", "equalize"}, {"leaf", panes_.nameOf(pane)}});
    });
    // Sized before it is shown, so the view first appears at the requested size.
    view_.resize(width, height);
    view_.show();
  }
  // The app outlives the driver, while panes_ goes away with it, so the app must not keep pointing
  // at it.
  ~Driver() { app_.delegate = nullptr; }

  std::string answer(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::string rest;
    // Skips the blanks after the command but keeps those further on, so JSON with spaces reaches
    // tree and diff whole. Without arguments the read fails and rest stays empty.
    std::getline(in >> std::ws, rest);
    std::istringstream words(rest);
    if (command == "tree") return tree(rest);
    if (command == "layout") return layout().dump();
    if (command == "drag") return drag(words);
    if (command == "dblclick") return doubleClick(words);
    if (command == "a11y") return accessibility(words);
    if (command == "zone") return zone(words);
    if (command == "drop") return drop(words);
    if (command == "diff") return diff(rest);
    return std::string(usage);
  }

 private:
  // The view's operation callback. A resize is recorded and then applied, so the next mouse move
  // of the same drag meets the new ratio; a drop is recorded only.
  void perform(const TerminalSplitOperation& operation) {
    if (const auto* resize = std::get_if<TerminalSplitOperation::Resize>(&operation.value)) {
      const SurfaceTree& tree = view_.tree();
      const auto& split = *resize->node->asSplit();
      // Recorded before the tree is replaced: the path is looked up in the old tree, and "from" is
      // the ratio the split had until now. A drag through several points can thus give several
      // entries, each starting from the ratio then in force.
      sent_.push_back({{"op", "resize"},
                       {"path", pathText(tree.root()->path(*resize->node).value_or(SplitPath{}))},
                       {"from", split.ratio},
                       {"ratio", resize->ratio}});
      auto replaced = tree.replace(
          *resize->node, SurfaceTree::Node::makeSplit(split.direction, resize->ratio, split.left, split.right));
      // When the node cannot be replaced the view keeps its tree, though the operation is already
      // recorded.
      if (replaced) view_.setTree(std::move(*replaced));
      return;
    }
    // Resize has returned above, so a Drop is expected here; std::get throws for any other
    // alternative.
    const auto& drop = std::get<TerminalSplitOperation::Drop>(operation.value);
    sent_.push_back({{"op", "drop"},
                     {"payload", panes_.nameOf(*drop.payload)},
                     {"destination", panes_.nameOf(*drop.destination)},
                     {"zone", std::string(rawValue(drop.zone))}});
  }

  // Runs the posted work first, so operations sent from it belong to this answer and not to the
  // next one. Emptying sent_ lets the next command start from nothing.
  json takeSent() {
    queue_.runPosted();
    json sent = json::array();
    for (json& operation : sent_) sent.push_back(std::move(operation));
    sent_.clear();
    return sent;
  }

  std::string tree(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value, which is tested on the
    // next line.
    const json coded = json::parse(text, nullptr, false);
    if (coded.is_discarded()) return "error not JSON";
    auto decoded = vorlix::decode(coded, [this](const json& leaf) -> std::expected<std::shared_ptr<SurfaceViewModel>,
                                                                                 vorlix::SplitTreeCodingError> {
      // Checked before the name is read, so a leaf of the wrong shape becomes an error answer
      // rather than an exception.
      if (!leaf.is_object() || !leaf.contains("name") || !leaf["name"].is_string()) {
        return std::unexpected(vorlix::SplitTreeCodingError::keyNotFound("name"));
      }
      return panes_(leaf["name"].get<std::string>());
    });
    // The view is touched only after the whole tree has been decoded; an error leaves the previous
    // tree in place.
    if (!decoded) return "error " + decoded.error().message;
    view_.setTree(std::move(*decoded));
    return "ok";
  }

  // Puts the computed layout beside the real widgets: "model" comes from the view's layout, "rect"
  // and "hit" from widget geometry, so a test can compare the two.
  json layout() const {
    json panes = json::array();
    for (const auto& pane : view_.layout().panes) {
      json entry{{"name", panes_.nameOf(*pane.view)}, {"visible", pane.shown}};
      // A pane that is not shown gets neither rectangle, and its leaf is not looked up.
      if (pane.shown) {
        entry["model"] = rect(pane.model);
        entry["rect"] = rect(view_.leafOf(*pane.view)->geometry());
      }
      panes.push_back(std::move(entry));
    }
    json dividers = json::array();
    for (const auto& divider : view_.layout().dividers) {
      const SplitDivider& widget = *view_.dividerAt(divider.path);
      // A divider's "model" is its centre point [x, y], not a rectangle. "line" is the layout's
      // line converted to pixels, while "hit" is the whole widget that takes the mouse.
      dividers.push_back({{"path", pathText(divider.path)},
                          {"model", json::array({divider.centre.x, divider.centre.y})},
                          {"line", rect(vorlix::ui::pixelRect(divider.line))},
                          {"hit", rect(widget.geometry())}});
    }
    return {{"panes", std::move(panes)}, {"dividers", std::move(dividers)}};
  }

  // The divider of the split at the path the next word names, with its
  // centre; none when no divider is drawn there.
  struct NamedDivider {
    SplitDivider* widget = nullptr;
    QPointF centre;
  };
  // Takes one word from the stream and leaves the rest for the caller. The layout is asked first,
  // so a bad path, or one without a divider, gives a null widget that callers must test.
  NamedDivider dividerNamed(std::istream& words) const {
    std::string word;
    words >> word;
    const std::optional<SplitPath> path = pathNamed(word);
    const auto* const divider = path ? view_.layout().dividerAt(*path) : nullptr;
    if (divider == nullptr) return {};
    return {view_.dividerAt(*path), {divider->centre.x, divider->centre.y}};
  }

  // Takes a point of the view and sends it in the divider's own coordinates. The offset is read
  // anew for each event because a resize can move the divider in mid-drag: with the divider at x
  // 398, view x 500 becomes 102; once it stands at 498, the same point becomes 2.
  static void mouse(SplitDivider& divider, QEvent::Type type, QPointF inView, Qt::MouseButtons buttons) {
    const QPointF local = inView - QPointF(divider.pos());
    QMouseEvent event(type, local, divider.mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&divider, &event);
  }

  std::string drag(std::istream& words) {
    const auto [divider, centre] = dividerNamed(words);
    if (divider == nullptr) return std::string(usage);
    std::vector<QPointF> points;
    // Reads whole pairs only: "500 300 600" gives the single point (500, 300), and the lone 600 is
    // dropped.
    for (double x = 0, y = 0; words >> x >> y;) points.emplace_back(x, y);
    if (points.empty()) return std::string(usage);
    // A resize keeps the divider's widget.
    mouse(*divider, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    for (const QPointF& point : points) mouse(*divider, QEvent::MouseMove, point, Qt::LeftButton);
    // The button state of a release no longer holds the released button, hence NoButton here and
    // LeftButton in the moves.
    mouse(*divider, QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
    return takeSent().dump();
  }

  std::string doubleClick(std::istream& words) {
    const auto [divider, centre] = dividerNamed(words);
    if (divider == nullptr) return std::string(usage);
    // Follows the order in which Qt reports a real double click: the second press arrives as the
    // double-click event, between two releases.
    mouse(*divider, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    mouse(*divider, QEvent::MouseButtonRelease, centre, Qt::NoButton);
    mouse(*divider, QEvent::MouseButtonDblClick, centre, Qt::LeftButton);
    mouse(*divider, QEvent::MouseButtonRelease, centre, Qt::NoButton);
    return takeSent().dump();
  }

  std::string accessibility(std::istream& words) {
    SplitDivider* const divider = dividerNamed(words).widget;
    if (divider == nullptr) return std::string(usage);
    // Goes through Qt's accessibility interface, the one assistive tools use, and not through the
    // divider's own methods.
    QAccessibleInterface* const element = QAccessible::queryAccessibleInterface(divider);
    std::string adjustment;
    // No further word means the divider is only described; a word other than the two adjustments
    // is answered with the usage error and triggers nothing.
    if (!(words >> adjustment)) {
      return json{{"label", element->text(QAccessible::Name).toStdString()},
                  {"hint", element->text(QAccessible::Description).toStdString()},
                  {"value", element->text(QAccessible::Value).toStdString()}}
          .dump();
    }
    if (adjustment == "increment") {
      element->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    } else if (adjustment == "decrement") {
      element->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    } else {
      return std::string(usage);
    }
    return takeSent().dump();
  }

  static std::string zone(std::istream& words) {
    double w = 0, h = 0, x = 0, y = 0;
    if (!(words >> w >> h >> x >> y)) return std::string(usage);
    // The words give the size first and the point second, but the function takes the point first.
    return std::string(rawValue(vorlix::calculateDropZone({x, y}, {w, h})));
  }

  std::string drop(std::istream& words) {
    std::string source, target;
    double x = 0, y = 0;
    if (!(words >> source >> target >> x >> y)) return std::string(usage);
    // An unknown source name makes a new pane, so a pane outside the tree can be dragged in. The
    // target must have a leaf in the view. The reference stays good while the target is looked up,
    // even if that adds a pane.
    const std::shared_ptr<SurfaceViewModel>& dragged = panes_(source);
    TerminalSplitLeaf* const leaf = view_.leafOf(*panes_(target));
    if (leaf == nullptr) return std::string(usage);
    // The dragged pane's id is set before the first event and cleared after the last, so the leaf
    // handles all three with a drag under way.
    focus_.draggingSurfaceKey.set(dragged->id);
    const vorlix::UUID::Bytes& bytes = dragged->transferData();
    QMimeData data;
    // The length is passed explicitly because the id's bytes may include zeros, which would end a
    // C string early.
    data.setData(QString::fromLatin1(SurfaceViewModel::transferMimeType),
                 QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    // The enter and move events take whole pixels, so 10.9 becomes 10 here, while the drop event
    // below keeps the fraction.
    const QPoint at(static_cast<int>(x), static_cast<int>(y));
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(leaf, &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(leaf, &move);
    // Zone and highlight are read between the move and the drop, while the pane is still being
    // hovered; each is null when the leaf has none.
    json answer;
    const auto& zone = leaf->dropState().dropping;
    answer["zone"] = zone ? json(std::string(rawValue(*zone))) : json(nullptr);
    const std::optional<QRect> highlight = leaf->highlight();
    answer["highlight"] = highlight ? rect(*highlight) : json(nullptr);
    QDropEvent dropped(QPointF(x, y), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(leaf, &dropped);
    focus_.draggingSurfaceKey.set(std::nullopt);
    answer["ops"] = takeSent();
    return answer.dump();
  }

  static std::string diff(const std::string& text) {
    const json texts = json::parse(text, nullptr, false);
    // Text that is not JSON gives a discarded value, which is no array, so this one test covers it
    // too. The sizes are checked before the elements are read.
    if (!texts.is_array() || texts.size() != 2 || !texts[0].is_string() || !texts[1].is_string()) {
      return std::string(usage);
    }
    const vorlix::ui::PaneDiffView view({"", "", texts[0].get<std::string>(), texts[1].get<std::string>()}, nullptr);
    json rows = json::array();
    for (const vorlix::PaneDiffRow& row : view.rows()) rows.push_back({row.line, row.lhs, row.rhs, row.differs()});
    return json{{"rows", std::move(rows)}, {"footer", view.footerText().toStdString()}}.dump();
  }

  vorlix::App& app_;
  vorlix::ui::QtMainQueue& queue_;
  NamedPanes panes_;
  // Passed to view_'s constructor, so it must be declared before view_; it is then also destroyed
  // after it.
  vorlix::FocusedSurface focus_;
  TerminalSplitTreeView view_;
  // Operations received since the last takeSent, in order of arrival.
  std::vector<json> sent_;
};

}  // namespace

int main(int argc, char** argv) {
  vorlix::MainThread::adopt();
  // The last argument decides about a value already set: 0 keeps the caller's platform, 1 forces
  // the scale so that a point is one pixel. Both must be set before QApplication, which reads them
  // when it starts.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_SCALE_FACTOR", "1", 1);
  QApplication application(argc, argv);
  // Counted after QApplication has taken the options it knows out of argc. Missing, non-numeric
  // and non-positive sizes all fail the one test below, since atoi gives 0 for text without a
  // number.
  const int width = argc == 3 ? std::atoi(argv[1]) : 0;
  const int height = argc == 3 ? std::atoi(argv[2]) : 0;
  if (width <= 0 || height <= 0) {
    std::cerr << "usage: vorlix-splitview W H\n";
    return 2;
  }
  vorlix::ui::QtMainQueue queue;
  vorlix::testing::TemporaryFolder folder;
  const std::shared_ptr<vorlix::App> app = vorlix::testing::makeApp(folder, "");
  {
    // The inner block destroys the driver and its view while the app and the queue still exist;
    // work posted by then is run after the block.
    Driver driver(*app, queue, width, height);
    // std::endl flushes every answer, so a process that waits for it on a pipe before sending its
    // next command is not left hanging.
    for (std::string line; std::getline(std::cin, line);) std::cout << driver.answer(line) << std::endl;
  }
  queue.runPosted();
  return 0;
}
