// What the guide and the header comments tell a command's author about the
// data model, through the public headers alone: names, text keys and kinds,
// indicated points, blocks, which value the next S_ attribute command
// compares with, which attributes an added entity takes, and the echo's keep
// values.
#include <gtest/gtest.h>
#include <jwwgaibu/JwwGaibu.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using JwwGaibu::TJGdata;

class DataModel : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / (std::string("jwwgaibu-model-") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the lines (UTF-8 with a byte-order mark, CR LF) and reads them in.
  void Read(TJGdata& jg, const std::vector<std::string>& lines) {
    const fs::path file = dir_ / "JWC_TEMP.TXT";
    std::ofstream out(file, std::ios::binary);
    out << "\xEF\xBB\xBF";
    for (const std::string& l : lines) out << l << "\r\n";
    out.close();
    ASSERT_TRUE(jg.OpenTempFile(file.u16string()));
  }
  fs::path dir_;
};

// The command lines written since the last call.
std::vector<std::u16string> Sent(const TJGdata& jg, size_t& seen) {
  std::vector<std::u16string> lines;
  size_t i = 0;
  for (const std::u16string& l : jg.t_MemView()) {
    if (i++ >= seen) lines.push_back(l);
  }
  seen = i;
  return lines;
}

using Lines = std::vector<std::u16string>;

TEST_F(DataModel, NamesKeepOneBlankWhereTheFileHadAny) {
  TJGdata jg;
  Read(jg, {"lg0", "lgn 基本", "lg1", "lgn平面", "ly2", "lyn  通り   芯 ", "lg2", "lgn"});
  EXPECT_EQ(jg.LGrpName[0], u" 基本");
  EXPECT_EQ(jg.LGrpName[1], u"平面");
  EXPECT_EQ(jg.LayName[1 * 16 + 2], u" 通り 芯 ");
  EXPECT_EQ(jg.LGrpName[2], u"");
}

// `no` is the key of the text's line; `cn` the text kind, whose sizes and
// colour the text takes whatever the last "lc" line said. The direction is
// read as written, and the echo sends the text under its own key.
TEST_F(DataModel, TextKeysTextKindsAndDirection) {
  TJGdata jg;
  Read(jg, {"hcw 1 2 3 4 5 6 7 8 9 10", "hch 1 2 3 4 5 6 7 8 9 10", "hcc 1 2 3 4 5 6 7 8 9 1",
            "lc5", "cn3", "c2 10 20 0 7 \"up", "cn0 2.5 3.5 0.5 6", "ch 0 0 1 0 \"free", "cn12",
            "cv 0 0 1 0 \"twelve"});
  ASSERT_EQ(jg.EntTextN, 3);
  const auto& up = jg.EntText[0];
  EXPECT_EQ(up.no, 9);
  EXPECT_EQ(up.cn, 3);
  EXPECT_EQ(up.mw, 3);
  EXPECT_EQ(up.att.Col, 3);  // the colour of text kind 3, not lc5
  EXPECT_EQ(up.x2, 0);
  EXPECT_EQ(up.y2, 7);
  const auto& free = jg.EntText[1];
  EXPECT_EQ(free.no, 0);
  EXPECT_EQ(free.cn, 0);
  EXPECT_EQ(free.mh, 3.5);
  EXPECT_EQ(free.att.Col, 6);
  EXPECT_EQ(jg.EntText[2].cn, 12);  // no host kind: the free size
  EXPECT_EQ(jg.EntText[2].mw, 2.5);

  jg.S_Init();
  size_t seen = 0;
  jg.S_EntAll(jg.kKeepLGrp, jg.kKeepLay, jg.kKeepCol, jg.kKeepLtp, jg.kKeepWid, jg.kKeepTextCol,
              jg.kKeepMbs, 0);
  const Lines sent = Sent(jg, seen);
  EXPECT_NE(std::find(sent.begin(), sent.end(), u"c2 10 20 0 7 \""), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), u"cv 0 0 1 0 \""), sent.end());
}

TEST_F(DataModel, IndicatedPointsAndTheEntityThatNamesOne) {
  TJGdata jg;
  Read(jg, {"hp1 10 20", "hp2ln 30 40", "hp100 1 1", "hhp2", "0 0 5 5", "5 5 9 9"});
  EXPECT_TRUE(jg.IPoints[1].flg);
  EXPECT_EQ(jg.IPoints[1].x, 10);
  EXPECT_EQ(jg.IPoints[2].sta, 2);
  EXPECT_FALSE(jg.IPoints[3].flg);
  EXPECT_EQ(jg.IPointN, 2);
  ASSERT_EQ(jg.EntLineN, 2);
  EXPECT_EQ(jg.EntLine[0].att.IPNo, 2);
  EXPECT_EQ(jg.EntLine[1].att.IPNo, 0);
}

TEST_F(DataModel, BlocksAreReadButNotSentBack) {
  TJGdata jg;
  Read(jg, {"BL 5 5 door", "0 0 1 1"});
  ASSERT_EQ(jg.EntBlkN, 1);
  EXPECT_EQ(jg.EntBlk[0].nam, u"door");
  jg.S_Init();
  size_t seen = 0;
  jg.S_EntAll(jg.kKeepLGrp, jg.kKeepLay, jg.kKeepCol, jg.kKeepLtp, jg.kKeepWid, jg.kKeepTextCol,
              jg.kKeepMbs, 0);
  for (const std::u16string& l : Sent(jg, seen)) EXPECT_EQ(l.find(u"BL"), std::u16string::npos);
}

// The reader, S_Init, the S_ commands and the A_ operations share the values
// that the next S_Col compares with.
TEST_F(DataModel, WhatTheNextS_ColComparesWith) {
  struct Case {
    const char* what;
    std::vector<std::string> file;
    void (*before)(TJGdata&);
    int32_t col;
    Lines expected;
  } cases[] = {
      {"after reading: the last lc read, so lc5 is not sent again",
       {"lc2", "lc5", "0 0 1 1"},
       [](TJGdata&) {},
       5,
       {}},
      {"after reading, another colour", {"lc2", "lc5", "0 0 1 1"}, [](TJGdata&) {}, 6, {u"lc6"}},
      {"after reading a file without lc: sent", {"0 0 1 1"}, [](TJGdata&) {}, 1, {u"lc1"}},
      {"after S_Init: sent, whatever the value",
       {"lc5"},
       [](TJGdata& jg) { jg.S_Init(); },
       5,
       {u"lc5"}},
      {"after S_Init and A_Col: still sent, S_Init forced it",
       {"lc5"},
       [](TJGdata& jg) {
         jg.S_Init();
         jg.A_Col(7, 0);
       },
       7,
       {u"lc7"}},
      {"after lc3 was sent, A_Col(7) makes S_Col(7) send nothing",
       {"lc5"},
       [](TJGdata& jg) {
         jg.S_Init();
         jg.S_Col(3, 0);
         jg.A_Col(7, 0);
       },
       7,
       {}},
      {"after lc3 was sent, A_Col(7) makes S_Col(3) send lc3 again",
       {"lc5"},
       [](TJGdata& jg) {
         jg.S_Init();
         jg.S_Col(3, 0);
         jg.A_Col(7, 0);
       },
       3,
       {u"lc3"}},
  };
  for (const Case& c : cases) {
    TJGdata jg;
    Read(jg, c.file);
    c.before(jg);
    size_t seen = 0;
    Sent(jg, seen);
    jg.S_Col(c.col, 0);
    EXPECT_EQ(Sent(jg, seen), c.expected) << c.what;
  }
}

// An added entity takes the working attributes: the last attribute lines read,
// S_Init's defaults after S_Init, not the host's current ones unless set.
TEST_F(DataModel, AttributesOfAnAddedEntity) {
  const std::vector<std::string> file = {"lg1", "ly1", "lc6", "lt2", "lw3",    "lg4",
                                         "ly5", "lc7", "lt8", "lw9", "0 0 1 1"};
  struct Case {
    const char* what;
    void (*before)(TJGdata&);
    JwwGaibu::TJwwEntAttr expected;
  } cases[] = {
      {"after reading", [](TJGdata&) {}, {0, 4, 5, 7, 8, 9, 0}},
      {"after S_Init", [](TJGdata& jg) { jg.S_Init(); }, {0, 0, 0, 1, 1, 0, 0}},
      {"with the host's current attributes set",
       [](TJGdata& jg) {
         jg.S_Init();
         jg.A_LGrp(jg.CurLGrp);
         jg.A_Lay(jg.CurLay);
         jg.A_Col(jg.CurCol, 0);
         jg.A_Ltp(jg.CurLtp, 0);
         jg.A_Wid(jg.CurWid);
       },
       {0, 1, 1, 6, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    TJGdata jg;
    Read(jg, file);
    c.before(jg);
    jg.A_Line(0, 0, 2, 2);
    ASSERT_EQ(jg.EntLineN, 2) << c.what;
    EXPECT_EQ(jg.EntLine[1].att, c.expected) << c.what;
  }
}

// The keep values leave each entity its own attribute; any other value
// replaces it for every entity that has that attribute. Read back, the echo
// gives the entities again.
TEST_F(DataModel, EchoWithKeepValuesAndOverrides) {
  const std::vector<std::string> file = {"lg1",     "ly2",     "lc3", "lt4",
                                         "0 0 1 1", "lg5",     "ly6", "lc7",
                                         "lt8",     "2 2 3 3", "cn2", "ch 0 0 1 0 \"t"};
  struct Case {
    const char* what;
    int32_t a2, a3, a6;
    int32_t lay[3], col[3], textKind;
  } cases[] = {
      {"all kept",
       TJGdata::kKeepLay,
       TJGdata::kKeepCol,
       TJGdata::kKeepTextCol,
       {2, 6, 6},
       {3, 7, 2},
       2},
      {"layer 9 for all", 9, TJGdata::kKeepCol, TJGdata::kKeepTextCol, {9, 9, 9}, {3, 7, 2}, 2},
      {"colour 4: lines only",
       TJGdata::kKeepLay,
       4,
       TJGdata::kKeepTextCol,
       {2, 6, 6},
       {4, 4, 2},
       2},
      {"text colour 5: the text as free size",
       TJGdata::kKeepLay,
       TJGdata::kKeepCol,
       5,
       {2, 6, 6},
       {3, 7, 5},
       0},
  };
  for (const Case& c : cases) {
    TJGdata jg;
    Read(jg, file);
    jg.S_Init();
    jg.S_EntAll(jg.kKeepLGrp, c.a2, c.a3, jg.kKeepLtp, jg.kKeepWid, c.a6, jg.kKeepMbs, 0);
    const fs::path out = dir_ / "echo.txt";
    ASSERT_TRUE(jg.SaveTempFile(out.u16string()));
    TJGdata back;
    ASSERT_TRUE(back.OpenTempFile(out.u16string()));
    ASSERT_EQ(back.EntLineN, 2) << c.what;
    ASSERT_EQ(back.EntTextN, 1) << c.what;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(back.EntLine[i].att.LGrp, i == 0 ? 1 : 5) << c.what;
      EXPECT_EQ(back.EntLine[i].att.Lay, c.lay[i]) << c.what;
      EXPECT_EQ(back.EntLine[i].att.Col, c.col[i]) << c.what;
      EXPECT_EQ(back.EntLine[i].att.Ltp, i == 0 ? 4 : 8) << c.what;
    }
    EXPECT_EQ(back.EntText[0].att.Lay, c.lay[2]) << c.what;
    EXPECT_EQ(back.EntText[0].att.Col, c.col[2]) << c.what;
    EXPECT_EQ(back.EntText[0].cn, c.textKind) << c.what;
  }
}

// The guide's units: text sizes are sheet sizes, drawn at the layer group's
// scale unless the file had "bz"; its worked example at 1:100 writes the
// line it says; a file without a font line sends a font line with no name.
TEST_F(DataModel, TextSizesAreSheetSizesAtTheLayerGroupsScale) {
  TJGdata jg;
  Read(jg, {"hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100",
            "hcw 2 2.5 3 3.5 4 5 6 7 8 10", "hch 2 2.5 3 3.5 4 5 6 7 8 10",
            "hcd 0 0 0 0.5 0.5 0.5 1 1 1 1", "lg0", "ly1", "cn3", "ch 100 -300 1 0 \"居間 ＬＤＫ"});
  jg.S_Init();
  const double scale = jg.SheetScale(jg.CurLGrp);
  EXPECT_EQ(scale, 100);
  // A text of height 3 on the sheet covers 300 drawing units.
  const JwwGaibu::TextBox box = JwwGaibu::EstimateTextBox(jg.EntText[0], scale);
  EXPECT_EQ(box.height, 300);
  EXPECT_EQ(box.y[2], 0);
  EXPECT_EQ(box.x[1], 100 + (5 * 3 + 1.5) * 100);

  const JwwGaibu::TJwwMojisyu& kind = jg.Mojisyu[3];
  const double length = JwwGaibu::EstimateTextLength(u"壁", kind.mw, kind.md) * scale;
  const double height = kind.mh * scale;
  double sx, sy;
  JwwGaibu::TextStartPoint(sx, sy, 1820, 2 * scale, JwwGaibu::RefPoint::kBottomCentre, length,
                           height, 1, 0);
  size_t seen = 0;
  jg.S_Mjs(3, 0, 0, 0, 0, 0);
  jg.S_Text(0, sx, sy, 1, 0, u"壁");
  EXPECT_EQ(Sent(jg, seen), (Lines{u"cn3", u"ch 1670 200 1 0 \"", u"壁"}));

  EXPECT_TRUE(jg.CurFont.empty());
  jg.S_Font(jg.CurFont);
  EXPECT_EQ(Sent(jg, seen), (Lines{u"cn\"$"}));

  Read(jg, {"bz"});
  EXPECT_EQ(jg.SheetScale(jg.CurLGrp), 1);
}

}  // namespace
