// vorlix: the core's start-up and its plus-prefixed actions, then the
// application.

#include <nimbrel/nimbrel.h>

#include <cstdint>

#include "main/Application.h"

int main(int argc, char** argv) {
  if (nimbrel_init(std::uintptr_t(argc), argv) != 0) return 1;
  nimbrel_cli_try_action();
  return vorlix::runApplication(argc, argv);
}
