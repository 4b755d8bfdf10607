#pragma once

// The agent of one terminal window, as the window's sidebars, palette,
// panes and the registry of agents reach it: the project it works in, the
// chat it shows, whether a reply is streaming or tools run, its approval
// and lock-down state, and the operations run on it. The agent subsystems
// implement it; owners hold it by shared pointer, so that the registry can
// watch it without keeping it. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "base/AppError.h"
#include "base/Signal.h"
#include "base/UUID.h"
#include "terminal/agents/AgentSessionIndex.h"

namespace vorlix {

class AgentManager : public std::enable_shared_from_this<AgentManager> {
 public:
  virtual ~AgentManager() = default;

  // Emitted after isStreaming() or projectId() changed.
  Signal<> streamingOrProjectChanged;

  virtual std::optional<UUID> projectId() const = 0;
  // Moves the agent to `projectId`, reacting to the change from the project
  // it had.
  virtual void setProjectId(std::optional<UUID> projectId) = 0;
  // Reloads what depends on the project, unless the agent is still in
  // `previous`.
  virtual void projectIdDidChange(std::optional<UUID> previous) = 0;
  // Makes `sessionId` the current chat; unless `reopenCurrent`, the current
  // chat again does nothing.
  virtual void switchToSession(const UUID& sessionId, bool reopenCurrent) = 0;
  // The open chat; none while no chat is loaded.
  virtual std::optional<AgentSessionIndexEntry> session() const = 0;
  virtual bool isStreaming() const = 0;
  // Either of its tables of running tool tasks holds one.
  virtual bool hasToolTasksInFlight() const = 0;
  // `sessionId` is its streaming chat, or it runs tools, or (when
  // `countQueued`) prompts still wait in its queue.
  virtual bool isBusy(const UUID& sessionId, bool countQueued) const = 0;
  virtual bool autoApprove() const = 0;
  // Write and execute tools are refused while it is on.
  virtual bool sessionReadOnly() const = 0;
  virtual void setSessionReadOnly(bool readOnly) = 0;
  virtual bool isLockedDown() const = 0;
  virtual void setLockedDown(bool lockedDown) = 0;
  // The manager reacts to every assignment: an error is logged and
  // reported, none does nothing more.
  virtual void setLastError(std::optional<AppError> error) = 0;

  // Sends the prompt, without images or files, into the current chat as the
  // user's message (authored by the active pairing when there is one),
  // queued while a turn runs; false when refused (no chat, locked down,
  // queue full, replying in another window).
  virtual bool sendWithPairingAuthor(const std::string& prompt) = 0;
  // Stops the current turn and opens a new chat in this window.
  virtual void startNewChat() = 0;
  // Stops the current chat's turn, archives it and moves to another chat.
  virtual void archiveCurrentSession() = 0;
  // Cancels the running turn, keeping what streamed so far.
  virtual void stopTurn() = 0;
  // Sets the auto-approve flag, passing a change on.
  virtual void publishAutoApprove(bool on) = 0;
  // Locks the agent down: stops the stream and revokes pending approvals.
  virtual void panicLockdown() = 0;
  // Retries the last failed reply, unless one of its tool calls still runs
  // or the chat is replying in another window.
  virtual void retryLastReply() = 0;
  // Copies the window's prompt queue into the current chat, to be saved.
  virtual void persistPromptQueue() = 0;
  // Writes the pending save of the chat now.
  virtual void flushPendingSave() = 0;
  // The window showing it closes: the queue is kept, a running turn or its
  // tools are stopped with a notice, and the chat saved.
  virtual void handleWindowClosing() = 0;
};

}  // namespace vorlix
