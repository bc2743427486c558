// The dialog keys.
#include "ui/DialogKeys.h"

namespace ui {

namespace {

// Turns a dialog key into the name of a button or control. Pressing or focusing is left to the
// caller. Tables are scanned in order, so the first match wins.
std::string_view ButtonWith(const FormLayout& form, uint32_t flag) {
  for (const ControlLayout& c : form.controls) {
    if (c.flags & flag) return c.name;
  }
  return {};
}

}  // namespace

std::string_view EnterButton(const FormLayout& form, std::string_view focused) {
  const ControlLayout* c = FindControl(form, focused);
  if (c != nullptr && c->kind == ControlKind::Button) return c->name;
  return ButtonWith(form, kDefaultButton);
}

std::string_view EscapeButton(const FormLayout& form) {
  return ButtonWith(form, kCancelButton);
}

std::string_view AltButton(const FormLayout& form, char16_t letter) {
  // Captions without a mark also yield 0, which would match here.
  if (letter == 0) return {};
  if (letter >= u'a' && letter <= u'z') letter = static_cast<char16_t>(letter - u'a' + u'A');
  for (const ControlLayout& c : form.controls) {
    if (c.kind == ControlKind::Button && AcceleratorOf(c.text) == letter) return c.name;
  }
  return {};
}

std::string_view NextTabStop(std::span<const std::string_view> tabs, std::string_view focused,
                             bool back) {
  const size_t n = tabs.size();
  if (n == 0) return {};
  size_t i = 0;
  while (i < n && tabs[i] != focused) ++i;
  if (i == n) return back ? tabs[n - 1] : tabs[0];
  // Adding n first keeps the unsigned index from wrapping: with n = 3 and i = 0, back gives 2 % 3
  // = 2.
  return tabs[back ? (i + n - 1) % n : (i + 1) % n];
}

}  // namespace ui
