// A dialog's layout as data, like a form file: one table of controls that
// every backend builds its window from, plus the rules shared by all backends.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

enum class ControlKind { GroupBox, Label, Edit, RadioGroup, Panel, Button };

// Control flags.
enum : uint32_t {
  kImeOff = 1u << 0,         // the input method editor stays off while the edit has the focus
  kDefaultButton = 1u << 1,  // Enter presses it (unless another button has the focus)
  kCancelButton = 1u << 2,   // Escape presses it
  kDockBottom = 1u << 3,     // full width along the bottom edge of its parent
};

struct ControlLayout {
  std::string_view name;
  ControlKind kind;
  std::string_view parent;  // empty: the window
  int left, top, width, height;
  int tabOrder;              // position among its siblings; -1: never takes the focus
  std::u16string_view text;  // caption; "&" marks the Alt accelerator of a button
  int maxLength = 0;         // typing limit of an edit box in characters; 0: none
  uint32_t flags = 0;
  std::span<const std::u16string_view> items = {};  // radio group items
  int columns = 1;                                  // radio group columns
  int itemIndex = -1;                               // radio group item selected in the layout
};

struct Rgb {
  uint8_t r, g, b;
};

struct FormLayout {
  std::u16string_view caption;
  int clientWidth, clientHeight;
  Rgb background;
  std::u16string_view fontName;
  int fontHeight;                // character height in pixels
  std::u16string_view iconName;  // name of the icon resource (Windows)
  std::span<const ControlLayout> controls;
};

// The control of that name, or nullptr.
const ControlLayout* FindControl(const FormLayout& form, std::string_view name);

// Position of a control in the window's client area (its parents' offsets added).
struct Point {
  int x, y;
};
Point ClientPosition(const FormLayout& form, const ControlLayout& control);

// Names of the controls that Tab visits, in order: depth first, siblings by
// their tab order. Containers without their own focus are entered, not visited.
std::vector<std::string_view> TabSequence(const FormLayout& form);

// Radio group rule for a new index: below -1 selects nothing (-1); the item
// count or more selects the last item.
int32_t ClampItemIndex(int32_t index, int32_t itemCount);

// Box of one radio item inside its group, relative to the group. Items fill the
// columns top to bottom; the columns share the group's width less 10 equally
// from 8 pixels in, the rows the height below the caption of `textHeight`.
struct Box {
  int left, top, width, height;
};
Box RadioItemBox(const ControlLayout& group, int item, int textHeight);

// Strips the "&" accelerator marks ("&&" stays one "&") and returns the
// accelerator letter, upper case, or 0 when there is none.
char16_t AcceleratorOf(std::u16string_view text);
std::u16string WithoutAccelerator(std::u16string_view text);

}  // namespace ui
