// The application delegate's part in quitting: the quit decision, the
// termination steps this build performs, and leaving the event loop.

#include <cassert>

#include "base/Date.h"
#include "base/MainThread.h"
#include "agent/mcp/AgentMCPServerBridge.h"
#include "agent/store/AgentSessionStore.h"
#include "platform/AgentSessionWritesQueue.h"
#include "platform/WindowRestoration.h"
#include "projects/ProjectStore.h"
#include "shell/AppDelegate.h"
#include "terminal/agents/AgentManagerRegistry.h"
#include "terminal/history/ScrollbackRecorder.h"
#include "terminal/history/TerminalHistoryWriter.h"
#include "terminal/session/SessionStore.h"

namespace vorlix {

QuitDecision::Hooks AppDelegate::quitDecisionHooks(const Options& options) {
  assert(options.quitDialogs != nullptr);
  return {
      .windows = windows_,
      .dialogs = *options.quitDialogs,
      .preference = options.quitPreference != nullptr ? *options.quitPreference : QuitBehaviorPreference::shared(),
      .collect = [this] { return RunningItemsInventory::collect(running_items_); },
      .coreNeedsConfirmQuit = [this]() -> std::optional<bool> {
        nimbrel_app_t const app = nimbrel->app.get();
        if (app == nullptr) return std::nullopt;
        return nimbrel_app_needs_confirm_quit(app);
      },
  };
}

void AppDelegate::bindTerminationSteps() {
  termination_.bind(termination::sessionAutosave, [this] { sessions_.autosaveSession(true); });
  termination_.bind(termination::sessionStoreQueue, [this] { sessions_.persistQueue().sync(); });
  // Before the running items stop, which may close windows.
  termination_.bind(termination::windowRestoration, [] {
    if (WindowRestoration* const restoration = WindowRestoration::installed()) restoration->finish();
  });
  termination_.bind("scrollback flush", [] { ScrollbackRecorder::shared().flushAll(true); });
  termination_.bind(termination::terminalHistory,
                    [] { TerminalHistoryWriter::shared().flushAllNow(Date::now()); });
  // Each window's agent keeps its prompt queue and saves its chat before
  // the store's pending writes go out.
  termination_.bind("agent chats", [] { AgentManagerRegistry::shared().flushAll(); });
  // Every pending chat, then every queued chat and index write, reaches the
  // disk; a store never made has nothing pending.
  termination_.bind(termination::agentSessionWrites, [] {
    if (AgentSessionStore::isSharedMade()) AgentSessionStore::shared().flushPendingWrites();
  });
  termination_.bindQueueBarrier(termination::agentWriteQueue, agentSessionWritesQueue());
  termination_.bind(termination::projectStore, [this] { projectStore().persist(); });
  termination_.bind(termination::runningItems, [this] { quit_decision_.stopRunningItems(); });
  termination_.bind(termination::mcpSocket, [this] { mcp_bridge_.stop(); });
}

TerminateReply AppDelegate::applicationShouldTerminate(bool userCanAnswer) {
  assertMainThread("AppDelegate::applicationShouldTerminate");
  return quit_decision_.applicationShouldTerminate(userCanAnswer);
}

void AppDelegate::applicationWillTerminate() {
  assertMainThread("AppDelegate::applicationWillTerminate");
  termination_.run();
}

// A request that comes while the user is being asked either waits for the
// answer (another request of the user's) or, from a signal, ends the
// application under the open dialog.
void AppDelegate::terminate(bool userCanAnswer) {
  if (terminated_ || (deciding_quit_ && userCanAnswer)) return;
  deciding_quit_ = true;
  const TerminateReply reply = applicationShouldTerminate(userCanAnswer);
  deciding_quit_ = false;
  if (reply == TerminateReply::cancel || terminated_) return;
  terminated_ = true;
  applicationWillTerminate();
  windows_.quitApplication();
}

}  // namespace vorlix
