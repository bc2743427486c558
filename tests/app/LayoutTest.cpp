// The dialog's layout data, and the layout rules and dialog keys that the
// backends share.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/Form1Layout.h"
#include "ui/DialogKeys.h"
#include "ui/Layout.h"

namespace ui {
namespace {

using k418::Form1Layout;

// Checks the dialog's layout table and the functions that compute from it, without opening a
// window. Form1Layout() supplies the table, FindControl looks a control up by name, and the
// results are compared with literal values. Positions in the table are relative to the parent, so
// tests that need client coordinates go through ClientPosition. The dialog key test feeds the list
// from TabSequence into NextTabStop, so it builds on the tab order checked before it.
TEST(Layout, ControlsNestInsideTheirParentsAndThePanelIsDockedAtTheBottom) {
  const FormLayout& form = Form1Layout();
  EXPECT_EQ(form.caption, u"k418 - 矩形を作図");
  EXPECT_EQ(form.clientWidth, 249);
  EXPECT_EQ(form.clientHeight, 182);
  std::set<std::string_view> names;
  for (const ControlLayout& c : form.controls) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_TRUE(names.insert(c.name).second) << "duplicate name";
    // A control without a parent is measured against the client area, a child against its parent's
    // own size.
    int pw = form.clientWidth, ph = form.clientHeight;
    if (!c.parent.empty()) {
      const ControlLayout* p = FindControl(form, c.parent);
      ASSERT_NE(p, nullptr);
      // The set holds just the names met so far, so a parent found here was listed earlier.
      ASSERT_TRUE(names.count(c.parent)) << "parent listed after its child";
      pw = p->width;
      ph = p->height;
    }
    EXPECT_GE(c.left, 0);
    EXPECT_GE(c.top, 0);
    EXPECT_LE(c.left + c.width, pw);
    EXPECT_LE(c.top + c.height, ph);
  }
  const ControlLayout* panel = FindControl(form, "Panel1");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->flags & kDockBottom);
  EXPECT_EQ(panel->top + panel->height, form.clientHeight);
  EXPECT_EQ(panel->width, form.clientWidth);
  const ControlLayout* button2 = FindControl(form, "Button2");
  ASSERT_NE(button2, nullptr);
  // The expected 100, 145 are client coordinates; the table's left and top alone would be offsets
  // inside the parent.
  EXPECT_EQ(ClientPosition(form, *button2).x, 100);
  EXPECT_EQ(ClientPosition(form, *button2).y, 145);
}

TEST(Layout, TabOrderVisitsEditsRadioGroupAndButtons) {
  // The radio group is one stop whatever its number of items, and labels and the panel are none.
  EXPECT_EQ(TabSequence(Form1Layout()),
            (std::vector<std::string_view>{"Edit1", "Edit2", "RadioGroup1", "Button1", "Button2"}));
}

TEST(Layout, EditsLimitTypingAndButtonsHaveRolesAndAccelerators) {
  const FormLayout& form = Form1Layout();
  for (const char* name : {"Edit1", "Edit2"}) {
    const ControlLayout* e = FindControl(form, name);
    ASSERT_NE(e, nullptr);
    // The limit applies to typing; a longer text from the settings file is still shown in full.
    EXPECT_EQ(e->maxLength, 8);
    EXPECT_TRUE(e->flags & kImeOff);
  }
  const ControlLayout* ok = FindControl(form, "Button1");
  const ControlLayout* cancel = FindControl(form, "Button2");
  ASSERT_TRUE(ok && cancel);
  EXPECT_TRUE(ok->flags & kDefaultButton);
  EXPECT_TRUE(cancel->flags & kCancelButton);
  // The letter is reported in upper case, and 0 stands for no accelerator.
  EXPECT_EQ(AcceleratorOf(ok->text), u'Y');
  EXPECT_EQ(AcceleratorOf(cancel->text), u'N');
  EXPECT_EQ(WithoutAccelerator(ok->text), u"ＯＫ (Y)");
}

TEST(Layout, Accelerators) {
  struct Case {
    std::u16string_view text;
    char16_t letter;
    std::u16string_view shown;
  };
  // A single & marks the next character and vanishes from the shown text, so "a&b" gives B and
  // "ab". A doubled && is a literal ampersand and marks nothing. A trailing & has no character to
  // mark and stays visible.
  const Case cases[] = {
      {u"&Yes", u'Y', u"Yes"}, {u"a&b", u'B', u"ab"},   {u"a&&b", 0, u"a&b"},
      {u"x&", 0, u"x&"},       {u"plain", 0, u"plain"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AcceleratorOf(c.text), c.letter);
    EXPECT_EQ(WithoutAccelerator(c.text), c.shown);
  }
}

TEST(Layout, RadioItemsFormAThreeByThreeGridByColumns) {
  const ControlLayout* g = FindControl(Form1Layout(), "RadioGroup1");
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->items.size(), 9u);
  EXPECT_EQ(g->items[8], u"右下");
  EXPECT_EQ(g->itemIndex, 2);
  // Tahoma 13 px has a text height of 16.
  struct Case {
    int item;
    Box box;
  };
  // Items fill each column from the top: column = item / 3, row = item % 3. Item 8 is column 2,
  // row 2, so left = 8 + 2 * 73 = 154 and top = 17 + 2 * 17 = 51.
  const Case cases[] = {
      {0, {8, 17, 73, 17}},
      {2, {8, 51, 73, 17}},
      {3, {81, 17, 73, 17}},
      {8, {154, 51, 73, 17}},
  };
  for (const Case& c : cases) {
    const Box b = RadioItemBox(*g, c.item, 16);
    EXPECT_EQ(b.left, c.box.left) << c.item;
    EXPECT_EQ(b.top, c.box.top) << c.item;
    EXPECT_EQ(b.width, c.box.width) << c.item;
    EXPECT_EQ(b.height, c.box.height) << c.item;
  }
  // The last row ends inside the group whatever the text height.
  for (int text : {10, 13, 16, 20}) {
    const Box b = RadioItemBox(*g, 8, text);
    EXPECT_LE(b.top + b.height, g->height) << text;
    // The rows must not be squeezed upwards to fit: even the last one starts more than a text
    // height from the top.
    EXPECT_GT(b.top, text) << text;
  }
}

TEST(Layout, ItemIndexClamping) {
  struct Case {
    int32_t in, out;
  };
  // With nine items 0 to 8 are valid and -1 means none chosen. Anything lower becomes -1, anything
  // higher becomes 8.
  const Case cases[] = {{-5, -1}, {-2, -1}, {-1, -1}, {0, 0}, {8, 8}, {9, 8}, {12, 8}};
  for (const Case& c : cases) EXPECT_EQ(ClampItemIndex(c.in, 9), c.out) << c.in;
}

// The keys of a Windows dialog, as the FLTK and the in-memory backends
// handle them: the button each presses, and where Tab goes.
TEST(DialogKeys, ButtonsAndTabStops) {
  const FormLayout& form = Form1Layout();
  EXPECT_EQ(EnterButton(form, "Edit2"), "Button1");
  EXPECT_EQ(EnterButton(form, "RadioGroup1"), "Button1");
  // A focused button takes Enter itself; from any other control, or with no focus, it goes to the
  // default button.
  EXPECT_EQ(EnterButton(form, "Button2"), "Button2");
  EXPECT_EQ(EnterButton(form, ""), "Button1");
  EXPECT_EQ(EscapeButton(form), "Button2");
  EXPECT_EQ(AltButton(form, u'y'), "Button1");
  EXPECT_EQ(AltButton(form, u'N'), "Button2");
  EXPECT_EQ(AltButton(form, u'x'), "");
  // 0 is what AcceleratorOf gives for a text without a letter, so it must not match such a
  // control.
  EXPECT_EQ(AltButton(form, 0), "");

  const std::vector<std::string_view> tabs = TabSequence(form);
  struct Case {
    std::string_view from;
    bool back;
    std::string_view to;
  };
  // Tab wraps at both ends. A name that is not a tab stop, such as Label1 or the empty one, starts
  // from the first stop, or from the last when going back.
  const Case cases[] = {
      {"Edit1", false, "Edit2"},        {"Button2", false, "Edit1"}, {"Edit1", true, "Button2"},
      {"Button1", true, "RadioGroup1"}, {"Label1", false, "Edit1"},  {"", true, "Button2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextTabStop(tabs, c.from, c.back), c.to) << c.from << (c.back ? " back" : "");
  }
  EXPECT_EQ(NextTabStop({}, "Edit1", false), "");
}

}  // namespace
}  // namespace ui
