/*
 * Lets a test read a pane's raw output, save and restore its record, queue commands and run added
 * actions. One reader serves the whole process: the tap's callback appends bytes to a shared
 * buffer, and a read waits for outstanding deliveries and then empties it. Each handler first
 * resolves the widget to its terminal model and answers with a failure when there is none. Bad
 * input is likewise reported through the reply.
 */
#include "ui/app/PaneOutputCommands.h"

#include <QtWidgets/QWidget>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/Base64.h"
#include "bridge/PaneOutputTap.h"
#include "bridge/SurfaceRecord.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/queue/TerminalCommandQueue.h"
#include "terminal/windows/BaseTerminalController.h"
#include "ui/app/ControlCommands.h"
#include "ui/app/TestControl.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

// What the test's reader received and not yet read; filled on the tap's
// delivery queue.
struct TapBuffer {
  // Guards the bytes, which the tap's callback fills while a read on another thread may be taking
  // them.
  std::mutex lock;
  std::vector<std::uint8_t> bytes;
};

// Holds at most one subscription and its buffer; starting again replaces both, even when the new
// tap is on another pane.
struct TestTapReader {
  PaneOutputTap::Subscription subscription;
  std::shared_ptr<TapBuffer> buffer;
};

// Never destroyed: it may outlive the main loop and the panes.
TestTapReader& testReader() {
  static auto* const reader = new TestTapReader;
  return *reader;
}

// Points at the model pointer held by the view itself, so it is good only as long as the view
// lives. Null when the widget is no terminal view.
const std::shared_ptr<SurfaceViewModel>* modelOf(QWidget* pane) {
  const auto* const view = dynamic_cast<const SurfaceView*>(pane);
  return view != nullptr ? &view->model() : nullptr;
}

void startReading(const SurfaceViewModel& model, TestControl::Reply reply) {
  TestTapReader& reader = testReader();
  // The old subscription is let go before the buffer changes, so a new tap starts empty and never
  // mixes in the earlier pane's output.
  reader.subscription.release();
  reader.buffer = std::make_shared<TapBuffer>();
  if (model.surface() == nullptr) return reply(failure("the pane has no surface"));
  // The callback holds the buffer weakly: a delivery that arrives after a restart has replaced the
  // buffer finds it gone and drops its bytes instead of adding them to the new one.
  reader.subscription = PaneOutputTap::shared().subscribe(
      model.surface(), [weak = std::weak_ptr(reader.buffer)](PaneOutputTap::Bytes bytes) {
        const std::shared_ptr<TapBuffer> buffer = weak.lock();
        if (!buffer) return;
        const std::lock_guard guard(buffer->lock);
        buffer->bytes.insert(buffer->bytes.end(), bytes.begin(), bytes.end());
      });
  reply({{"ok", true}});
}

void readReceived(TestControl::Reply reply) {
  // A copy of the pointer, so the buffer stays alive through the wait and the read below.
  const std::shared_ptr<TapBuffer> buffer = testReader().buffer;
  if (!buffer) return reply(failure("no tap started"));
  // What the core handed over so far is delivered first.
  PaneOutputTap::shared().waitForDeliveries();
  std::vector<std::uint8_t> received;
  {
    const std::lock_guard guard(buffer->lock);
    // Taking the bytes and leaving an empty vector under one lock means each byte is read once:
    // after "ab" is read and "c" arrives, the next read gives only "c". The encoding happens after
    // the lock is released, so it does not hold up deliveries.
    received = std::exchange(buffer->bytes, {});
  }
  reply({{"ok", true}, {"bytes", base64Encode(received)}});
}

void tap(const Json& request, QWidget* pane, TestControl::Reply reply) {
  const std::shared_ptr<SurfaceViewModel>* const model = modelOf(pane);
  if (model == nullptr) return reply(failure("the focused pane is no terminal"));
  const auto action = request.find("action");
  // The request may lack the action, so its presence is tested before it is dereferenced. An
  // action that is neither "start" nor "read" falls through to the failure.
  if (action != request.end() && *action == "start") return startReading(**model, std::move(reply));
  if (action != request.end() && *action == "read") return readReceived(std::move(reply));
  reply(failure("bad request"));
}

void paneRecord(const Json&, QWidget* pane, TestControl::Reply reply) {
  const std::shared_ptr<SurfaceViewModel>* const model = modelOf(pane);
  if (model == nullptr) return reply(failure("the focused pane is no terminal"));
  reply({{"ok", true}, {"record", Json((*model)->restorableState())}});
}

// The focused pane gives way to one restored from the request's record, in
// its place in the window's tree.
void restorePane(const Json& request, QWidget* pane, TestControl::Reply reply) {
  const std::shared_ptr<SurfaceViewModel>* const model = modelOf(pane);
  if (model == nullptr) return reply(failure("the focused pane is no terminal"));
  const std::shared_ptr<BaseTerminalController> controller = BaseTerminalController::controllerForView(**model);
  if (controller == nullptr) return reply(failure("the focused pane has no window controller"));
  SurfaceRecord record;
  try {
    // at() throws for a missing record and get() for one of the wrong shape; both derive from
    // Json::exception and become a failure reply.
    record = request.at("record").get<SurfaceRecord>();
  } catch (const Json::exception& error) {
    return reply(failure(std::string("bad record: ") + error.what()));
  }
  // The new pane is made before the tree is looked at, so a record that cannot be restored leaves
  // the window as it was.
  Expected<std::shared_ptr<SurfaceViewModel>> restored = SurfaceViewModel::restored(controller->nimbrel().get(), record);
  if (!restored) return reply(failure(restored.error().message));
  const SurfaceTree& tree = controller->surfaceTree.get();
  // An empty tree has no root, and contains gives null for a pane that is not in it; both end in
  // the failure below.
  const SurfaceTree::NodePtr node = tree.root() != nullptr ? tree.root()->contains(**model) : nullptr;
  if (node == nullptr) return reply(failure("the focused pane left its window"));
  // This yields a separate tree; the window changes only when the controller takes it in
  // replaceSurfaceTree, so a failed replacement has no effect on it.
  SurfaceTree::Result<SurfaceTree> replaced = tree.replace(*node, SurfaceTree::Node::makeLeaf(*restored));
  if (!replaced) return reply(failure("the pane cannot be replaced"));
  controller->replaceSurfaceTree(std::move(*replaced), *restored, std::nullopt);
  reply({{"ok", true}, {"id", (*restored)->id.string()}});
}

void enqueue(const Json& request, QWidget* pane, TestControl::Reply reply) {
  const std::shared_ptr<SurfaceViewModel>* const model = modelOf(pane);
  if (model == nullptr) return reply(failure("the focused pane is no terminal"));
  const auto text = request.find("text");
  if (text == request.end() || !text->is_string()) return reply(failure("text is a string"));
  const std::optional<TerminalCommandQueue::Entry> entry = TerminalCommandQueue::shared().enqueue(
      text->get<std::string>(), true, request.value("stopOnError", false), {}, QueueAttachmentMode::inlineRefs,
      CommandProvenance::queue, *model);
  if (!entry) return reply(failure("nothing to queue"));
  // The count is taken after the new entry was added and covers the pane's whole queue.
  reply({{"ok", true}, {"entries", TerminalCommandQueue::shared().entries(*model).size()}});
}

// One of the actions other parts add to the focused pane, as its menus send
// it.
void paneAction(const Json& request, QWidget* pane, TestControl::Reply reply) {
  const std::shared_ptr<SurfaceViewModel>* const model = modelOf(pane);
  if (model == nullptr) return reply(failure("the focused pane is no terminal"));
  const auto action = request.find("action");
  if (action == request.end() || !action->is_string()) return reply(failure("bad request"));
  // The id has to match a registered one exactly, including a trailing colon as in
  // "exportScrollback:".
  const SurfaceActionHandlers::Handler* const handler = (*model)->actionHandlers.find(action->get<std::string>());
  if (handler == nullptr) return reply(failure("unknown action"));
  (*handler)(**model);
  // Says that the handler was called, not that its action succeeded; the handler returns nothing
  // that is looked at here.
  reply({{"ok", true}});
}

}  // namespace

void addPaneOutputCommands() {
  TestControl::addPaneCommand("pane-action", paneAction);
  TestControl::addPaneCommand("queue", enqueue);
  TestControl::addPaneCommand("tap", tap);
  TestControl::addPaneCommand("pane-record", paneRecord);
  TestControl::addPaneCommand("restore-pane", restorePane);
}

}  // namespace vorlix::ui
