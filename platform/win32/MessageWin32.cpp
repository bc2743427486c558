// A message box for commands, and their standard error stream.
#include <windows.h>

#include <string>

#include "platform/Platform.h"

namespace platform {

bool ShowMessageBox(std::u16string_view title, std::u16string_view text) {
  const std::wstring t(title.begin(), title.end()), m(text.begin(), text.end());
  // 0 when it fails (wine without a display gives -1).
  return MessageBoxW(nullptr, m.c_str(), t.c_str(), MB_OK | MB_SETFOREGROUND) > 0;
}

bool WriteStandardError(std::string_view bytes) {
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return false;
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD n = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    if (!::WriteFile(err, bytes.data(), n, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace platform
