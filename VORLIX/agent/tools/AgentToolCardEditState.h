#pragma once

// The argument editing of the transcript's approval cards, kept while the
// application runs and never saved: the cards in edit mode and their
// drafts, by tool-call id. Main thread.

#include <map>
#include <set>
#include <string>

namespace vorlix {

class AgentToolCardEditState {
 public:
  static AgentToolCardEditState& shared();

  std::set<std::string> editing;
  std::map<std::string, std::string> drafts;
};

}  // namespace vorlix
