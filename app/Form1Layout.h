// The rectangle dialog as data, like a form file: its window, its controls
// and their texts. Every toolkit backend builds its window from this table.
#pragma once

#include <string_view>

#include "ui/Layout.h"

namespace k418 {

// The window's caption and the application's title.
inline constexpr std::u16string_view kTitle = u"k418 - 矩形を作図";
// The icon resource of k418.rc.
inline constexpr std::u16string_view kIconName = u"MAINICON";

// The names of the controls the form reads and writes.
namespace form1 {
inline constexpr std::string_view kEdit1 = "Edit1";              // width
inline constexpr std::string_view kEdit2 = "Edit2";              // height
inline constexpr std::string_view kRadioGroup1 = "RadioGroup1";  // placement mode
inline constexpr std::string_view kButton1 = "Button1";          // OK
inline constexpr std::string_view kButton2 = "Button2";          // Cancel
}  // namespace form1

const ui::FormLayout& Form1Layout();

}  // namespace k418
