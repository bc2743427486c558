// The Linux and the Windows build read, echo and write the same bytes for a
// share of the differential test's drawings (see same-bytes.sh):
//   differential_digest write DIR   writes the drawings into DIR
//   differential_digest read DIR    reads each, echoes it eight ways, writes
//                                   each echo and prints a digest a file, and
//                                   one of what no echo writes back
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "differential/Drawings.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Platform.h"

namespace {

// Every fourth drawing of up to 40,000 entities.
std::vector<differential::Drawing> Share() {
  std::vector<differential::Drawing> share;
  const std::vector<differential::Drawing> all = differential::Drawings(40000);
  for (size_t k = 0; k < all.size(); k += 4) share.push_back(all[k]);
  return share;
}

uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

std::u16string PathIn(const char* dir, const std::string& name) {
  return platform::FromUtf8(std::string(dir) + "/" + name + ".txt");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "write") != 0 && std::strcmp(argv[1], "read") != 0)) {
    std::fprintf(stderr, "usage: differential_digest write|read DIR\n");
    return 2;
  }
  const bool write = std::strcmp(argv[1], "write") == 0;
  platform::SetEscapeKeyProbe([] { return false; });
  for (const differential::Drawing& d : Share()) {
    const std::string name = differential::Name(d);
    if (write) {
      if (!platform::WriteFile(PathIn(argv[2], name), differential::Make(d))) return 1;
      continue;
    }
    auto g = std::make_unique<JwwGaibu::TJGdata>();
    if (!g->OpenTempFile(PathIn(argv[2], name))) {
      std::fprintf(stderr, "differential_digest: cannot read %s\n", name.c_str());
      return 1;
    }
    std::printf("%s %d", name.c_str(), g->EntN);
    std::vector<std::string> files;
    if (!differential::EchoFiles(*g, PathIn(argv[2], "out"), files)) return 1;
    files.push_back(differential::UnechoedFields(*g));
    for (const std::string& file : files) {
      std::printf(" %016llx", static_cast<unsigned long long>(Fnv1a(file)));
    }
    std::printf("\n");
  }
  return 0;
}
