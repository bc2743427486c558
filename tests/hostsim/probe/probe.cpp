// A program for hostsim's tests whose file name says how it ends: "aborts"
// calls abort(), "exits-N" exits with N, any other name exits with 0.
#include <cstdlib>
#include <string>

int main(int, char** argv) {
  std::string name = argv[0];
  name = name.substr(name.find_last_of('/') + 1);
  if (name == "aborts") std::abort();
  if (name.rfind("exits-", 0) == 0) return std::atoi(name.c_str() + 6);
  return 0;
}
