// Escape key state read from the keyboard directly, not the message queue.
#include <windows.h>

#include "platform/Platform.h"

namespace platform {

namespace {
bool AsyncEscape() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }
}  // namespace

KeyProbe DefaultEscapeKeyProbe() { return &AsyncEscape; }

}  // namespace platform
