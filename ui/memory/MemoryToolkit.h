// In-memory backend for tests: no display. A test drives the window as a user
// would (typing, clicking, keys, the close box) and reads what was shown.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/Placement.h"
#include "ui/Toolkit.h"

namespace ui::memory {

class MemoryWindow final : public Window {
 public:
  MemoryWindow(const FormLayout& layout, FormEvents& events, const Application& app);

  // Window.
  std::u16string Text(std::string_view control) const override;
  void SetText(std::string_view control, std::u16string_view text) override;
  int32_t ItemIndex(std::string_view control) const override;
  void SetItemIndex(std::string_view control, int32_t index) override;
  int32_t Left() const override { return left_; }
  int32_t Top() const override { return top_; }
  void SetLeft(int32_t left) override { left_ = left; }
  void SetTop(int32_t top) override { top_ = top; }
  void FocusControl(std::string_view control) override { FocusControl(Control(control)); }
  void Close() override;
  void ShowMessage(std::u16string_view text) override;

  // User actions. Each is ignored once the window has closed.
  // Types into the edit box: over its selected text when it has the focus,
  // else at the end (as after a click there). The limit refuses the rest.
  void Type(std::string_view edit, std::u16string_view text);
  // Types where the focus is, as the keyboard does: nothing unless it is on
  // an edit box.
  void Type(std::u16string_view text);
  void Clear(std::string_view edit);
  // Gives the control the focus as Tab does: an edit box's text is selected.
  void Focus(std::string_view control);
  void PressTab(bool shift = false);  // the next (previous) control in the tab order
  void SelectItem(std::string_view radioGroup, int32_t index);  // a click on one item
  void Click(std::string_view button);
  void PressEnter();               // the focused button, else the default button
  void PressEscape();              // the cancel button
  void PressAlt(char16_t letter);  // the button with that accelerator
  void CloseBox();
  void MoveTo(int32_t left, int32_t top);

  // What the user saw.
  bool Closed() const { return closed_; }
  std::string_view FocusedControl() const { return focus_; }
  std::u16string SelectedText(std::string_view edit) const;
  struct Message {
    std::u16string caption;
    std::u16string text;
  };
  const std::vector<Message>& Messages() const { return messages_; }
  // Beeps and message boxes in the order they happened: "beep" and "message".
  const std::vector<std::string>& Events() const { return events_log_; }

  // Fires the show event and shows the window where PlaceWindow puts it among
  // `monitors` (none: where the program put it), with the focus on the first
  // tab stop, its text selected.
  void Open(std::span<const Monitor> monitors = {});

 private:
  // Selected units [start, end) of an edit box; the caret stands at `end`.
  struct Selection {
    size_t start = 0, end = 0;
  };

  const ControlLayout& Control(std::string_view name) const;
  void FocusControl(const ControlLayout& c);
  void Press(std::string_view button);  // none when empty

  const FormLayout& layout_;
  FormEvents& events_;
  const Application& app_;
  std::map<std::string, std::u16string, std::less<>> texts_;
  std::map<std::string, Selection, std::less<>> selections_;
  std::map<std::string, int32_t, std::less<>> items_;
  std::string focus_;
  int32_t left_ = 0, top_ = 0;
  bool closed_ = false;
  std::vector<Message> messages_;
  std::vector<std::string> events_log_;
};

class MemoryApplication final : public Application {
 public:
  // Run calls the script while the window is shown; the script plays the user.
  using Script = std::function<void(MemoryWindow&)>;
  void SetScript(Script script) { script_ = std::move(script); }

  void SetMainFormOnTaskBar(bool on) override { on_taskbar_ = on; }
  void SetTitle(std::u16string_view title) override { title_ = title; }
  // The screens the window opens on; none by default.
  void SetMonitors(std::vector<Monitor> monitors) { monitors_ = std::move(monitors); }
  std::u16string Title() const override { return title_; }
  Window& CreateForm(const FormLayout& layout, FormEvents& events) override;
  // Fires Show, shows the window, runs the script and returns. The message
  // loop would go on while the window is open: check Form().Closed().
  void Run() override;

  bool MainFormOnTaskBar() const { return on_taskbar_; }
  MemoryWindow& Form() { return *window_; }

 private:
  std::unique_ptr<MemoryWindow> window_;
  Script script_;
  std::vector<Monitor> monitors_;
  std::u16string title_;
  bool on_taskbar_ = false;
};

}  // namespace ui::memory
