// Private: the reader's buffers, kept between lines so that reading a large
// file allocates nothing per line.
#pragma once

#include "exchange/JwwGaibu.h"

namespace JwwGaibu {

struct ReadScratch {};

}  // namespace JwwGaibu
