// Escape key state through a replaceable probe.
#include "platform/Platform.h"

namespace platform {

KeyProbe DefaultEscapeKeyProbe();  // per platform

namespace {
KeyProbe& CurrentProbe() {
  static KeyProbe probe = DefaultEscapeKeyProbe();
  return probe;
}
}  // namespace

bool EscapeKeyDown() {
  KeyProbe probe = CurrentProbe();
  return probe != nullptr && probe();
}

KeyProbe SetEscapeKeyProbe(KeyProbe probe) {
  KeyProbe previous = CurrentProbe();
  CurrentProbe() = probe;
  return previous;
}

}  // namespace platform
