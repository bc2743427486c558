// The small toolkit interface the form is written against. A backend builds a
// window from a FormLayout and reports the window's events to FormEvents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/Layout.h"

namespace ui {

// What the form handles. The backend calls Show once before the window first
// appears, Click when a button is pressed (by mouse or keyboard), and Close
// once when the window closes, whichever way.
class FormEvents {
 public:
  virtual void Show() = 0;
  virtual void Click(std::string_view button) = 0;
  virtual void Close() = 0;

 protected:
  ~FormEvents() = default;
};

// One window built from a layout. Controls are named as in the layout.
class Window {
 public:
  virtual ~Window() = default;

  virtual std::u16string Text(std::string_view control) const = 0;
  virtual void SetText(std::string_view control, std::u16string_view text) = 0;
  // Radio group: selected item, -1 for none. Setting clamps with ClampItemIndex.
  virtual int32_t ItemIndex(std::string_view control) const = 0;
  virtual void SetItemIndex(std::string_view control, int32_t index) = 0;

  // Outer top-left corner on the screen; while the window is minimized or
  // maximized, that of the restored window.
  virtual int32_t Left() const = 0;
  virtual int32_t Top() const = 0;
  virtual void SetLeft(int32_t left) = 0;
  virtual void SetTop(int32_t top) = 0;

  // Gives the control the focus as Tab does: an edit box's whole text is
  // selected, so that typing replaces it.
  virtual void FocusControl(std::string_view control) = 0;

  // Fires FormEvents::Close (once) and ends the message loop.
  virtual void Close() = 0;
  // The system beep, then a modal box with the text, the application title
  // as caption and one OK button; returns when the user has acknowledged it.
  virtual void ShowMessage(std::u16string_view text) = 0;
};

// The application object: one main window and its message loop.
class Application {
 public:
  virtual ~Application() = default;

  // The main window stands on the taskbar itself.
  virtual void SetMainFormOnTaskBar(bool on) = 0;
  virtual void SetTitle(std::u16string_view title) = 0;
  virtual std::u16string Title() const = 0;
  // Builds the main window, hidden. The application owns it.
  virtual Window& CreateForm(const FormLayout& layout, FormEvents& events) = 0;
  // Fires Show, shows the main window and returns when it has closed.
  virtual void Run() = 0;
};

// The backend of this platform: Win32 on Windows, FLTK elsewhere.
std::unique_ptr<Application> CreateNativeApplication();

}  // namespace ui
