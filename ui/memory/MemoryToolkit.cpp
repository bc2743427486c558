// In-memory backend: the dialog's state and behaviour without a display.
#include "ui/memory/MemoryToolkit.h"

#include <algorithm>
#include <cstdlib>

#include "ui/DialogKeys.h"

namespace ui::memory {

// Holds the dialog as plain data: text, selection and item index live in maps keyed by control
// name, beside one focused name and a position. The program reads and sets that state through the
// Window methods, while a script plays the user through Type, Click and the key methods, which end
// in the same FormEvents calls. MemoryApplication::Run opens the window first and then hands it to
// the script. Once closed_ is set the user actions do nothing, though the state can still be read.
MemoryWindow::MemoryWindow(const FormLayout& layout, FormEvents& events, const Application& app)
    : layout_(layout), events_(events), app_(app) {
  for (const ControlLayout& c : layout.controls) {
    if (c.kind == ControlKind::Edit) texts_[std::string(c.name)] = std::u16string(c.text);
    if (c.kind == ControlKind::RadioGroup) {
      items_[std::string(c.name)] =
          ClampItemIndex(c.itemIndex, static_cast<int32_t>(c.items.size()));
    }
  }
}

const ControlLayout& MemoryWindow::Control(std::string_view name) const {
  const ControlLayout* c = FindControl(layout_, name);
  if (c == nullptr) std::abort();  // a test named a control the layout lacks
  return *c;
}

std::u16string MemoryWindow::Text(std::string_view control) const {
  // Only edit boxes are seeded in texts_, so a label or button answers with its layout text until
  // SetText stores another.
  auto it = texts_.find(control);
  if (it != texts_.end()) return it->second;
  return std::u16string(Control(control).text);
}

void MemoryWindow::SetText(std::string_view control, std::u16string_view text) {
  // Called only for its check: an unknown name aborts here instead of adding a stray map entry.
  Control(control);
  texts_[std::string(control)] = std::u16string(text);
  // Like a native edit box: nothing selected, the caret before the text.
  selections_[std::string(control)] = {};
}

std::u16string MemoryWindow::SelectedText(std::string_view edit) const {
  auto s = selections_.find(edit);
  if (s == selections_.end()) return {};
  const std::u16string text = Text(edit);
  // substr throws when the start lies past the end, so both bounds are cut to the current length
  // first.
  const size_t start = std::min(s->second.start, text.size());
  const size_t end = std::min(s->second.end, text.size());
  return text.substr(start, end - start);
}

void MemoryWindow::FocusControl(const ControlLayout& c) {
  focus_ = c.name;
  if (c.kind == ControlKind::Edit) selections_[focus_] = {0, Text(c.name).size()};
}

int32_t MemoryWindow::ItemIndex(std::string_view control) const {
  auto it = items_.find(control);
  return it == items_.end() ? -1 : it->second;
}

void MemoryWindow::SetItemIndex(std::string_view control, int32_t index) {
  const ControlLayout& c = Control(control);
  items_[std::string(control)] = ClampItemIndex(index, static_cast<int32_t>(c.items.size()));
}

void MemoryWindow::Close() {
  if (closed_) return;
  // Set before the event, so a handler that calls Close again returns at once and the event fires
  // a single time.
  closed_ = true;
  events_.Close();
}

void MemoryWindow::ShowMessage(std::u16string_view text) {
  events_log_.push_back("beep");
  events_log_.push_back("message");
  messages_.push_back({app_.Title(), std::u16string(text)});
}

void MemoryWindow::Open(std::span<const Monitor> monitors) {
  // The handler may still set the position, which PlaceWindow reads just below.
  events_.Show();
  // No frame: the outer size is the client area's.
  const WindowPosition p =
      PlaceWindow(left_, top_, layout_.clientWidth, layout_.clientHeight, monitors);
  left_ = p.left;
  top_ = p.top;
  std::vector<std::string_view> tabs = TabSequence(layout_);
  if (!tabs.empty()) FocusControl(Control(tabs.front()));
}

void MemoryWindow::Type(std::string_view edit, std::u16string_view text) {
  if (closed_) return;
  const ControlLayout& c = Control(edit);
  if (c.kind != ControlKind::Edit) return;
  std::u16string value = Text(edit);
  Selection& sel = selections_[std::string(edit)];
  // An edit box without the focus takes the text at its end, whatever selection it had before.
  if (focus_ != c.name) sel = {value.size(), value.size()};
  focus_ = c.name;
  sel.start = std::min(sel.start, value.size());
  // The end never falls below the start, or the unsigned subtraction in the loop would wrap.
  sel.end = std::min(std::max(sel.end, sel.start), value.size());
  for (char16_t ch : text) {
    // A key replaces the selection; the limit counts the text without it.
    const size_t kept = value.size() - (sel.end - sel.start);
    // With a limit of 5 and "abc" fully selected, typing "vwxyz1" keeps 0 units for the first key,
    // grows to "vwxyz" and stops at "1".
    if (c.maxLength > 0 && kept >= static_cast<size_t>(c.maxLength)) break;
    value.replace(sel.start, sel.end - sel.start, 1, ch);
    sel.start = sel.end = sel.start + 1;
  }
  // Stored directly because SetText would reset the selection, and with it the caret the loop has
  // just moved.
  texts_[std::string(edit)] = value;
}

void MemoryWindow::Type(std::u16string_view text) {
  if (closed_) return;
  const ControlLayout* c = FindControl(layout_, focus_);
  if (c != nullptr && c->kind == ControlKind::Edit) Type(c->name, text);
}

void MemoryWindow::Clear(std::string_view edit) {
  if (closed_) return;
  focus_ = Control(edit).name;
  texts_[std::string(edit)].clear();
  selections_[std::string(edit)] = {};
}

void MemoryWindow::Focus(std::string_view control) {
  if (closed_) return;
  FocusControl(Control(control));
}

void MemoryWindow::PressTab(bool shift) {
  if (closed_) return;
  const std::vector<std::string_view> tabs = TabSequence(layout_);
  const std::string_view next = NextTabStop(tabs, focus_, shift);
  if (!next.empty()) FocusControl(Control(next));
}

void MemoryWindow::SelectItem(std::string_view radioGroup, int32_t index) {
  if (closed_) return;
  const ControlLayout& c = Control(radioGroup);
  // A click can't land on a missing item, so a bad index changes nothing, whereas SetItemIndex
  // passes it through ClampItemIndex.
  if (index < 0 || index >= static_cast<int32_t>(c.items.size())) return;
  focus_ = c.name;
  items_[std::string(radioGroup)] = index;
}

void MemoryWindow::Click(std::string_view button) {
  if (closed_) return;
  if (Control(button).kind != ControlKind::Button) return;
  // The focus moves before the event, so the handler sees the button focused. Press, used for the
  // keys, leaves the focus where it was.
  focus_ = Control(button).name;
  events_.Click(button);
}

void MemoryWindow::PressEnter() {
  if (closed_) return;
  Press(EnterButton(layout_, focus_));
}

void MemoryWindow::PressEscape() {
  if (closed_) return;
  Press(EscapeButton(layout_));
}

void MemoryWindow::PressAlt(char16_t letter) {
  if (closed_) return;
  Press(AltButton(layout_, letter));
}

void MemoryWindow::Press(std::string_view button) {
  if (!button.empty()) events_.Click(button);
}

void MemoryWindow::CloseBox() {
  Close();
}

void MemoryWindow::MoveTo(int32_t left, int32_t top) {
  if (closed_) return;
  left_ = left;
  top_ = top;
}

Window& MemoryApplication::CreateForm(const FormLayout& layout, FormEvents& events) {
  // A second call destroys the earlier window, and references to it dangle from then on.
  window_ = std::make_unique<MemoryWindow>(layout, events, *this);
  return *window_;
}

void MemoryApplication::Run() {
  if (!window_) return;
  window_->Open(monitors_);
  if (script_) script_(*window_);
}

}  // namespace ui::memory
