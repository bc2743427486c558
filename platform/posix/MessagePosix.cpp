// Commands tell the user on their standard error stream: the library has no
// window toolkit of its own on POSIX.
#include <unistd.h>

#include <cerrno>

#include "platform/Platform.h"

namespace platform {

bool ShowMessageBox(std::u16string_view, std::u16string_view) {
  return false;
}

bool WriteStandardError(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDERR_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace platform
