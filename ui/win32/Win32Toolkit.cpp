// Win32 backend: the dialog built from the layout with native controls in a
// top-level window, keyboard handling by IsDialogMessage.
#include <windows.h>

// These need <windows.h> first.
#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/Placement.h"
#include "ui/Toolkit.h"

namespace ui {

namespace {

// Builds the dialog from native controls, all children of one top-level window, and runs its
// message loop. The application object owns the window; its constructor creates the window, the
// font and then the controls, and RunLoop fires the show event, places and shows the window and
// pumps messages. WindowProc finds the object through the window's user data and passes messages
// to Handle, which turns button clicks and the close box into FormEvents calls. closed_ ends the
// loop, and hwnd_ becomes null once the window is destroyed.
constexpr wchar_t kWindowClass[] = L"k418Form";
constexpr int kFirstControlId = 100;

// On Windows wchar_t is a UTF-16 unit like char16_t, so copying unit by unit keeps surrogate pairs
// intact.
std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

ScreenRect FromRect(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  // GetMonitorInfoW fails unless the size is filled in beforehand.
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info)) {
    reinterpret_cast<std::vector<Monitor>*>(data)->push_back(
        {FromRect(info.rcMonitor), FromRect(info.rcWork),
         (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  // TRUE continues the enumeration, so a monitor whose details can't be read is skipped without
  // losing the rest.
  return TRUE;
}

std::vector<Monitor> Monitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

// Focus to a control as the dialog manager's Tab does: an edit box's whole
// text is selected.
void FocusAsTab(HWND control) {
  SetFocus(control);
  // The control itself says whether it takes a selection, so a button gets the focus and no
  // EM_SETSEL.
  if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    SendMessageW(control, EM_SETSEL, 0, -1);
  }
}

std::u16string WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  // One unit more than the length, for the terminator GetWindowTextW writes. A text of 5 units
  // needs a buffer of 6 and is cut back to the 5 reported as copied; a failed or empty read gives
  // an empty string.
  std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(hwnd, buffer.data(), length + 1);
  buffer.resize(static_cast<size_t>(got > 0 ? got : 0));
  return std::u16string(buffer.begin(), buffer.end());
}

class Win32Application;

// Owns the native window, the font and the background brush. The layout, events and application
// are held by reference and must outlive it. The native window keeps a raw pointer to this object,
// so the object must stay at one address while the window exists.
class Win32Window final : public Window {
 public:
  Win32Window(const FormLayout& layout, FormEvents& events, Win32Application& app);
  ~Win32Window() override;

  std::u16string Text(std::string_view control) const override;
  void SetText(std::string_view control, std::u16string_view text) override;
  int32_t ItemIndex(std::string_view control) const override;
  void SetItemIndex(std::string_view control, int32_t index) override;
  int32_t Left() const override;
  int32_t Top() const override;
  // Before the window is shown the position is only noted: RunLoop places
  // the window by it, keeping it on a screen.
  void SetLeft(int32_t left) override;
  void SetTop(int32_t top) override;
  void FocusControl(std::string_view control) override;
  void Close() override;
  void ShowMessage(std::u16string_view text) override;

  void RunLoop();

 private:
  struct Radio {
    // In item order, so a position in this vector is the item index.
    std::vector<HWND> items;
  };

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void CreateControls(std::string_view parent);
  void CreateControl(const ControlLayout& c);
  HWND Child(const wchar_t* cls, std::u16string_view text, DWORD style, DWORD exStyle,
             const Point& at, int width, int height, int id);
  RECT OuterRect() const;
  int TextWidth(std::u16string_view text, int atLeast) const;
  void MoveTo(int32_t left, int32_t top);
  void Paint();

  const FormLayout& layout_;
  FormEvents& events_;
  Win32Application& app_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  HBRUSH background_ = nullptr;
  int text_height_ = 16;
  // Holds null for a control that is only a painted frame; lookups must test the handle as well as
  // the key.
  std::map<std::string, HWND, std::less<>> controls_;
  std::map<std::string, Radio, std::less<>> radios_;
  // The names are views, not copies, so the text they refer to has to outlive the map.
  std::map<int, std::string_view> button_ids_;
  struct Frame {
    RECT rect;
    UINT edge;
  };
  std::vector<Frame> frames_;
  // The child that gets the focus back on activation: noted when the window is deactivated and by
  // FocusControl.
  HWND saved_focus_ = nullptr;
  int outer_width_ = 0, outer_height_ = 0;
  // Decides whether the position setters move the window or merely note the values.
  bool shown_ = false;
  bool position_set_ = false;
  int32_t set_left_ = 0, set_top_ = 0;  // the position set before showing
  bool closed_ = false;
};

class Win32Application final : public Application {
 public:
  Win32Application() {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
  }
  // The window has WS_EX_APPWINDOW: it stands on the taskbar itself.
  void SetMainFormOnTaskBar(bool) override {}
  void SetTitle(std::u16string_view title) override { title_ = title; }
  std::u16string Title() const override { return title_; }
  Window& CreateForm(const FormLayout& layout, FormEvents& events) override {
    window_ = std::make_unique<Win32Window>(layout, events, *this);
    return *window_;
  }
  void Run() override {
    if (window_) window_->RunLoop();
  }

 private:
  std::unique_ptr<Win32Window> window_;
  std::u16string title_;
};

// The steps build on each other: the window class needs the brush, and the controls need the font
// and text_height_. If the window can't be created, hwnd_ stays null and RunLoop returns at once.
Win32Window::Win32Window(const FormLayout& layout, FormEvents& events, Win32Application& app)
    : layout_(layout), events_(events), app_(app) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  background_ =
      CreateSolidBrush(RGB(layout.background.r, layout.background.g, layout.background.b));
  const std::wstring iconName = Wide(layout.iconName);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &Win32Window::WindowProc;
  wc.hInstance = instance;
  wc.hIcon =
      static_cast<HICON>(LoadImageW(instance, iconName.c_str(), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, iconName.c_str(), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = background_;
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);

  // Fixed single border with the system menu, minimize and maximize boxes.
  // No WS_CLIPCHILDREN: group boxes leave their inside to the window's background.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  const DWORD exStyle = WS_EX_APPWINDOW | WS_EX_CONTROLPARENT;
  RECT rc{0, 0, layout.clientWidth, layout.clientHeight};
  // Grows the client rectangle to the outer one, which moves left and top below zero, so the size
  // has to be taken as a difference. With borders of 3 a client width of 300 becomes -3 to 303, or
  // 306.
  AdjustWindowRectEx(&rc, style, FALSE, exStyle);
  outer_width_ = rc.right - rc.left;
  outer_height_ = rc.bottom - rc.top;
  const std::wstring caption = Wide(layout.caption);
  // Passing this lets WindowProc tie the window to the object while the call is still running,
  // before its result is assigned.
  hwnd_ =
      CreateWindowExW(exStyle, kWindowClass, caption.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                      rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr, instance, this);
  if (hwnd_ == nullptr) return;

  const std::wstring face = Wide(layout.fontName);
  // A negative height asks for the character height without internal leading; a positive one would
  // mean the whole cell and give smaller letters.
  font_ = CreateFontW(-layout.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  if (HDC dc = GetDC(hwnd_)) {
    HGDIOBJ old = SelectObject(dc, font_);
    TEXTMETRICW tm;
    if (GetTextMetricsW(dc, &tm)) text_height_ = tm.tmHeight;
    // The old font goes back before the release, because a font must not be deleted while a device
    // context has it selected.
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
  }
  // Top-level controls have an empty parent name, so the recursion starts there.
  CreateControls("");
}

Win32Window::~Win32Window() {
  // DestroyWindow sends WM_DESTROY before it returns, so Handle still runs on this object here.
  // The font and the brush go afterwards, when no control uses them any more.
  if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  if (font_ != nullptr) DeleteObject(font_);
  if (background_ != nullptr) DeleteObject(background_);
}

// Creation order is the z-order, which IsDialogMessage follows for Tab and
// the arrow keys: siblings by tab order, containers entered in place.
void Win32Window::CreateControls(std::string_view parent) {
  std::vector<const ControlLayout*> children;
  for (const ControlLayout& c : layout_.controls) {
    if (c.parent == parent) children.push_back(&c);
  }
  // The sort is stable, so controls with equal tabOrder keep their layout order. A group box at 0
  // with two edits inside and a button at 1 are created as box, edit, edit, button.
  std::stable_sort(
      children.begin(), children.end(),
      [](const ControlLayout* a, const ControlLayout* b) { return a->tabOrder < b->tabOrder; });
  for (const ControlLayout* c : children) {
    CreateControl(*c);
    if (c->kind == ControlKind::GroupBox || c->kind == ControlKind::Panel) CreateControls(c->name);
  }
}

HWND Win32Window::Child(const wchar_t* cls, std::u16string_view text, DWORD style, DWORD exStyle,
                        const Point& at, int width, int height, int id) {
  const std::wstring wide = Wide(text);
  // The parent is the top-level window even for a control laid out inside a group box or panel.
  // For a child window the menu argument carries the control id.
  HWND h = CreateWindowExW(exStyle, cls, wide.c_str(), WS_CHILD | WS_VISIBLE | style, at.x, at.y,
                           width, height, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  // Without this the control would draw in the system font and not in the layout's.
  if (h != nullptr) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  return h;
}

void Win32Window::CreateControl(const ControlLayout& c) {
  // Since the window is the direct parent of all the controls, positions inside containers have to
  // be turned into client coordinates.
  const Point at = ClientPosition(layout_, c);
  // Each control adds one entry to controls_ when it is done, so with distinct names the first
  // gets 100 and the third 102.
  const int id = kFirstControlId + static_cast<int>(controls_.size());
  HWND h = nullptr;
  switch (c.kind) {
    case ControlKind::GroupBox:
      if (c.text.empty()) {
        // An etched frame from half a text line down, painted by the window.
        frames_.push_back({RECT{at.x, at.y + text_height_ / 2 - 1, at.x + c.width, at.y + c.height},
                           EDGE_ETCHED});
      } else {
        h = Child(L"BUTTON", c.text, BS_GROUPBOX | WS_GROUP, 0, at, c.width, c.height, id);
      }
      break;
    case ControlKind::Panel:
      // A raised bevel painted by the window. Controls are all the window's children.
      frames_.push_back({RECT{at.x, at.y, at.x + c.width, at.y + c.height}, BDR_RAISEDINNER});
      break;
    case ControlKind::Label:
      // Sized to its text like an auto-sized label, at least as laid out.
      h = Child(L"STATIC", c.text, SS_LEFT | WS_GROUP, 0, at, TextWidth(c.text, c.width), c.height,
                id);
      break;
    case ControlKind::Edit:
      h = Child(L"EDIT", c.text, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, at,
                c.width, c.height, id);
      // Sent only for a positive limit; a zero would select the control's largest limit, not
      // forbid typing.
      if (h != nullptr && c.maxLength > 0) SendMessageW(h, EM_SETLIMITTEXT, c.maxLength, 0);
      // Detaching the input context keeps the input method editor from working in this box.
      if (h != nullptr && (c.flags & kImeOff)) ImmAssociateContext(h, nullptr);
      break;
    case ControlKind::RadioGroup: {
      h = Child(L"BUTTON", c.text, BS_GROUPBOX | WS_GROUP, 0, at, c.width, c.height, id);
      Radio radio;
      for (size_t i = 0; i < c.items.size(); ++i) {
        const Box box = RadioItemBox(c, static_cast<int>(i), text_height_);
        // WS_GROUP on the first item alone makes the arrow keys cycle through the items. The group
        // ends at the next control with that style, which is why the other native controls carry
        // it too.
        const DWORD style = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
        radio.items.push_back(Child(L"BUTTON", c.items[i], style, 0,
                                    Point{at.x + box.left, at.y + box.top}, box.width, box.height,
                                    id + 1 + static_cast<int>(i)));
      }
      // Stored before SetItemIndex, which looks the group up here and would otherwise do nothing.
      radios_[std::string(c.name)] = radio;
      // The group's name maps to its frame, so Text and SetText reach the caption. The early
      // return skips the common store below.
      controls_[std::string(c.name)] = h;
      SetItemIndex(c.name, c.itemIndex);
      return;
    }
    case ControlKind::Button: {
      // Enter and Escape arrive as IDOK and IDCANCEL from IsDialogMessage.
      int buttonId = id + 50;
      if (c.flags & kDefaultButton) buttonId = IDOK;
      // Comes last, so a button with both flags gets IDCANCEL. One with neither keeps its id plus
      // 50, for example 154 for the fifth control.
      if (c.flags & kCancelButton) buttonId = IDCANCEL;
      const DWORD style =
          ((c.flags & kDefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | WS_GROUP;
      h = Child(L"BUTTON", c.text, style, 0, at, c.width, c.height, buttonId);
      // Only ids entered here reach the Click event; Handle leaves other commands to the default
      // procedure.
      button_ids_[buttonId] = c.name;
      break;
    }
  }
  controls_[std::string(c.name)] = h;
}

std::u16string Win32Window::Text(std::string_view control) const {
  auto it = controls_.find(control);
  if (it == controls_.end() || it->second == nullptr) return {};
  return WindowText(it->second);
}

void Win32Window::SetText(std::string_view control, std::u16string_view text) {
  // WM_SETTEXT is not bound by the typing limit.
  auto it = controls_.find(control);
  if (it == controls_.end() || it->second == nullptr) return;
  const std::wstring wide = Wide(text);
  SetWindowTextW(it->second, wide.c_str());
}

int32_t Win32Window::ItemIndex(std::string_view control) const {
  auto it = radios_.find(control);
  if (it == radios_.end()) return -1;
  // The native buttons are asked each time, because the user's clicks change them without notice
  // to this class.
  for (size_t i = 0; i < it->second.items.size(); ++i) {
    if (SendMessageW(it->second.items[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void Win32Window::SetItemIndex(std::string_view control, int32_t index) {
  auto it = radios_.find(control);
  if (it == radios_.end()) return;
  const std::vector<HWND>& items = it->second.items;
  index = ClampItemIndex(index, static_cast<int32_t>(items.size()));
  // BM_SETCHECK also moves WS_TABSTOP to the checked item, so Tab enters there.
  for (size_t i = 0; i < items.size(); ++i) {
    SendMessageW(items[i], BM_SETCHECK,
                 static_cast<int32_t>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  if (index < 0 && !items.empty()) {
    // With no item checked, none would keep WS_TABSTOP and Tab would skip the group, so the first
    // item gets it back.
    SetWindowLongPtrW(items[0], GWL_STYLE, GetWindowLongPtrW(items[0], GWL_STYLE) | WS_TABSTOP);
  }
}

int Win32Window::TextWidth(std::u16string_view text, int atLeast) const {
  int width = atLeast;
  if (HDC dc = GetDC(hwnd_)) {
    HGDIOBJ old = SelectObject(dc, font_);
    // The accelerator mark isn't drawn as a character, so it must not add to the measured width.
    const std::wstring wide = Wide(WithoutAccelerator(text));
    SIZE size;
    if (GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size)) {
      // Only ever widens: a failed measurement or a short text leaves the laid-out width.
      width = std::max(width, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
  }
  return width;
}

RECT Win32Window::OuterRect() const {
  RECT rc{};
  if (hwnd_ == nullptr) return rc;
  // GetWindowRect would give the place of the minimized or maximized window here, not the one it
  // returns to.
  if (IsIconic(hwnd_) || IsZoomed(hwnd_)) {
    // The restored window's rectangle, in workspace coordinates: they are
    // offset by the task bar when it stands at the top or left of the screen.
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    if (GetWindowPlacement(hwnd_, &wp)) {
      rc = wp.rcNormalPosition;
      MONITORINFO info{};
      info.cbSize = sizeof(info);
      if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &info)) {
        // With a task bar 40 high at the top, the work area starts at 40 and the monitor at 0, so
        // a workspace top of 100 becomes 140 on the screen.
        OffsetRect(&rc, info.rcWork.left - info.rcMonitor.left,
                   info.rcWork.top - info.rcMonitor.top);
      }
      return rc;
    }
  }
  GetWindowRect(hwnd_, &rc);
  return rc;
}

int32_t Win32Window::Left() const {
  // A noted position counts only until the window is shown; otherwise the window itself is asked.
  // Once it is destroyed, OuterRect gives zeros.
  return shown_ || !position_set_ ? OuterRect().left : set_left_;
}

int32_t Win32Window::Top() const {
  return shown_ || !position_set_ ? OuterRect().top : set_top_;
}

void Win32Window::SetLeft(int32_t left) {
  if (shown_) return MoveTo(left, Top());
  // Noting one coordinate makes both count, so the other is first taken from the window. If the
  // system put it at 50, 60, SetLeft(200) notes 200, 60 and not 200, 0.
  if (!position_set_) set_top_ = Top();
  set_left_ = left;
  position_set_ = true;
}

void Win32Window::SetTop(int32_t top) {
  if (shown_) return MoveTo(Left(), top);
  // Must run before position_set_ is raised, or Left would answer with the unset set_left_.
  if (!position_set_) set_left_ = Left();
  set_top_ = top;
  position_set_ = true;
}

void Win32Window::MoveTo(int32_t left, int32_t top) {
  if (hwnd_ == nullptr) return;
  // The zero size is ignored because of SWP_NOSIZE; stacking order and activation stay as they are
  // too.
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::FocusControl(std::string_view control) {
  HWND target = nullptr;
  // Radio groups are looked up first because controls_ lists them as well, but with the frame,
  // which is no place for the focus.
  if (auto radio = radios_.find(control); radio != radios_.end()) {
    // Entered at its selected item, or at the first when none is selected.
    const int32_t index = ItemIndex(control);
    if (!radio->second.items.empty()) target = radio->second.items[index < 0 ? 0 : index];
  } else if (auto it = controls_.find(control); it != controls_.end()) {
    target = it->second;
  }
  if (hwnd_ == nullptr || target == nullptr) return;
  FocusAsTab(target);
  saved_focus_ = target;  // also where an activation that is still to come puts it
}

void Win32Window::Close() {
  if (closed_) return;
  // Set before the event and the destruction, so a nested Close returns at once and later clicks
  // are dropped.
  closed_ = true;
  events_.Close();
  // WM_DESTROY is handled inside this call and clears hwnd_, so the handle must not be used after
  // it.
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void Win32Window::ShowMessage(std::u16string_view text) {
  MessageBeep(0xFFFF);
  const std::wstring body = Wide(text);
  const std::wstring title = Wide(app_.Title());
  // Blocks until the user answers. The box runs its own message loop, so Handle goes on receiving
  // messages meanwhile, among them the WM_ACTIVATE that saves the focus.
  MessageBoxW(hwnd_, body.c_str(), title.c_str(), MB_OK);
}

void Win32Window::RunLoop() {
  if (hwnd_ == nullptr) return;
  // Fired while shown_ is still false, so a position set by the handler is noted and then passed
  // through PlaceWindow.
  events_.Show();
  // Without a position from the program, the window stays where the system put it.
  if (position_set_) {
    const WindowPosition p =
        PlaceWindow(set_left_, set_top_, outer_width_, outer_height_, Monitors());
    MoveTo(p.left, p.top);
  }
  shown_ = true;
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  const std::vector<std::string_view> tabs = TabSequence(layout_);
  if (!tabs.empty()) FocusControl(tabs.front());
  MSG msg;
  // GetMessageW returns 0 for the quit message and -1 on an error; both end the loop. closed_ is
  // tested first, so a Close during the show event never waits for input.
  while (!closed_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // A message the dialog manager has used must not be dispatched as well, or the key would act
    // twice.
    if (!IsDialogMessageW(hwnd_, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

void Win32Window::Paint() {
  PAINTSTRUCT ps;
  // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming.
  HDC dc = BeginPaint(hwnd_, &ps);
  // Each frame is copied because DrawEdge takes a rectangle it may write to.
  for (Frame f : frames_) DrawEdge(dc, &f.rect, f.edge, BF_RECT);
  EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK Win32Window::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    // Handle works with hwnd_, and messages arrive before CreateWindowExW has returned, so it is
    // set here already.
    static_cast<Win32Window*>(cs->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // No object is attached before WM_NCCREATE or after WM_DESTROY; such messages get the default
  // treatment.
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->Handle(msg, wp, lp);
}

LRESULT Win32Window::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND: {
      auto it = button_ids_.find(LOWORD(wp));
      // BN_CLICKED is 0, and so is the high word of the commands sent for Enter and Escape, so
      // keys and mouse pass the same test.
      if (it != button_ids_.end() && HIWORD(wp) == BN_CLICKED) {
        if (!closed_) events_.Click(it->second);
        return 0;
      }
      break;
    }
    case DM_GETDEFID:
      // The default window procedure doesn't answer this, and IsDialogMessage asks it to learn
      // which button Enter presses.
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wp);
      // The colour behind the text has to match the returned brush, or the letters would stand on
      // boxes of another shade. The system doesn't delete that brush; the destructor does.
      SetBkColor(dc, RGB(layout_.background.r, layout_.background.g, layout_.background.b));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(background_);
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ACTIVATE:
      // Keep the focused control across a message box or another window.
      if (LOWORD(wp) == WA_INACTIVE) {
        saved_focus_ = GetFocus();
      } else if (saved_focus_ != nullptr && IsWindow(saved_focus_)) {
        SetFocus(saved_focus_);
        // Returning here matters: the default procedure would move the focus to the top-level
        // window itself.
        return 0;
      }
      break;
    case WM_CLOSE:
      // Close box, Alt+F4 and the system menu.
      Close();
      return 0;
    case WM_DESTROY:
      // Detaches the object, so messages that follow, such as WM_NCDESTROY, no longer reach it.
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      // Also ends the loop when the window is destroyed by some way other than Close, where
      // closed_ stays false.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace

std::unique_ptr<Application> CreateNativeApplication() {
  return std::make_unique<Win32Application>();
}

}  // namespace ui
