// The rectangle dialog's layout.
#include "app/Form1Layout.h"

#include <array>

namespace k418 {

namespace {

using ui::ControlKind;
using namespace form1;

// The position in this list is the placement index that PlacementOrigin switches on and the
// settings file stores, running down each column: index 5 (中下) gives the origin (-w/2, 0).
// Reordering the texts alone would make the labels disagree with the drawn rectangle.
constexpr std::array<std::u16string_view, 9> kPlacementItems = {
    u"左上", u"左中", u"左下", u"中上", u"中中", u"中下", u"右上", u"右中", u"右下"};

// Children are placed relative to the parent they name, so Button1 at 4, 4 sits inside Panel1,
// which itself starts at 141.
constexpr std::array<ui::ControlLayout, 11> kForm1Controls = {{
    {"GroupBox1", ControlKind::GroupBox, "", 0, 0, 249, 141, 0, u""},
    {"Label1", ControlKind::Label, "GroupBox1", 8, 8, 58, 16, -1, u"横サイズ："},
    {"Label2", ControlKind::Label, "GroupBox1", 8, 32, 58, 16, -1, u"縦サイズ："},
    {"Label3", ControlKind::Label, "GroupBox1", 215, 6, 22, 16, -1, u"mm"},
    {"Label4", ControlKind::Label, "GroupBox1", 215, 31, 22, 16, -1, u"mm"},
    {kEdit1, ControlKind::Edit, "GroupBox1", 80, 4, 129, 24, 0, u"", 8, ui::kImeOff},
    {kEdit2, ControlKind::Edit, "GroupBox1", 80, 28, 129, 24, 1, u"", 8, ui::kImeOff},
    {kRadioGroup1, ControlKind::RadioGroup, "GroupBox1", 8, 56, 229, 73, 2, u"配置モード", 0, 0,
     kPlacementItems, 3, 2},
    {"Panel1", ControlKind::Panel, "", 0, 141, 249, 41, 1, u"", 0, ui::kDockBottom},
    {kButton1, ControlKind::Button, "Panel1", 4, 4, 85, 35, 0, u"ＯＫ (&Y)", 0, ui::kDefaultButton},
    {kButton2, ControlKind::Button, "Panel1", 100, 4, 130, 35, 1, u"キャンセル (&N)", 0,
     ui::kCancelButton},
}};

// The height of 182 is GroupBox1's 141 plus Panel1's 41, so resizing either means changing it too.
constexpr ui::FormLayout kForm1 = {
    kTitle, 249, 182, {192, 220, 192}, u"Tahoma", 13, kIconName, kForm1Controls,
};

}  // namespace

// The reference is to a constant with static storage, so it stays valid for the whole run.
const ui::FormLayout& Form1Layout() {
  return kForm1;
}

}  // namespace k418
