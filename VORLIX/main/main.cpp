// vorlix: one executable in five roles, chosen before anything of the
// application exists.

#include "main/DispatchRole.h"
#include "main/ProcessStartUp.h"

int main(int argc, char** argv) {
  vorlix::StartUp start = vorlix::processStartUp(argc, argv);
  return vorlix::dispatchRole(start);
}
