#pragma once

// The command-line coding agent, run by a process invoked as `vorlix-code`
// once the core is initialised.

namespace vorlix::VorlixCodeCLI {

// Runs the agent with the process's own arguments and ends the process.
// This build has no agent yet: it says so and exits 1.
[[noreturn]] void run();

}  // namespace vorlix::VorlixCodeCLI
