#include "terminal/windows/BroadcastMembership.h"
#include "terminal/windows/ProjectDirectory.h"

namespace vorlix {
namespace {

ProjectDirectory*& installedDirectory() {
  static ProjectDirectory* directory = nullptr;
  return directory;
}

BroadcastMembership*& installedMembership() {
  static BroadcastMembership* membership = nullptr;
  return membership;
}

}  // namespace

ProjectDirectory* ProjectDirectory::installed() { return installedDirectory(); }
void ProjectDirectory::install(ProjectDirectory* directory) { installedDirectory() = directory; }

BroadcastMembership* BroadcastMembership::installed() { return installedMembership(); }
void BroadcastMembership::install(BroadcastMembership* membership) { installedMembership() = membership; }

}  // namespace vorlix
