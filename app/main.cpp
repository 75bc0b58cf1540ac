// qv7: the command line comes with the application shell; for now it only says how to call it.
#include <cstdio>

int main() {
  std::puts("usage: qv7 [options] [project.qv7]");
  return 0;
}
