// POSIX has no keyboard of its own: the X11 backend installs a probe.
#include "platform/Platform.h"

namespace platform {

KeyProbe DefaultEscapeKeyProbe() { return nullptr; }

}  // namespace platform
