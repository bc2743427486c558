// TextToInt and TextToFloat on bytes, for the reader that splits a line
// before decoding it: the value is the one the UTF-16 function gives for the
// text the bytes widen to, one unit a byte (so a byte from 0x80 up is no
// digit, blank, sign or point). Internal to the library; not part of
// MyFunc's public interface.
#pragma once

#include <cstdint>
#include <string_view>

namespace MyFunc::bytes {

int32_t TextToInt(std::string_view text);
double TextToFloat(std::string_view text);

}  // namespace MyFunc::bytes
