/*
 * Initialises nimbrel, gives its command-line action a try, and ends with status 1 if that
 * returns.
 */
#include <nimbrel/nimbrel.h>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
  if (nimbrel_init(std::uintptr_t(argc), argv) != 0) return 1;
  nimbrel_cli_try_action();
  std::fputs("vorlix: no role is built yet\n", stderr);
  return 1;
}
