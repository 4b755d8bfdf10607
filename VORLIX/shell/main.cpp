#include <cstdio>

int main() {
  std::fputs("vorlix: no role is built yet\n", stderr);
  return 1;
}
