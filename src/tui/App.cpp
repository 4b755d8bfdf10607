/*
 * Carries out queued commands in order, as changes to the app's own state or as writes to the
 * terminal. A failed write is logged and counts as done, but running out of memory for a timer or
 * a clipboard copy ends the flush and leaves the rest queued.
 */
#include "tui/App.h"

#include <utility>

#include "platform/log/Log.h"
#include "tui/OscRequests.h"
#include "tui/Overloaded.h"

namespace nimbrel::tui {
namespace {

// A terminal write that failed is logged, and the flush goes on.
void logFailure(const Result<void>& written) noexcept {
  if (!written) log(Level::error, defaultScope, "{}", written.error());
}

}  // namespace

Result<void> App::flushCommands(CommandList& commands) noexcept {
  std::size_t done = 0;
  for (const Command& command : commands.items()) {
    const Result<void> carried_out = std::visit(
        Overloaded{
            [&](const Timer& timer) -> Result<void> {
              TRY(timers.append(allocator, timer));
              // The new entry moves forward past every earlier deadline.
              for (std::size_t i = timers.size() - 1; i > 0 && timers[i - 1].deadline < timers[i].deadline; --i) {
                // Keeps the latest deadline first and the soonest last: 20 added to 30, 10 swaps
                // with 10 and stops at 30, giving 30, 20, 10. Equal deadlines are not swapped.
                std::swap(timers[i - 1], timers[i]);
              }
              return {};
            },
            [&](MouseShape shape) -> Result<void> {
              mouse_shape = shape;
              return {};
            },
            [&](const FocusRequest& request) -> Result<void> {
              // A later request in the same flush overwrites this one.
              focus_request = request.widget;
              return {};
            },
            [&](const CopyToClipboard& copy) -> Result<void> {
              const Result<void> written = copyToClipboard(writer, allocator, copy.text);
              // Returned rather than logged, so the copy stays queued for another flush.
              if (!written && written.error() == Error::OutOfMemory) return written;
              logFailure(written);
              return {};
            },
            [&](const SetTitle& title) -> Result<void> {
              logFailure(setTitle(writer, title.title));
              return {};
            },
            [&](Redraw) -> Result<void> {
              redraw = true;
              return {};
            },
            [&](const Notify& notification) -> Result<void> {
              logFailure(notify(writer, notification.title, notification.body));
              return {};
            },
            [&](const QueryColor& query) -> Result<void> {
              logFailure(queryColor(writer, query.kind));
              return {};
            },
        },
        command);
    if (!carried_out) {
      // Drops only what was carried out: if the third command fails, `done` is 2 and that command
      // becomes the first, so a later flush starts with it and adds no timer twice.
      commands.removeFirst(done);
      return carried_out;
    }
    ++done;
  }
  commands.clear();
  return {};
}

}  // namespace nimbrel::tui
