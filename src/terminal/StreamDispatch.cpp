// The terminal-only stream's dispatch: the shared one, with this handler's
// operations.

#include "terminal/StreamDispatch.h"

namespace nimbrel::terminal {

void StreamHandler::execute(std::uint8_t byte) noexcept { executeControl(*this, byte); }

void StreamHandler::dispatch(const Parser::Action& action) noexcept { dispatchAction(*this, action); }

}  // namespace nimbrel::terminal
