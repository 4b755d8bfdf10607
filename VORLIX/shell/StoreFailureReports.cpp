/*
 * Takes a store's failure from whichever thread it happened on, logs it, hands it to the uplink
 * while that is enabled, and records it in the diagnostics log. A failure that left a copy aside
 * goes on to the main queue, where it becomes a note for the user. Notes wait in a list until
 * there is a front window, and a set of store labels keeps a store from being told about twice.
 */
#include "shell/StoreFailureReports.h"

#include <string>
#include <utility>

#include "base/Interaction.h"
#include "base/Logger.h"
#include "base/MainThread.h"
#include "base/StoreFailureReporter.h"
#include "base/TaskContext.h"

namespace vorlix {
namespace {

constexpr Logger store_failure_log{"StoreFailure"};

// The coalescing key leaves the detail out: "kanban" and "decode" give "kanban|decode" whatever
// the error was, while the message carries the detail.
DiagnosticEntry entryOf(std::string_view label, std::string_view operation, std::string_view detail) {
  return {.area = DiagnosticArea::persistence,
          .kind = std::string(operation),
          .message = std::string(label) + " " + std::string(operation) + ": " + std::string(detail),
          .fields = {{"store", std::string(label)}, {"operation", std::string(operation)}},
          .coalesceOn = std::string(label) + "|" + std::string(operation)};
}

}  // namespace

std::string StoreFailureReports::noteMessage(std::string_view label) {
  return "VORLIX could not read its stored " + std::string(label) + ".";
}

std::string StoreFailureReports::noteInformative(std::string_view copy) {
  return "What it held is kept in " + std::string(copy) + "; VORLIX goes on without it.";
}

// Fills in self_, through which report() reaches the object again from the main queue; while self_
// is empty, posted notes are dropped.
std::shared_ptr<StoreFailureReports> StoreFailureReports::make(Services services) {
  auto reports = std::make_shared<StoreFailureReports>(std::move(services));
  reports->self_ = reports;
  return reports;
}

StoreFailureReports::StoreFailureReports(Services services) : services_(std::move(services)) {}

// The reporter holds a weak pointer, so installing does not keep the object alive; the lock keeps
// it alive for the length of one report.
void StoreFailureReports::install(const std::shared_ptr<StoreFailureReports>& reports) {
  installStoreFailureReporter([weak = std::weak_ptr(reports)](std::string_view label, std::string_view operation,
                                                               std::string_view detail) {
    if (const std::shared_ptr<StoreFailureReports> alive = weak.lock()) alive->report(label, operation, detail);
  });
}

// Leaves waiting_ and told_ untouched, since they belong to the main thread and this may run on
// another.
void StoreFailureReports::report(std::string_view label, std::string_view operation, std::string_view detail) {
  store_failure_log.error("{} {}: {}", label, operation, detail);
  DiagnosticEntry entry = entryOf(label, operation, detail);
  // The uplink gets a copy and must come first, because the next line moves the entry away.
  if (services_.uplink->isEnabled()) services_.uplink->add({entry, services_.now()});
  services_.diagnostics->record(std::move(entry));
  if (operation != keptAsideOperation) return;
  // The note owns copies of both strings, as the views need not outlive this call.
  services_.queue->post([weak = self_, note = Note{std::string(label), std::string(detail)}]() mutable {
    if (const std::shared_ptr<StoreFailureReports> alive = weak.lock()) alive->noteKeptAside(std::move(note));
  });
}

void StoreFailureReports::noteKeptAside(Note note) {
  // A label counts as told as soon as its first note is queued, so a second copy of the same store
  // is dropped even while the first still waits for a window.
  if (!told_.insert(note.label).second) return;
  waiting_.push_back(std::move(note));
  presentWaitingNotes();
}

void StoreFailureReports::presentWaitingNotes() {
  assertMainThread("StoreFailureReports::presentWaitingNotes");
  if (waiting_.empty()) return;
  const std::optional<WindowId> window = services_.frontWindow();
  if (!window) return;
  Interaction& interaction = services_.interaction != nullptr ? *services_.interaction : Interaction::shared();
  // The list is emptied before the first note goes out, so no note is presented twice and a note
  // added meanwhile cannot disturb the loop.
  for (Note& note : std::exchange(waiting_, {})) {
    static_cast<void>(spawn(interaction.inform(noteMessage(note.label), noteInformative(note.copy), *window),
                            TaskContext(*services_.queue)));
  }
}

}  // namespace vorlix
