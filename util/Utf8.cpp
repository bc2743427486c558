// UTF-16 and UTF-8, for texts a command passes to other libraries or streams.
#include <string>

#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"

namespace MyFunc {

std::string Utf16ToUtf8(std::u16string_view text) {
  return platform::ToUtf8(text);
}

std::u16string Utf8ToUtf16(std::string_view text) {
  return platform::FromUtf8(text);
}

}  // namespace MyFunc
