// Memory that reading takes, and allocations refused (by this program's
// operator new and the page allocator's probe) at every point of a read, a
// write and a whole run: each fails the operation it happens in and leaves
// what the rules say; nothing ends the program.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "ModelCompare.h"
#include "Scoped.h"
#include "app/ProgramDir.h"
#include "exchange/ReadAhead.h"
#include "exchange/Writer.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Platform.h"

namespace k418::test {
namespace {

using JwwGaibu::TJGdata;
using JwwGaibu::TJGdataPeer;
using ui::memory::MemoryWindow;
namespace fs = std::filesystem;

std::u16string Fixture(const char* name) {
  return platform::FromUtf8(std::string(K418_FIXTURES) + "/reader/" + name);
}

std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// One font line of 1 MB, then a thousand texts: the font is stored once,
// and the read holds a small multiple of the file's size.
TEST(Memory, LongFontLineBeforeManyTextsIsStoredOnce) {
  std::string body = "cn$" + std::string(size_t{1} << 20, 'F') + "\r\n";
  for (int i = 0; i < 1000; ++i) body += "ch " + std::to_string(i) + " 0 1 0 \"t\r\n";
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "code page");
    ProgramDir dir;
    ProgramDir::Put(dir.TempFile(), (utf8 ? kBom : "") + body);
    memtest::SetHeapLimit(size_t{1} << 30);  // a blow-up fails early
    const size_t heap = memtest::HeapInUse(), pages = memtest::PagesInUse();
    memtest::ResetPeaks();
    auto g = std::make_unique<TJGdata>();
    const bool read = g->OpenTempFile(dir.TempFile().u16string());
    const size_t used = (memtest::HeapPeak() - heap) + (memtest::PagesPeak() - pages);
    memtest::SetHeapLimit(0);
    ASSERT_TRUE(read);
    ASSERT_EQ(g->EntTextN, 1000);
    EXPECT_LT(used, size_t{100} << 20) << used / 1024 << " KB for a file of " << body.size();
    const std::u16string_view font = g->EntText[0].fo;
    ASSERT_EQ(font.size(), size_t{1} << 20);
    for (int32_t i = 0; i < g->EntTextN; ++i) {
      ASSERT_EQ(g->EntText[static_cast<size_t>(i)].fo.data(), font.data()) << i;
    }
  }
}

// Runs `operation` with the n-th allocation refused, for n = 0, 1, 2, ...
// until it runs through without a refusal; `check` is told whether one was.
void ForEveryAllocation(bool persistent, const std::function<void()>& prepare,
                        const std::function<void()>& operation,
                        const std::function<void(bool refused)>& check) {
  for (int64_t n = 0;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    prepare();
    bool refused = false;
    {
      memtest::Failing failing(n, persistent);
      operation();
      refused = memtest::Fired();
    }
    check(refused);
    if (!refused || ::testing::Test::HasFatalFailure()) return;
  }
}

// A file with every kind of line, read into a model that holds a file
// already: with any allocation refused the read fails and the model stays
// as it was; else it is read whole. On one thread (the file is less than a
// batch), and on two with batches of 16 lines, where the refusal may fall
// on either thread.
TEST(Memory, RefusedAllocationFailsTheReadAndKeepsTheModel) {
  std::vector<std::u16string> host;
  platform::TextEncoding encoding;
  ASSERT_TRUE(platform::ReadTextFile(Fixture("whole-sjis.txt"), encoding, host));
  std::u16string text;
  for (int i = 0; i < 60; ++i) {
    for (const std::u16string& line : host) text += line + u"\r\n";
  }
  std::string codePage;
  platform::AppendToCodePage(codePage, text);
  const std::u16string before = Fixture("encoding-utf8bom.txt");
  for (const auto& [utf8, batch] : {std::pair{false, 0}, {true, 0}, {false, 16}, {true, 16}}) {
    const size_t old = batch == 0 ? 0 : JwwGaibu::detail::SetReadAheadBatchLines(batch);
    struct Restore {
      size_t old;
      ~Restore() {
        if (old != 0) JwwGaibu::detail::SetReadAheadBatchLines(old);
      }
    } restore{old};
    ProgramDir dir;
    ProgramDir::Put(dir.TempFile(), utf8 ? kBom + platform::ToUtf8(text) : codePage);
    const std::u16string path = dir.TempFile().u16string();
    TJGdata want, whole;
    ASSERT_TRUE(want.OpenTempFile(before));
    want.MojiCode = false;
    ASSERT_TRUE(whole.OpenTempFile(before));
    ASSERT_TRUE(whole.OpenTempFile(path));
    ASSERT_GT(whole.EntN, 1000);
    for (const bool persistent : {false, true}) {
      SCOPED_TRACE(std::string(utf8 ? "UTF-8" : "code page") + (persistent ? ", persistent" : "") +
                   (batch != 0 ? ", two threads" : ""));
      std::unique_ptr<TJGdata> g;
      bool read = false;
      ForEveryAllocation(
          persistent,
          [&] {
            g = std::make_unique<TJGdata>();
            ASSERT_TRUE(g->OpenTempFile(before));
          },
          [&] { read = g->OpenTempFile(path); },
          [&](bool refused) {
            EXPECT_EQ(read, !refused);
            JwwGaibu::test::ExpectSameModel(read ? whole : want, *g);
          });
    }
  }
}

// Commands of every kind, in-memory additions and the echo, then the save:
// with any allocation refused the model stays consistent, the save fails and
// deletes the host's file (none is left half-written), and the next save
// fails too if a command lost its lines. Else the file is the whole output.
TEST(Memory, RefusedAllocationFailsTheWrite) {
  auto commands = [](TJGdata& g) {
    g.S_Init();
    g.S_LGrp(2);
    g.S_Col(5, 0);
    g.S_Font(u"ＭＳ 明朝 with a name longer than a short string");
    for (int i = 0; i < 1100; ++i) g.S_Line(i, 0, i, 1);
    g.S_Text(1, 0, 0, 1, 0, u"横サイズ、縦サイズ and some more text");
    g.S_Dim(0, 0, 10, 0, 5, 1, 1, 0, u"");
    g.S_PLineStart();
    for (int i = 0; i < 5; ++i) g.S_PLineSet(i, 0, i + 1, 0);
    g.S_PLine();
    g.A_Font(u"<a font of the in-memory texts, long enough>");
    g.A_Line(0, 0, 1, 1);
    g.A_Text(0, 0, 0, 1, 0, u"an added text, longer than short");
    g.A_Dim(0, 0, 3, 4, 0, 0, 1, 0, u"");
    g.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    g.S_Comment(u"the end of a long comment line");
  };
  const std::string hostFile = CrLf({"hk 30", "ci 0 0 5"});
  std::string expected;
  {
    ProgramDir dir;
    TJGdata g;
    commands(g);
    ASSERT_TRUE(g.SaveTempFile(dir.TempFile().u16string()));
    expected = ProgramDir::Get(dir.TempFile());
  }
  // The file written from where its lines are stored, and encoded in pieces
  // of 64 lines.
  for (const auto& setting : {std::pair{false, 0}, {true, 0}, {false, 64}, {true, 64}}) {
    // Not a structured binding: the lambdas capture them, which clang 14 refuses.
    const bool persistent = setting.first;
    const int piece = setting.second;
    SCOPED_TRACE(std::string(persistent ? "persistent" : "once") +
                 (piece != 0 ? ", pieces of 64 lines" : ""));
    struct Restore {
      size_t piece;
      ~Restore() {
        if (piece != 0) JwwGaibu::detail::SetWritePieceLines(piece);
      }
    } restore{0};
    std::optional<FastPathsFor> encoded;
    if (piece != 0) {
      restore.piece = JwwGaibu::detail::SetWritePieceLines(piece);
      encoded.emplace(platform::kAllFastPaths & ~platform::kStoredLines);
    }
    ProgramDir dir;
    const std::u16string path = dir.TempFile().u16string();
    std::unique_ptr<TJGdata> g;
    bool saved = false;
    ForEveryAllocation(
        persistent,
        [&] {
          ProgramDir::Put(dir.TempFile(), hostFile);
          g = std::make_unique<TJGdata>();
        },
        [&] {
          commands(*g);
          saved = g->SaveTempFile(path);
        },
        [&](bool refused) {
          JwwGaibu::test::ExpectConsistent(*g);
          if (!refused) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(ProgramDir::Get(dir.TempFile()), expected);
            return;
          }
          EXPECT_FALSE(saved);
          const std::set<std::string> listing = Listing(dir.Dir());
          if (persistent && !listing.empty()) {
            // Nothing could be done, not even the delete: the old file stays whole.
            EXPECT_EQ(ProgramDir::Get(dir.TempFile()), hostFile);
          }
          EXPECT_TRUE(listing.empty() || (persistent && listing.size() == 1)) << listing.size();
          // Lines lost in a command stay lost; a save that failed on its own
          // leaves the buffer whole for the next one.
          const bool lost = TJGdataPeer::incomplete_(*g);
          EXPECT_EQ(g->SaveTempFile(path), !lost);
          if (!lost) {
            EXPECT_EQ(ProgramDir::Get(dir.TempFile()), expected);
          }
        });
  }
}

// The whole run on the in-memory dialog, OK with typed sizes: whatever
// allocation is refused, the run ends with exit code 0 and leaves each file
// as it was, whole and new, or (JWC_TEMP.TXT, when its write failed) deleted.
TEST(Memory, RefusedAllocationNeverEndsTheRun) {
  const std::string hostFile = CrLf({"hk 30", "lg2", "ly3", "lc4", "ci 0 0 5"});
  const std::string settings = kBom + CrLf({"120", "80", "30", "20", "4"});
  auto script = [](MemoryWindow& w) {
    w.MoveTo(300, 200);
    w.Clear("Edit1");
    w.Type("Edit1", u"44");
    w.Clear("Edit2");
    w.Type("Edit2", u"5");
    w.SelectItem("RadioGroup1", 6);
    w.Click("Button1");
  };
  // What the run leaves without a refusal, and with the host's file unread.
  std::string rectangle, unreadRectangle, saved;
  for (const bool withHost : {true, false}) {
    ProgramDir dir;
    if (withHost) ProgramDir::Put(dir.TempFile(), hostFile);
    ProgramDir::Put(dir.DatFile(), settings);
    dir.Run(script);
    (withHost ? rectangle : unreadRectangle) = ProgramDir::Get(dir.TempFile());
    saved = ProgramDir::Get(dir.DatFile());
  }
  ASSERT_NE(rectangle, unreadRectangle);
  for (const bool persistent : {false, true}) {
    SCOPED_TRACE(persistent ? "persistent" : "once");
    ProgramDir dir;
    const std::u16string program = dir.ProgramPath();
    std::unique_ptr<ui::memory::MemoryApplication> app;
    int exitCode = -1;
    ForEveryAllocation(
        persistent,
        [&] {
          ProgramDir::Put(dir.TempFile(), hostFile);
          ProgramDir::Put(dir.DatFile(), settings);
          app = std::make_unique<ui::memory::MemoryApplication>();
          app->SetScript(script);
        },
        [&] { exitCode = RunProgram(*app, program); },
        [&](bool refused) {
          EXPECT_EQ(exitCode, 0);
          const std::set<std::string> listing = Listing(dir.Dir());
          EXPECT_TRUE(listing.count("k418.dat"));
          EXPECT_LE(listing.size(), 2u);
          const std::string dat = ProgramDir::Get(dir.DatFile());
          EXPECT_TRUE(dat == saved || dat == settings);
          if (listing.count("JWC_TEMP.TXT")) {
            const std::string temp = ProgramDir::Get(dir.TempFile());
            EXPECT_TRUE(temp == rectangle || temp == unreadRectangle || temp == hostFile);
          }
          if (!refused) {
            EXPECT_EQ(ProgramDir::Get(dir.TempFile()), rectangle);
            EXPECT_EQ(dat, saved);
          }
        });
  }
}

}  // namespace
}  // namespace k418::test
