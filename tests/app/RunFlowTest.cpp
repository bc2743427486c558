// The whole run on the in-memory dialog: show, type, OK or a way out, and the
// files left in the program directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramDir.h"

namespace k418::test {
namespace {

using ui::memory::MemoryWindow;

// Runs the program from start to exit in a temporary directory and compares the files it leaves
// byte for byte. A test puts the host file and settings in place, ProgramDir::Run opens the
// in-memory dialog, and the script plays the user while it is open. OK replaces JWC_TEMP.TXT with
// attributes and sides, and closing the dialog by any route saves k418.dat. Table cases use a
// fresh ProgramDir because a run rewrites these files. Checks made after Run see the final state,
// so anything about the open dialog is checked inside the script.
const std::u16string kWidthMessage = u"横サイズがゼロ以下の数値になっています。再入力して下さい。";
const std::u16string kHeightMessage = u"縦サイズがゼロ以下の数値になっています。再入力して下さい。";

// A host file in Shift-JIS: axis angle 0, a layer named 壁, current attributes
// layer group 2, layer 5, colour 3, line type 2, width 4, and one line.
const std::string kHostFile = CrLf({
    "hk 0",
    "lg2 1",
    "ly5 1",
    "lyn \x95\xC7",
    "lc3",
    "lt2",
    "lw4",
    "0 0 10 10",
});

class RunFlow : public ::testing::Test {
 protected:
  // Created anew for each test and deleted with it, so no test sees another's files.
  ProgramDir dir;
};

TEST_F(RunFlow, OkWritesAttributesAndSidesWithHostAttributes) {
  ProgramDir::Put(dir.TempFile(), kHostFile);
  auto app = dir.Run([](MemoryWindow& w) {
    w.Type("Edit1", u"100");
    w.Type("Edit2", u"50");
    w.SelectItem("RadioGroup1", 4);
    w.Click("Button1");
  });
  EXPECT_TRUE(app->Form().Closed());
  EXPECT_TRUE(app->Form().Messages().empty());
  // The answer replaces the whole host file: its axis and drawing lines are gone, and the layer
  // marks "lg2 1" and "ly5 1" return as plain "lg2" and "ly5".
  EXPECT_EQ(ProgramDir::Get(dir.TempFile()),
            CrLf({"lg2", "ly5", "lc3", "lt2", "lw4", "-50 -25 50 -25", "50 -25 50 25",
                  "50 25 -50 25", "-50 25 -50 -25"}));
  // The lines are left, top, width, height and index; 50, 50 is the default position, as no
  // settings file existed.
  EXPECT_EQ(ProgramDir::Get(dir.DatFile()), kBom + CrLf({"50", "50", "100", "50", "4"}));
}

TEST_F(RunFlow, WithoutHostFileOkCreatesItWithDefaultAttributes) {
  // The worked example: W 100, H 50, centre, axis 0, host defaults.
  dir.Run([](MemoryWindow& w) {
    w.Type("Edit1", u"100");
    w.Type("Edit2", u"50");
    w.SelectItem("RadioGroup1", 4);
    w.PressEnter();
  });
  // Without a host file no width is in use, so there is no lw line.
  EXPECT_EQ(ProgramDir::Get(dir.TempFile()),
            CrLf({"lg0", "ly0", "lc1", "lt1", "-50 -25 50 -25", "50 -25 50 25", "50 25 -50 25",
                  "-50 25 -50 -25"}));
}

TEST_F(RunFlow, UtfEightHostFileIsAnsweredInUtfEight) {
  ProgramDir::Put(dir.TempFile(), kBom + CrLf({"hk 0", "lc7"}));
  dir.Run([](MemoryWindow& w) {
    w.Type("Edit1", u"4");
    w.Type("Edit2", u"2");
    w.Click("Button1");
  });
  // The byte order mark of the host file decides the encoding of the answer. Just the colour came
  // from the host; the other attributes are defaults, and the untouched mode 2 puts the lower left
  // corner on the origin.
  EXPECT_EQ(ProgramDir::Get(dir.TempFile()),
            kBom + CrLf({"lg0", "ly0", "lc7", "lt1", "0 0 4 0", "4 0 4 2", "4 2 0 2", "0 2 0 0"}));
}

TEST_F(RunFlow, RejectedWidthBeepsShowsMessageAndKeepsTheDialogOpen) {
  ProgramDir::Put(dir.TempFile(), kHostFile);
  std::string afterReject;
  auto app = dir.Run([&](MemoryWindow& w) {
    w.Type("Edit1", u"abc");
    w.Type("Edit2", u"50");
    w.Click("Button1");
    EXPECT_FALSE(w.Closed());
    // Read while the dialog is still open, to show that the refused OK wrote nothing; afterwards
    // the second OK has replaced the file.
    afterReject = ProgramDir::Get(dir.TempFile());
    w.Clear("Edit1");
    w.Type("Edit1", u"20");
    w.Click("Button1");
  });
  EXPECT_EQ(afterReject, kHostFile);
  const MemoryWindow& w = app->Form();
  ASSERT_EQ(w.Messages().size(), 1u);
  EXPECT_EQ(w.Messages()[0].text, kWidthMessage);
  EXPECT_EQ(w.Messages()[0].caption, u"k418 - 矩形を作図");
  // The beep comes before the message, and the accepted second OK adds no event.
  EXPECT_EQ(w.Events(), (std::vector<std::string>{"beep", "message"}));
  EXPECT_TRUE(w.Closed());
  EXPECT_EQ(ProgramDir::Get(dir.TempFile()), CrLf({"lg2", "ly5", "lc3", "lt2", "lw4", "0 0 20 0",
                                                   "20 0 20 50", "20 50 0 50", "0 50 0 0"}));
}

TEST_F(RunFlow, OnlyTheFirstInvalidSizeIsReported) {
  struct Case {
    std::u16string width, height, message;
  };
  // The width is checked first, so two bad sizes give one message about the width. Empty, zero,
  // negative and unreadable texts share the same message.
  const Case cases[] = {
      {u"", u"", kWidthMessage},
      {u"0", u"x", kWidthMessage},
      {u"5", u"", kHeightMessage},
      {u"5", u"-1", kHeightMessage},
  };
  for (const Case& c : cases) {
    ProgramDir d;
    auto app = d.Run([&](MemoryWindow& w) {
      w.Type("Edit1", c.width);
      w.Type("Edit2", c.height);
      w.Click("Button1");
    });
    const MemoryWindow& w = app->Form();
    ASSERT_EQ(w.Messages().size(), 1u);
    EXPECT_EQ(w.Messages()[0].text, c.message);
    // The script ends here with the dialog open, and the run still returns.
    EXPECT_FALSE(w.Closed());
  }
}

// Keys at the focus as a user presses them: a tab is the Tab key, every
// other character is typed.
void PressKeys(MemoryWindow& w, std::u16string_view keys) {
  for (char16_t k : keys) {
    if (k == u'\t') {
      w.PressTab();
    } else {
      // The view covers one local character and is valid just for this call. Without a control
      // name the text goes to whatever has the focus, which is what the test needs to observe.
      w.Type(std::u16string_view(&k, 1));
    }
  }
}

TEST_F(RunFlow, RefusedSizeLeavesTheFocusOnItsBoxWithTheTextSelected) {
  // The keys after the message go to the box it names and replace its text.
  struct Case {
    const char* name;
    std::string host;        // JWC_TEMP.TXT, none when empty
    // A tab in this string moves the focus, so "7\t0\t" fills both boxes and ends in the radio
    // group.
    std::u16string keys;     // pressed from the start, then Enter
    std::u16string message;  // shown at that Enter
    std::string_view focus;  // then focused, its whole text selected
    std::u16string selected;
    std::u16string retyped;     // typed after the message, then Enter
    std::string width, height;  // the sizes drawn and saved
  };
  // At 30 degrees sizes of 1.7e308 and 1.75e308 put the far corner at about 0.85e308 + 1.52e308 =
  // 2.37e308, beyond the double range. The message then blames the larger size, or the width when
  // both are equal. Replacing that one size by a small number is enough: 1.7e308 with 2 stays near
  // 1.47e308.
  const Case cases[] = {
      {"height empty, Enter in Edit1", "", u"100", kHeightMessage, "Edit2", u"", u"50", "100",
       "50"},
      {"width not a number, Enter in Edit2", "", u"abc\t50", kWidthMessage, "Edit1", u"abc", u"20",
       "20", "50"},
      {"height zero, Enter in the radio group", "", u"7\t0\t", kHeightMessage, "Edit2", u"0", u"3",
       "7", "3"},
      {"overflow when turned, the height larger", CrLf({"hk 30"}), u"1.7e308\t1.75e308",
       kHeightMessage, "Edit2", u"1.75e308", u"2", "1.7e308", "2"},
      {"overflow when turned, both equal", CrLf({"hk 30"}), u"1.7e308\t1.7e308", kWidthMessage,
       "Edit1", u"1.7e308", u"4", "4", "1.7e308"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir d;
    if (!c.host.empty()) ProgramDir::Put(d.TempFile(), c.host);
    auto app = d.Run([&](MemoryWindow& w) {
      PressKeys(w, c.keys);
      w.PressEnter();
      // A failed ASSERT leaves just the script, not the test; the checks after Run still execute.
      ASSERT_EQ(w.Messages().size(), 1u);
      EXPECT_EQ(w.Messages()[0].text, c.message);
      EXPECT_EQ(w.FocusedControl(), c.focus);
      EXPECT_EQ(w.SelectedText(c.focus), c.selected);
      // Nothing is cleared first: the selected text must give way to the typed one, so "abc"
      // becomes "20" and not "abc20".
      PressKeys(w, c.retyped);
      w.PressEnter();
    });
    EXPECT_TRUE(app->Form().Closed());
    EXPECT_EQ(app->Form().Messages().size(), 1u);
    EXPECT_EQ(ProgramDir::Get(d.DatFile()), kBom + CrLf({"50", "50", c.width, c.height, "2"}));
    // The host cases are turned by 30 degrees, so their coordinates are not the plain size texts;
    // for them the saved sizes are checked instead.
    if (c.host.empty()) {
      const std::string& x = c.width;
      const std::string& y = c.height;
      EXPECT_EQ(ProgramDir::Get(d.TempFile()),
                CrLf({"lg0", "ly0", "lc1", "lt1", "0 0 " + x + " 0", x + " 0 " + x + " " + y,
                      x + " " + y + " 0 " + y, "0 " + y + " 0 0"}));
    }
  }
}

TEST_F(RunFlow, SizeTextsAtOk) {
  struct Case {
    std::u16string text;
    bool accepted;
  };
  // The smallest accepted size is 1e-10; 9e-11 already counts as zero. A leading blank is skipped,
  // but a trailing one makes the text unreadable, and so does a decimal comma.
  const Case cases[] = {
      {u"1e-10", true}, {u"9e-11", false}, {u"0", false},    {u"-5", false},
      {u" 10", true},   {u"10 ", false},   {u"10,5", false}, {u"", false},
  };
  for (const Case& c : cases) {
    for (const char* edit : {"Edit1", "Edit2"}) {
      SCOPED_TRACE(std::string(edit) + " \"" + platform::ToUtf8(c.text) + "\"");
      ProgramDir d;
      auto app = d.Run([&](MemoryWindow& w) {
        w.Type("Edit1", u"7");
        w.Type("Edit2", u"7");
        // Both boxes first get a good size, so the one under test alone decides the outcome.
        w.Clear(edit);
        w.Type(edit, c.text);
        w.Click("Button1");
      });
      EXPECT_EQ(app->Form().Closed(), c.accepted);
      EXPECT_EQ(app->Form().Messages().empty(), c.accepted);
      // The directory starts without a host file, so its existence shows whether OK went through.
      EXPECT_EQ(std::filesystem::exists(d.TempFile()), c.accepted);
    }
  }
}

TEST_F(RunFlow, LeadingBlankSizeIsUsedAsItsNumber) {
  dir.Run([](MemoryWindow& w) {
    w.Type("Edit1", u" 10");
    w.Type("Edit2", u"3");
    w.Click("Button1");
  });
  // The sides are written from the number, so the blank typed before 10 does not appear.
  EXPECT_EQ(ProgramDir::Get(dir.TempFile()),
            CrLf({"lg0", "ly0", "lc1", "lt1", "0 0 10 0", "10 0 10 3", "10 3 0 3", "0 3 0 0"}));
}

TEST_F(RunFlow, EveryWayOutButOkLeavesTheHostFileAndSavesTheSettings) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because these lambdas capture nothing.
    void (*leave)(MemoryWindow&);
  };
  const Case cases[] = {
      {"Cancel button", [](MemoryWindow& w) { w.Click("Button2"); }},
      {"Escape", [](MemoryWindow& w) { w.PressEscape(); }},
      {"Alt+N", [](MemoryWindow& w) { w.PressAlt(u'n'); }},
      {"Enter on Cancel",
       [](MemoryWindow& w) {
         w.Focus("Button2");
         w.PressEnter();
       }},
      {"close box", [](MemoryWindow& w) { w.CloseBox(); }},
      {"rejected OK, then close box",
       [](MemoryWindow& w) {
         w.Clear("Edit2");
         w.Type("Edit2", u"0");
         w.Click("Button1");
         // A refused size does not block the close box, and it is saved as typed: the height line
         // becomes 0.
         w.CloseBox();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir d;
    ProgramDir::Put(d.TempFile(), kHostFile);
    auto app = d.Run([&](MemoryWindow& w) {
      // Moved off the default 50, 50, so the saved position proves that the window was asked for
      // it.
      w.MoveTo(120, 80);
      w.Type("Edit1", u"100");
      w.Type("Edit2", u"50");
      w.SelectItem("RadioGroup1", 8);
      c.leave(w);
    });
    EXPECT_TRUE(app->Form().Closed());
    EXPECT_EQ(ProgramDir::Get(d.TempFile()), kHostFile);
    // rfind with position 0 can match just at the start, so this tests for the prefix.
    const std::string height = std::string(c.name).rfind("rejected", 0) == 0 ? "0" : "50";
    EXPECT_EQ(ProgramDir::Get(d.DatFile()), kBom + CrLf({"120", "80", "100", height, "8"}));
  }
}

TEST_F(RunFlow, WayOutWithoutHostFileCreatesNone) {
  dir.Run([](MemoryWindow& w) {
    w.Type("Edit1", u"100");
    w.Type("Edit2", u"50");
    w.PressEscape();
  });
  EXPECT_FALSE(std::filesystem::exists(dir.TempFile()));
  // Settings are saved on a way out even though no host file is made.
  EXPECT_TRUE(std::filesystem::exists(dir.DatFile()));
}

TEST_F(RunFlow, OkByKeyboard) {
  struct Case {
    const char* name;
    void (*ok)(MemoryWindow&);
  };
  // The ways differ in what presses OK: the default button from an edit, its accelerator letter,
  // or the focused button itself.
  const Case cases[] = {
      {"Enter in Edit2",
       [](MemoryWindow& w) {
         w.Focus("Edit2");
         w.PressEnter();
       }},
      {"Alt+Y", [](MemoryWindow& w) { w.PressAlt(u'Y'); }},
      {"Enter on OK",
       [](MemoryWindow& w) {
         w.Focus("Button1");
         w.PressEnter();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir d;
    d.Run([&](MemoryWindow& w) {
      w.Type("Edit1", u"2");
      w.Type("Edit2", u"1");
      c.ok(w);
    });
    EXPECT_EQ(ProgramDir::Get(d.TempFile()),
              CrLf({"lg0", "ly0", "lc1", "lt1", "0 0 2 0", "2 0 2 1", "2 1 0 1", "0 1 0 0"}));
  }
}

TEST_F(RunFlow, ShowPutsFocusInEditOneAndTypingStopsAtEightCharacters) {
  auto app = dir.Run([](MemoryWindow& w) {
    EXPECT_EQ(w.FocusedControl(), "Edit1");
    w.Type("Edit1", u"123456789");
    w.Click("Button2");
  });
  // The ninth character is dropped. Cancel saves the unfinished sizes too, with an empty line for
  // the empty height.
  EXPECT_EQ(ProgramDir::Get(dir.DatFile()), kBom + CrLf({"50", "50", "12345678", "", "2"}));
}

TEST_F(RunFlow, TypingReplacesRememberedSizesAsTabSelectsThem) {
  struct Case {
    const char* name;
    std::string width, height;  // remembered in the settings file
    void (*type)(MemoryWindow&);
    std::string typedWidth, typedHeight;
  };
  // Reaching a box by Tab or Focus selects its text, so typing replaces it. Typing into a box
  // without the focus acts like a click and appends: the remembered "5" becomes "50". The
  // selection also lets eight characters replace a remembered text of twelve, although the limit
  // is eight.
  const Case cases[] = {
      {"7 Tab 9 Enter", "100", "50",
       [](MemoryWindow& w) {
         w.Type("Edit1", u"7");
         w.PressTab();
         w.Type("Edit2", u"9");
         w.PressEnter();
       },
       "7", "9"},
      {"texts longer than the typing limit", "1234567890ab", "123456789",
       [](MemoryWindow& w) {
         w.Type("Edit1", u"12345678");
         w.PressTab();
         w.Type("Edit2", u"9");
         w.PressEnter();
       },
       "12345678", "9"},
      {"Shift+Tab back into Edit1", "100", "50",
       [](MemoryWindow& w) {
         w.PressTab();
         w.PressTab(true);
         w.Type("Edit1", u"3");
         w.Focus("Edit2");
         w.Type("Edit2", u"4");
         w.PressEnter();
       },
       "3", "4"},
      {"a click into Edit2 types at its end", "100", "5",
       [](MemoryWindow& w) {
         w.Type("Edit1", u"8");
         w.Type("Edit2", u"0");
         w.PressEnter();
       },
       "8", "50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDir d;
    // The file must be there before the run, which reads it before the script starts.
    ProgramDir::Put(d.DatFile(), kBom + CrLf({"120", "80", c.width, c.height, "2"}));
    auto app = d.Run([&](MemoryWindow& w) {
      EXPECT_EQ(w.FocusedControl(), "Edit1");
      EXPECT_EQ(platform::ToUtf8(w.SelectedText("Edit1")), c.width);
      c.type(w);
    });
    EXPECT_TRUE(app->Form().Closed());
    const std::string& x = c.typedWidth;
    const std::string& y = c.typedHeight;
    EXPECT_EQ(ProgramDir::Get(d.TempFile()),
              CrLf({"lg0", "ly0", "lc1", "lt1", "0 0 " + x + " 0", x + " 0 " + x + " " + y,
                    x + " " + y + " 0 " + y, "0 " + y + " 0 0"}));
    // The position comes back unchanged, as the script never moves the window.
    EXPECT_EQ(ProgramDir::Get(d.DatFile()), kBom + CrLf({"120", "80", x, y, "2"}));
  }
}

TEST_F(RunFlow, ApplicationTitleAndTaskbar) {
  auto app = dir.Run([](MemoryWindow& w) { w.CloseBox(); });
  EXPECT_EQ(app->Title(), u"k418 - 矩形を作図");
  EXPECT_TRUE(app->MainFormOnTaskBar());
}

}  // namespace
}  // namespace k418::test
