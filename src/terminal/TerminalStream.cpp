#include "terminal/TerminalStream.h"

namespace nimbrel::terminal {

// The stream with the terminal-only handler, compiled once here.
template class TerminalStream<StreamHandler>;

}  // namespace nimbrel::terminal
