/*
 * Keeps a process-wide list of the registered stores as plain pointers it does not own.
 */
#include "projects/WorkspaceForgetting.h"

#include <algorithm>

namespace vorlix {
namespace {

std::vector<WorkspaceForgetting*>& forgettings() {
  static std::vector<WorkspaceForgetting*> list;
  return list;
}

}  // namespace

const std::vector<WorkspaceForgetting*>& WorkspaceForgetting::registered() { return forgettings(); }

void WorkspaceForgetting::add(WorkspaceForgetting& forgetting) { forgettings().push_back(&forgetting); }

// Drops each entry for this store, so one call undoes repeated adds.
void WorkspaceForgetting::remove(WorkspaceForgetting& forgetting) { std::erase(forgettings(), &forgetting); }

}  // namespace vorlix
