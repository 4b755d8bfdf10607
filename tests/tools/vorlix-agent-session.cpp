// vorlix-agent's session, usage and scope commands.

#include "vorlix-agent.h"

namespace vorlix_agent {

int session(const Args&) { return failed("chat records are not built yet"); }
int usage(const Args&) { return failed("usage is not built yet"); }
int scope(const Args&) { return failed("context scopes are not built yet"); }

}  // namespace vorlix_agent
