// FLTK backend (X11): the dialog built from the layout with FLTK widgets.
// Keyboard handling follows a Windows dialog: Tab order from the layout, Enter
// for the default button, Escape for the cancel button, Alt accelerators and
// arrow keys inside the radio group.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "ui/DialogKeys.h"
#include "ui/Placement.h"
#include "ui/Toolkit.h"

// Exported by libfltk 1.3 without a public declaration: takes the X input
// context's focus away so that keystrokes bypass the input method.
void fl_xim_deactivate(void);

namespace ui {

namespace {

constexpr Fl_Font kDialogFont = FL_FREE_FONT;

std::string Utf8(std::u16string_view text) {
  return platform::ToUtf8(text);
}

// Every character the dialog shows: used to find a font that can show them.
std::vector<char32_t> DialogCharacters(const FormLayout& layout) {
  std::u16string all(layout.caption);
  for (const ControlLayout& c : layout.controls) {
    all += c.text;
    for (std::u16string_view item : c.items) all += item;
  }
  std::vector<char32_t> out;
  for (size_t i = 0; i < all.size(); ++i) {
    char32_t c = all[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < all.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (all[++i] - 0xDC00);
    }
    if (c > u' ') out.push_back(c);
  }
  return out;
}

// The family fontconfig prefers for the layout's font among those that can
// show every character of the dialog: the layout's font when it is installed
// and can, else the closest one that can (Japanese texts need it).
std::string PickFontFamily(const FormLayout& layout) {
  std::string family = "sans";
  if (!FcInit()) return family;
  const std::string wanted = Utf8(layout.fontName);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.c_str()));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcFontSet* fonts = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
  const std::vector<char32_t> chars = DialogCharacters(layout);
  for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
    FcCharSet* charset = nullptr;
    FcChar8* name = nullptr;
    if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch) continue;
    bool all = true;
    for (char32_t c : chars) all = all && FcCharSetHasChar(charset, c);
    if (all) {
      family = reinterpret_cast<const char*>(name);
      break;
    }
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcPatternDestroy(pattern);
  return family;
}

bool X11EscapeDown() {
  if (fl_display == nullptr) return false;
  const KeyCode code = XKeysymToKeycode(fl_display, XK_Escape);
  if (code == 0) return false;
  char keys[32];
  XQueryKeymap(fl_display, keys);
  return (keys[code / 8] & (1 << (code % 8))) != 0;
}

// The screens as FLTK knows them (Xinerama or the one X screen); the first
// is the primary one.
std::vector<Monitor> Monitors() {
  std::vector<Monitor> monitors;
  for (int n = 0; n < Fl::screen_count(); ++n) {
    int x, y, w, h, wx, wy, ww, wh;
    Fl::screen_xywh(x, y, w, h, n);
    Fl::screen_work_area(wx, wy, ww, wh, n);
    monitors.push_back({{x, y, int64_t{x} + w, int64_t{y} + h},
                        {wx, wy, int64_t{wx} + ww, int64_t{wy} + wh},
                        n == 0});
  }
  return monitors;
}

// The window manager's frame around a top-level window: left, right, top,
// bottom; zeros without a window manager.
struct FrameExtents {
  long left = 0, right = 0, top = 0, bottom = 0;
};

// A window property of 32-bit items as longs, as Xlib hands them; empty when
// the window lacks it.
std::vector<long> Property32(::Window xid, const char* name, Atom type, long most) {
  std::vector<long> items;
  const Atom atom = XInternAtom(fl_display, name, True);
  if (atom == None) return items;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, xid, atom, 0, most, False, type, &actual, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 32) {
    const long* v = reinterpret_cast<const long*>(data);
    items.assign(v, v + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

bool HasFrame(::Window xid) {
  return Property32(xid, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4).size() == 4;
}

FrameExtents FrameOf(::Window xid) {
  const std::vector<long> v = Property32(xid, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
  if (v.size() != 4) return {};
  return {v[0], v[1], v[2], v[3]};
}

bool WindowManagerRuns() {
  return !Property32(RootWindow(fl_display, fl_screen), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1)
              .empty();
}

// Maximized (either way), full screen or minimized: the window manager has
// put the window somewhere else for a while and puts it back on restoring.
bool AwayFromItsPlace(::Window xid) {
  static constexpr const char* kStates[] = {"_NET_WM_STATE_MAXIMIZED_VERT",
                                            "_NET_WM_STATE_MAXIMIZED_HORZ",
                                            "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN"};
  for (long state : Property32(xid, "_NET_WM_STATE", XA_ATOM, 32)) {
    for (const char* name : kStates) {
      const Atom atom = XInternAtom(fl_display, name, True);
      if (atom != None && static_cast<Atom>(state) == atom) return true;
    }
  }
  return false;
}

// A group box: an etched frame starting half a text line down, with its
// caption on the frame line.
class FrameGroup : public Fl_Group {
 public:
  FrameGroup(int x, int y, int w, int h) : Fl_Group(x, y, w, h) { box(FL_NO_BOX); }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }

 protected:
  void draw() override {
    if (damage() & ~FL_DAMAGE_CHILD) DrawFrame();
    draw_children();  // all of them after a full redraw, else only the damaged ones
  }

 private:
  void DrawFrame() {
    fl_font(labelfont(), labelsize());
    const int text = fl_height();
    fl_rectf(x(), y(), w(), h(), color());
    const int top = y() + text / 2 - 1;
    fl_draw_box(FL_ENGRAVED_FRAME, x(), top, w(), h() - (top - y()), color());
    if (!caption_.empty()) {
      const int width = static_cast<int>(fl_width(caption_.c_str()));
      fl_rectf(x() + 8, y(), width, text, color());
      fl_color(labelcolor());
      fl_draw(caption_.c_str(), x() + 8, y() + fl_height() - fl_descent());
    }
  }

  std::string caption_;
};

// A single-line edit box whose input method is off while it has the focus.
class EditBox : public Fl_Input {
 public:
  EditBox(int x, int y, int w, int h, bool imeOff) : Fl_Input(x, y, w, h), ime_off_(imeOff) {}
  int handle(int event) override {
    const int used = Fl_Input::handle(event);
    if (event == FL_FOCUS && ime_off_) fl_xim_deactivate();
    return used;
  }

 private:
  bool ime_off_;
};

class FltkApplication;

class FltkWindow final : public Window {
 public:
  FltkWindow(const FormLayout& layout, FormEvents& events, FltkApplication& app);
  ~FltkWindow() override;

  std::u16string Text(std::string_view control) const override;
  void SetText(std::string_view control, std::u16string_view text) override;
  int32_t ItemIndex(std::string_view control) const override;
  void SetItemIndex(std::string_view control, int32_t index) override;
  // The outer corner: the client area's origin less the window manager's
  // frame. Before the window is shown, the position set so far; while it is
  // maximized, full screen or minimized, where it stood before.
  int32_t Left() const override { return OuterCorner().left; }
  int32_t Top() const override { return OuterCorner().top; }
  void SetLeft(int32_t left) override { MoveTo({left, OuterCorner().top}); }
  void SetTop(int32_t top) override { MoveTo({OuterCorner().left, top}); }
  void FocusControl(std::string_view name) override;
  void Close() override;
  void ShowMessage(std::u16string_view text) override;

  void Show();
  bool Shown() const { return window_->shown() != 0; }
  // Dialog keys of the window that has the keyboard; true when used.
  bool HandleKey(Fl_Window* target);

  static FltkWindow* active;

 private:
  struct Radio {
    const ControlLayout* layout;
    std::vector<Fl_Round_Button*> items;
  };

  WindowPosition OuterCorner() const;
  WindowPosition ServerCorner() const;  // where the window stands now
  void MoveTo(WindowPosition outer);
  static int OnSystemEvent(void* event, void* data);
  void Build(std::string_view parent);
  Fl_Widget* Create(const ControlLayout& c);
  std::string_view FocusedControl() const;
  void Press(std::string_view button);
  const Radio* RadioOf(std::string_view name) const;

  static void OnButton(Fl_Widget* w, void* data);
  static void OnWindow(Fl_Widget* w, void* data);

  const FormLayout& layout_;
  FormEvents& events_;
  FltkApplication& app_;
  std::unique_ptr<Fl_Double_Window> window_;
  std::map<std::string, Fl_Widget*, std::less<>> widgets_;
  std::map<std::string, EditBox*, std::less<>> edits_;
  std::map<std::string, Radio, std::less<>> radios_;
  std::vector<std::pair<Fl_Widget*, std::string_view>> buttons_;  // for the callbacks
  std::vector<std::string_view> tab_sequence_;
  std::unique_ptr<Fl_RGB_Image> icon_;
  Fl_Color background_;
  WindowPosition position_{0, 0};  // outer corner, until the window is shown
  WindowPosition restored_{0, 0};  // outer corner, the last time it stood in its place
  bool closed_ = false;
};

FltkWindow* FltkWindow::active = nullptr;

class FltkApplication final : public Application {
 public:
  // Takes the one connection to the X server the program opens.
  explicit FltkApplication(Display* display) {
    fl_open_display(display);
    platform::SetEscapeKeyProbe(&X11EscapeDown);
  }
  ~FltkApplication() override {
    window_.reset();
    platform::SetEscapeKeyProbe(nullptr);
  }
  void SetMainFormOnTaskBar(bool) override {}  // an FLTK window is a top-level window already
  void SetTitle(std::u16string_view title) override { title_ = title; }
  std::u16string Title() const override { return title_; }
  Window& CreateForm(const FormLayout& layout, FormEvents& events) override {
    window_ = std::make_unique<FltkWindow>(layout, events, *this);
    return *window_;
  }
  void Run() override {
    if (!window_) return;
    window_->Show();
    while (window_->Shown()) Fl::wait();
  }

 private:
  std::unique_ptr<FltkWindow> window_;
  std::u16string title_;
};

int DispatchEvent(int event, Fl_Window* window) {
  FltkWindow* active = FltkWindow::active;
  if (event == FL_KEYBOARD && active != nullptr && Fl::modal() == nullptr &&
      active->HandleKey(window)) {
    return 1;
  }
  return Fl::handle_(event, window);
}

// A small icon drawn in code: a black rectangle outline on the dialog's green.
std::unique_ptr<Fl_RGB_Image> MakeIcon(Rgb background) {
  constexpr int kSize = 32;
  static unsigned char pixels[kSize * kSize * 3];
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool edge =
          (x >= 4 && x <= 27 && y >= 8 && y <= 23) && (x <= 5 || x >= 26 || y <= 9 || y >= 22);
      unsigned char* p = pixels + (y * kSize + x) * 3;
      p[0] = edge ? 0 : background.r;
      p[1] = edge ? 0 : background.g;
      p[2] = edge ? 0 : background.b;
    }
  }
  return std::make_unique<Fl_RGB_Image>(pixels, kSize, kSize, 3);
}

FltkWindow::FltkWindow(const FormLayout& layout, FormEvents& events, FltkApplication& app)
    : layout_(layout),
      events_(events),
      app_(app),
      tab_sequence_(TabSequence(layout)),
      background_(fl_rgb_color(layout.background.r, layout.background.g, layout.background.b)) {
  static std::string family;  // FLTK keeps the pointer
  if (family.empty()) {
    family = PickFontFamily(layout);
    family.insert(family.begin(), ' ');  // a leading blank names the regular style
    Fl::set_font(kDialogFont, family.c_str());
  }
  window_ = std::make_unique<Fl_Double_Window>(layout.clientWidth, layout.clientHeight);
  window_->copy_label(Utf8(layout.caption).c_str());
  window_->color(background_);
  window_->callback(&FltkWindow::OnWindow, this);
  Build("");
  window_->end();
  window_->size_range(layout.clientWidth, layout.clientHeight, layout.clientWidth,
                      layout.clientHeight);
  icon_ = MakeIcon(layout.background);
  window_->icon(icon_.get());
  if (active == nullptr) Fl::event_dispatch(&DispatchEvent);
  active = this;
}

FltkWindow::~FltkWindow() {
  Fl::remove_system_handler(&FltkWindow::OnSystemEvent);
  if (active == this) {
    active = nullptr;
    Fl::event_dispatch(nullptr);
  }
}

void FltkWindow::Build(std::string_view parent) {
  for (const ControlLayout& c : layout_.controls) {
    if (c.parent != parent) continue;
    Fl_Widget* w = Create(c);
    widgets_[std::string(c.name)] = w;
    if (c.kind == ControlKind::GroupBox || c.kind == ControlKind::Panel) {
      static_cast<Fl_Group*>(w)->begin();
      Build(c.name);
      static_cast<Fl_Group*>(w)->end();
    }
  }
}

Fl_Widget* FltkWindow::Create(const ControlLayout& c) {
  const Point at = ClientPosition(layout_, c);
  const int size = layout_.fontHeight;
  Fl_Widget* widget = nullptr;
  switch (c.kind) {
    case ControlKind::GroupBox: {
      auto* g = new FrameGroup(at.x, at.y, c.width, c.height);
      g->SetCaption(Utf8(c.text));
      widget = g;
      break;
    }
    case ControlKind::Panel: {
      auto* g = new Fl_Group(at.x, at.y, c.width, c.height);
      g->box(FL_THIN_UP_BOX);
      widget = g;
      break;
    }
    case ControlKind::Label: {
      auto* b = new Fl_Box(at.x, at.y, c.width, c.height);
      b->copy_label(Utf8(c.text).c_str());
      b->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE);
      widget = b;
      break;
    }
    case ControlKind::Edit: {
      auto* e = new EditBox(at.x, at.y, c.width, c.height, (c.flags & kImeOff) != 0);
      if (c.maxLength > 0) e->maximum_size(c.maxLength);
      e->value(Utf8(c.text).c_str());
      e->textfont(kDialogFont);
      e->textsize(size);
      e->color(FL_BACKGROUND2_COLOR);
      edits_[std::string(c.name)] = e;
      widget = e;
      break;
    }
    case ControlKind::RadioGroup: {
      auto* g = new FrameGroup(at.x, at.y, c.width, c.height);
      g->SetCaption(Utf8(c.text));
      g->labelfont(kDialogFont);
      g->labelsize(size);
      fl_font(kDialogFont, size);
      const int textHeight = fl_height();
      Radio radio{&c, {}};
      for (size_t i = 0; i < c.items.size(); ++i) {
        const Box box = RadioItemBox(c, static_cast<int>(i), textHeight);
        auto* b = new Fl_Round_Button(at.x + box.left, at.y + box.top, box.width, box.height);
        b->type(FL_RADIO_BUTTON);
        b->copy_label(Utf8(c.items[i]).c_str());
        b->labelfont(kDialogFont);
        b->labelsize(size);
        b->color(background_);
        b->selection_color(FL_FOREGROUND_COLOR);
        radio.items.push_back(b);
      }
      g->end();
      const int selected = ClampItemIndex(c.itemIndex, static_cast<int>(c.items.size()));
      if (selected >= 0) radio.items[static_cast<size_t>(selected)]->setonly();
      radios_[std::string(c.name)] = radio;
      widget = g;
      break;
    }
    case ControlKind::Button: {
      auto* b = new Fl_Button(at.x, at.y, c.width, c.height);
      b->copy_label(Utf8(c.text).c_str());
      if (c.flags & kDefaultButton) b->box(FL_BORDER_BOX);
      b->color(FL_BACKGROUND_COLOR);
      buttons_.emplace_back(b, c.name);
      b->callback(&FltkWindow::OnButton, this);
      widget = b;
      break;
    }
  }
  widget->labelfont(kDialogFont);
  widget->labelsize(size);
  if (c.kind != ControlKind::Edit && c.kind != ControlKind::Button) widget->color(background_);
  return widget;
}

std::u16string FltkWindow::Text(std::string_view control) const {
  auto it = edits_.find(control);
  if (it != edits_.end()) return platform::FromUtf8(it->second->value());
  auto w = widgets_.find(control);
  if (w != widgets_.end() && w->second->label() != nullptr) {
    return platform::FromUtf8(w->second->label());
  }
  return {};
}

void FltkWindow::SetText(std::string_view control, std::u16string_view text) {
  // value() ignores the typing limit, as a program-set text should.
  auto it = edits_.find(control);
  if (it != edits_.end()) {
    const std::string utf8 = Utf8(text);
    it->second->value(utf8.c_str(), static_cast<int>(utf8.size()));
    return;
  }
  auto w = widgets_.find(control);
  if (w != widgets_.end()) w->second->copy_label(Utf8(text).c_str());
}

const FltkWindow::Radio* FltkWindow::RadioOf(std::string_view name) const {
  auto it = radios_.find(name);
  return it == radios_.end() ? nullptr : &it->second;
}

int32_t FltkWindow::ItemIndex(std::string_view control) const {
  const Radio* radio = RadioOf(control);
  if (radio == nullptr) return -1;
  for (size_t i = 0; i < radio->items.size(); ++i) {
    if (radio->items[i]->value()) return static_cast<int32_t>(i);
  }
  return -1;
}

void FltkWindow::SetItemIndex(std::string_view control, int32_t index) {
  const Radio* radio = RadioOf(control);
  if (radio == nullptr) return;
  index = ClampItemIndex(index, static_cast<int32_t>(radio->items.size()));
  for (size_t i = 0; i < radio->items.size(); ++i) {
    radio->items[i]->value(static_cast<int32_t>(i) == index ? 1 : 0);
  }
}

void FltkWindow::Close() {
  if (closed_) return;
  closed_ = true;
  events_.Close();
  window_->hide();
}

void FltkWindow::ShowMessage(std::u16string_view text) {
  fl_beep(FL_BEEP_DEFAULT);
  fl_message_title(Utf8(app_.Title()).c_str());
  fl_message_font(kDialogFont, layout_.fontHeight);
  fl_close = "OK";
  fl_message("%s", Utf8(text).c_str());
}

WindowPosition FltkWindow::OuterCorner() const {
  if (!window_->shown()) return position_;
  if (AwayFromItsPlace(fl_xid(window_.get()))) return restored_;
  return ServerCorner();
}

WindowPosition FltkWindow::ServerCorner() const {
  // Asked of the server: FLTK learns of moves only from later events.
  int x = 0, y = 0;
  ::Window child = 0;
  const ::Window xid = fl_xid(window_.get());
  XTranslateCoordinates(fl_display, xid, RootWindow(fl_display, fl_screen), 0, 0, &x, &y, &child);
  const FrameExtents frame = FrameOf(xid);
  return {static_cast<int32_t>(x - frame.left), static_cast<int32_t>(y - frame.top)};
}

void FltkWindow::MoveTo(WindowPosition outer) {
  if (!window_->shown()) {
    position_ = outer;
    return;
  }
  // The window is mapped: X moves it where asked. FLTK's own position()
  // would not move a window it believes to be there already.
  const ::Window xid = fl_xid(window_.get());
  const FrameExtents frame = FrameOf(xid);
  XMoveWindow(fl_display, xid, static_cast<int>(outer.left + frame.left),
              static_cast<int>(outer.top + frame.top));
  XFlush(fl_display);
}

void FltkWindow::Show() {
  events_.Show();
  // Placed among the screens before mapping; FLTK then pulls any window into
  // its screen with 20 pixels for a title bar, so the position is set once
  // more after mapping, exactly.
  const WindowPosition placed =
      PlaceWindow(position_.left, position_.top, window_->w(), window_->h(), Monitors());
  window_->position(placed.left, placed.top);
  window_->show();
  // A window manager frames the window once it is mapped; the outer corner
  // is known only then (a second at most).
  if (WindowManagerRuns()) {
    for (int i = 0; i < 50 && window_->shown() && !HasFrame(fl_xid(window_.get())); ++i) {
      Fl::wait(0.02);
    }
  }
  MoveTo(placed);
  restored_ = placed;
  Fl::add_system_handler(&FltkWindow::OnSystemEvent, this);
  if (!tab_sequence_.empty()) FocusControl(tab_sequence_.front());
}

std::string_view FltkWindow::FocusedControl() const {
  Fl_Widget* focus = Fl::focus();
  if (focus == nullptr) return {};
  for (const auto& [name, radio] : radios_) {
    for (Fl_Round_Button* b : radio.items) {
      if (b == focus) return radio.layout->name;
    }
  }
  for (const auto& [name, widget] : widgets_) {
    if (widget == focus) return FindControl(layout_, name)->name;
  }
  return {};
}

void FltkWindow::FocusControl(std::string_view name) {
  if (const Radio* radio = RadioOf(name)) {
    // Entered at its selected item, or at the first when none is selected.
    const int32_t index = ItemIndex(name);
    radio->items[static_cast<size_t>(index < 0 ? 0 : index)]->take_focus();
    return;
  }
  auto it = widgets_.find(name);
  if (it == widgets_.end()) return;
  it->second->take_focus();
  auto edit = edits_.find(name);
  if (edit != edits_.end()) edit->second->position(edit->second->size(), 0);
}

void FltkWindow::Press(std::string_view button) {
  if (!closed_ && !button.empty()) events_.Click(button);
}

bool FltkWindow::HandleKey(Fl_Window* target) {
  if (closed_ || target != window_.get()) return false;
  const int key = Fl::event_key();
  const int state = Fl::event_state();
  if (key == FL_Tab && !(state & (FL_CTRL | FL_ALT | FL_META))) {
    const std::string_view next =
        NextTabStop(tab_sequence_, FocusedControl(), (state & FL_SHIFT) != 0);
    if (!next.empty()) FocusControl(next);
    return true;
  }
  const bool enter = key == FL_Enter || key == FL_KP_Enter;
  const bool alt = (state & FL_ALT) && key >= 'a' && key <= 'z';
  if (enter || key == FL_Escape || alt) {
    std::string_view button;
    if (enter) {
      button = EnterButton(layout_, FocusedControl());
    } else if (key == FL_Escape) {
      button = EscapeButton(layout_);
    } else {
      button = AltButton(layout_, static_cast<char16_t>(key));
    }
    Press(button);
    return !button.empty();
  }
  if (key == FL_Up || key == FL_Down || key == FL_Left || key == FL_Right) {
    const Radio* radio = RadioOf(FocusedControl());
    if (radio == nullptr) return false;
    const int32_t n = static_cast<int32_t>(radio->items.size());
    int32_t index = -1;
    for (int32_t i = 0; i < n; ++i) {
      if (radio->items[static_cast<size_t>(i)] == Fl::focus()) index = i;
    }
    const int step = (key == FL_Down || key == FL_Right) ? 1 : -1;
    index = (index + step + n) % n;
    radio->items[static_cast<size_t>(index)]->setonly();
    radio->items[static_cast<size_t>(index)]->take_focus();
    return true;
  }
  return false;
}

void FltkWindow::OnButton(Fl_Widget* w, void* data) {
  auto* self = static_cast<FltkWindow*>(data);
  for (const auto& [widget, name] : self->buttons_) {
    if (widget == w) {
      self->Press(name);
      return;
    }
  }
}

int FltkWindow::OnSystemEvent(void* event, void* data) {
  // Every move the window manager reports while the window stands in its
  // place; maximizing and the like are told by the state the move leaves.
  auto* self = static_cast<FltkWindow*>(data);
  const XEvent* e = static_cast<const XEvent*>(event);
  if (e->type == ConfigureNotify && self->window_->shown() &&
      e->xconfigure.window == fl_xid(self->window_.get()) &&
      !AwayFromItsPlace(e->xconfigure.window)) {
    self->restored_ = self->ServerCorner();
  }
  return 0;
}

void FltkWindow::OnWindow(Fl_Widget*, void* data) {
  // The close box, Alt+F4 through the window manager, or the system menu.
  static_cast<FltkWindow*>(data)->Close();
}

}  // namespace

std::unique_ptr<Application> CreateNativeApplication() {
  // Without a display there is no dialog to show; FLTK would end the process.
  // The connection opened here is the one FLTK uses: a second one could fail
  // when the server resets after the first closes.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  return std::make_unique<FltkApplication>(display);
}

}  // namespace ui
