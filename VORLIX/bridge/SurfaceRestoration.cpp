#include <memory>
#include <utility>

#include "base/MainThread.h"
#include "bridge/App.h"
#include "bridge/ClaudeResumePlan.h"
#include "bridge/SurfaceRecord.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/TerminalRestoreError.h"

namespace vorlix {

SurfaceRecord SurfaceViewModel::restorableState() const {
  assertMainThread("SurfaceViewModel::restorableState");
  return SurfaceRecord{pwd.get(),         id.string(),     titleState.title.get(), titleFromTerminal.has_value(),
                       claudeSessionId, claudeSessionCwd};
}

Expected<std::shared_ptr<SurfaceViewModel>> SurfaceViewModel::restored(const App* app, const SurfaceRecord& record) {
  assertMainThread("SurfaceViewModel::restored");
  if (app == nullptr || app->app.get() == nullptr) return std::unexpected(appError(TerminalRestoreError::delegateInvalid));
  SurfaceConfiguration configuration;
  configuration.workingDirectory = record.pwd;
  std::shared_ptr<SurfaceViewModel> model = create(*app, std::move(configuration), UUID::fromString(record.uuid));
  model->pendingClaudeResume = ClaudeResumePlan::restored(record.claudeSessionId, record.claudeSessionCwd, record.pwd);
  // The new shell starts in the saved folder, and the saved output plays
  // back without its folder reports: until the shell tells another, that
  // folder is the pane's.
  model->pwd.set(record.pwd);
  if (record.title) {
    model->setTitle(*record.title);
    if (record.isUserSetTitle.value_or(false)) model->titleFromTerminal = *record.title;
  }
  return model;
}

}  // namespace vorlix
