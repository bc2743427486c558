// The dialog keys as a Windows dialog handles them, for the backends that do
// not have the system's dialog manager (FLTK and the in-memory backend).
#pragma once

#include <span>
#include <string_view>

#include "ui/Layout.h"

namespace ui {

// Enter: the focused control when it is a button, else the default button.
// Each of these gives the button to press, or an empty name for none.
std::string_view EnterButton(const FormLayout& form, std::string_view focused);
// Escape: the cancel button.
std::string_view EscapeButton(const FormLayout& form);
// Alt and a letter (either case): the button with that accelerator.
std::string_view AltButton(const FormLayout& form, char16_t letter);

// Tab (Shift+Tab with `back`): the control after (before) the focused one in
// the tab sequence, round the end; from a control outside the sequence the
// first (the last).
std::string_view NextTabStop(std::span<const std::string_view> tabs, std::string_view focused,
                             bool back);

}  // namespace ui
