// The layout rules shared by the backends.
#include "ui/Layout.h"

#include <algorithm>

namespace ui {

namespace {

// Derives positions, tab order, radio item boxes and plain captions from the layout table without
// changing it. Controls refer to their parents by name, so each step up or down the tree scans the
// table again. Coordinates stay relative to the parent until ClientPosition sums them.
bool IsContainer(ControlKind kind) {
  return kind == ControlKind::GroupBox || kind == ControlKind::Panel;
}

void AppendTabStops(const FormLayout& form, std::string_view parent,
                    std::vector<std::string_view>& out) {
  std::vector<const ControlLayout*> children;
  for (const ControlLayout& c : form.controls) {
    // A container with a negative tabOrder is dropped here together with everything inside it.
    if (c.parent == parent && c.tabOrder >= 0) children.push_back(&c);
  }
  // Siblings with equal tabOrder keep their table order.
  std::stable_sort(
      children.begin(), children.end(),
      [](const ControlLayout* a, const ControlLayout* b) { return a->tabOrder < b->tabOrder; });
  for (const ControlLayout* c : children) {
    if (IsContainer(c->kind)) {
      AppendTabStops(form, c->name, out);
    } else {
      out.push_back(c->name);
    }
  }
}

}  // namespace

const ControlLayout* FindControl(const FormLayout& form, std::string_view name) {
  for (const ControlLayout& c : form.controls) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

Point ClientPosition(const FormLayout& form, const ControlLayout& control) {
  Point p{control.left, control.top};
  const ControlLayout* parent = FindControl(form, control.parent);
  // Ends at the first parent name not in the table; parents must not form a cycle.
  while (parent != nullptr) {
    p.x += parent->left;
    p.y += parent->top;
    parent = FindControl(form, parent->parent);
  }
  return p;
}

std::vector<std::string_view> TabSequence(const FormLayout& form) {
  std::vector<std::string_view> out;
  AppendTabStops(form, "", out);
  return out;
}

int32_t ClampItemIndex(int32_t index, int32_t itemCount) {
  if (index < -1) return -1;
  // With no items, index 0 becomes -1, nothing selected.
  if (index >= itemCount) return itemCount - 1;
  return index;
}

Box RadioItemBox(const ControlLayout& group, int item, int textHeight) {
  const int count = static_cast<int>(group.items.size());
  const int columns = std::max(1, group.columns);
  // Rounds up: 5 items in 2 columns need (5 + 1) / 2 = 3 rows.
  const int perColumn = std::max(1, (count + columns - 1) / columns);
  const int width = (group.width - 10) / columns;
  const int free = group.height - textHeight - 5;
  const int height = free / perColumn;
  // Half the remainder goes above the rows: height 50, text 13 and 3 rows leave 32, so rows of 10
  // start at 15.
  const int topMargin = textHeight + 1 + (free % perColumn) / 2;
  return {(item / perColumn) * width + 8, (item % perColumn) * height + topMargin, width, height};
}

char16_t AcceleratorOf(std::u16string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      // Skips both marks, so the second cannot start an accelerator.
      ++i;
      continue;
    }
    char16_t c = text[i + 1];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return c;
  }
  return 0;
}

std::u16string WithoutAccelerator(std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A mark at the very end has nothing after it and is kept.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace ui
