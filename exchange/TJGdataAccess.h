// Private: the library's own code that works on TJGdata's private state is
// nested here, the one friend of TJGdata. Tests reach the state through Peer.
#pragma once

#include "jwwgaibu/JwwGaibu.h"

namespace JwwGaibu::detail {

struct TJGdataAccess {
  class LineReader;  // exchange/LineReader.h
  struct Peer;       // the tests' access (tests/support/TJGdataPeer.h)
};

}  // namespace JwwGaibu::detail
