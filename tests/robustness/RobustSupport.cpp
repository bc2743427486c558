/*
 * Test support that checks results and makes write access fail on purpose. The checking half
 * compares a drawing model with a freshly built one, lists directories, and sorts the lines of a
 * written exchange file into malformed, entity and attribute lines, remembering from one line to
 * the next whether free text follows. The other half holds guards that take write access away in
 * the constructor and give it back in the destructor, so a guard must live exactly as long as the
 * restriction is wanted. The directory guard also probes with a real file before it reports
 * success.
 */
#include "RobustSupport.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/fs.h>
#endif
#endif

#include <fstream>

#include "jwwgaibu/MyFunc.h"
#include "platform/Platform.h"

namespace k418::test {

using JwwGaibu::TJGdataPeer;

// Compares field by field with a default-built object, so changed defaults need no edit here;
// fields that are not public are reached through the peer. A new model field is covered only once
// a line for it is added.
void ExpectInitialModel(TJGdata& g) {
  TJGdata fresh;
  using P = TJGdataPeer;
  // Working attributes and their flags.
  EXPECT_EQ(P::w_FlgLGrp(g), P::w_FlgLGrp(fresh));
  EXPECT_EQ(P::w_FlgLay(g), P::w_FlgLay(fresh));
  EXPECT_EQ(P::w_FlgCol(g), P::w_FlgCol(fresh));
  EXPECT_EQ(P::w_FlgLtp(g), P::w_FlgLtp(fresh));
  EXPECT_EQ(P::w_FlgWid(g), P::w_FlgWid(fresh));
  EXPECT_EQ(P::w_FlgMjs(g), P::w_FlgMjs(fresh));
  EXPECT_EQ(P::w_IPNo(g), P::w_IPNo(fresh));
  EXPECT_EQ(P::w_LGrp(g), P::w_LGrp(fresh));
  EXPECT_EQ(P::w_Lay(g), P::w_Lay(fresh));
  EXPECT_EQ(P::w_Col(g), P::w_Col(fresh));
  EXPECT_EQ(P::w_Ltp(g), P::w_Ltp(fresh));
  EXPECT_EQ(P::w_Wid(g), P::w_Wid(fresh));
  EXPECT_EQ(P::w_Mjs(g), P::w_Mjs(fresh));
  EXPECT_EQ(P::w_MjsW(g), P::w_MjsW(fresh));
  EXPECT_EQ(P::w_MjsH(g), P::w_MjsH(fresh));
  EXPECT_EQ(P::w_MjsD(g), P::w_MjsD(fresh));
  EXPECT_EQ(P::w_MjsC(g), P::w_MjsC(fresh));
  EXPECT_EQ(P::w_Mbs(g), P::w_Mbs(fresh));
  EXPECT_EQ(P::w_Font(g), P::w_Font(fresh));
  EXPECT_EQ(P::w_Attr(g), P::w_Attr(fresh));
  EXPECT_EQ(P::w_CrvNo(g), P::w_CrvNo(fresh));
  EXPECT_EQ(P::w_CrvFl(g), P::w_CrvFl(fresh));
  EXPECT_EQ(P::w_DimFl(g), P::w_DimFl(fresh));
  EXPECT_EQ(P::w_PtCol(g), P::w_PtCol(fresh));
  EXPECT_EQ(P::w_SlCol(g), P::w_SlCol(fresh));
  // Drawing settings.
  EXPECT_EQ(g.MojiCode, fresh.MojiCode);
  EXPECT_EQ(g.Jikukaku, fresh.Jikukaku);
  EXPECT_EQ(g.ZumenFile, fresh.ZumenFile);
  EXPECT_EQ(g.LGrpScale, fresh.LGrpScale);
  EXPECT_EQ(g.ZumenXsize, fresh.ZumenXsize);
  EXPECT_EQ(g.ZumenYsize, fresh.ZumenYsize);
  // Slots 1 to 10 are compared; index 0 is left out.
  for (size_t k = 1; k <= 10; ++k) {
    EXPECT_EQ(g.Mojisyu[k].mw, fresh.Mojisyu[k].mw) << k;
    EXPECT_EQ(g.Mojisyu[k].mh, fresh.Mojisyu[k].mh) << k;
    EXPECT_EQ(g.Mojisyu[k].md, fresh.Mojisyu[k].md) << k;
    EXPECT_EQ(g.Mojisyu[k].mc, fresh.Mojisyu[k].mc) << k;
  }
  EXPECT_EQ(g.RGB, fresh.RGB);
  EXPECT_EQ(g.Zusun, fresh.Zusun);
  EXPECT_EQ(g.AreaX1, fresh.AreaX1);
  EXPECT_EQ(g.AreaY1, fresh.AreaY1);
  EXPECT_EQ(g.AreaX2, fresh.AreaX2);
  EXPECT_EQ(g.AreaY2, fresh.AreaY2);
  // The host's current attributes.
  EXPECT_EQ(g.CurLGrp, fresh.CurLGrp);
  EXPECT_EQ(g.CurLay, fresh.CurLay);
  EXPECT_EQ(g.CurCol, fresh.CurCol);
  EXPECT_EQ(g.CurLtp, fresh.CurLtp);
  EXPECT_EQ(g.CurWid, fresh.CurWid);
  EXPECT_EQ(g.CurMjs, fresh.CurMjs);
  EXPECT_EQ(g.CurMjsW, fresh.CurMjsW);
  EXPECT_EQ(g.CurMjsH, fresh.CurMjsH);
  EXPECT_EQ(g.CurMjsD, fresh.CurMjsD);
  EXPECT_EQ(g.CurMjsC, fresh.CurMjsC);
  EXPECT_EQ(g.CurFont, fresh.CurFont);
  // Tables and counts.
  EXPECT_EQ(g.IPointN, fresh.IPointN);
  // Fatal, because the loop below relies on the size. A mismatch leaves this function at once, so
  // the checks after it do not run.
  ASSERT_EQ(g.IPoints.size(), fresh.IPoints.size());
  for (size_t i = 0; i < g.IPoints.size(); ++i) EXPECT_FALSE(g.IPoints[i].flg) << i;
  EXPECT_EQ(g.WidF, fresh.WidF);
  EXPECT_EQ(g.LGrpStat, fresh.LGrpStat);
  EXPECT_EQ(g.LGrpName, fresh.LGrpName);
  EXPECT_EQ(g.LayStat, fresh.LayStat);
  EXPECT_EQ(g.LayName, fresh.LayName);
  const int32_t counts[] = {g.EntN,     g.EntLineN, g.EntCircN, g.EntArcN,  g.EntTextN, g.EntPntN,
                            g.EntMarkN, g.EntDimN,  g.EntBlkN,  g.EntSld2N, g.EntSld3N, g.EntSld4N,
                            g.EntSldCN, g.EntSldEN, g.EntSldON, g.EntSldGN, g.t_MemN,   g.t_PLineN};
  for (const int32_t n : counts) EXPECT_EQ(n, 0);
}

std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  // With the error code, a directory that cannot be opened yields an empty range and thus an empty
  // set instead of an exception.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A failed read is recorded as a non-fatal failure, and the caller still gets whatever lines were
// filled in.
std::vector<std::u16string> FileLines(const fs::path& file) {
  platform::TextEncoding encoding;
  std::vector<std::u16string> lines;
  EXPECT_TRUE(platform::ReadTextFile(file.u16string(), encoding, lines)) << file;
  return lines;
}

namespace {

bool HasLetter(std::u16string_view s) {
  for (const char16_t c : s) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
  }
  return false;
}

// A number the way the writer writes it: it reads back as itself.
bool IsWrittenNumber(std::u16string_view token) {
  // The comparison is on text, so a token that parses but is spelled differently from the writer's
  // form is rejected too.
  return !token.empty() && MyFunc::FloatToText(MyFunc::TextToFloat(token)) == token;
}

}  // namespace

// Splits each line at single blanks. In "ci 0 0 5" the first token passes as a key and the other
// three must be numbers; in "0  5" the doubled blank gives an empty token, which fails.
std::vector<std::u16string> MalformedLines(const std::vector<std::u16string>& lines) {
  std::vector<std::u16string> bad;
  bool freeText = false;
  for (const std::u16string& line : lines) {
    // Saved before the flag is recomputed, since the flag set by the previous line decides about
    // this one.
    const bool isFreeText = freeText;
    freeText = line.size() >= 2 && line.ends_with(u" \"");
    if (isFreeText || line.starts_with(u"h#") || line.starts_with(u"cn\"$")) continue;
    std::u16string_view rest = line;
    // Drops the blank and quote that announce free text, so that the rest is checked as ordinary
    // tokens.
    if (freeText) rest.remove_suffix(2);
    bool ok = !rest.empty() && rest.front() != u' ' && rest.back() != u' ';
    bool first = true;
    while (ok && !rest.empty()) {
      const size_t cut = rest.find(u' ');
      const std::u16string_view token = rest.substr(0, cut);
      rest = cut == std::u16string_view::npos ? std::u16string_view() : rest.substr(cut + 1);
      if (cut != std::u16string_view::npos && rest.empty()) ok = false;  // trailing blank
      // Only the first token may be a key, with any number attached to it, as in "lg2"; a lone "#"
      // counts as well.
      const bool key = first && (HasLetter(token) || token == u"#");
      if (!key && !IsWrittenNumber(token)) ok = false;
      first = false;
    }
    if (!ok) bad.push_back(line);
  }
  return bad;
}

// Attribute lines are recognised by prefix, so "lc4" is dropped and "ci 0 0 5" is kept. A free
// text is kept even when it begins like an attribute.
std::vector<std::u16string> EntityLines(const std::vector<std::u16string>& lines) {
  static constexpr std::u16string_view kAttributeKeys[] = {u"lg", u"ly", u"lc", u"lt",
                                                           u"lw", u"cn", u"cc", u"pn"};
  std::vector<std::u16string> out;
  bool freeText = false;
  for (const std::u16string& line : lines) {
    const bool isFreeText = freeText;
    freeText = line.ends_with(u" \"");
    bool attribute = false;
    if (!isFreeText) {
      for (const std::u16string_view key : kAttributeKeys) attribute |= line.starts_with(key);
      // A "z" followed by exactly one more character is an attribute too.
      attribute |= line.size() == 2 && line[0] == u'z';
    }
    if (!attribute) out.push_back(line);
  }
  return out;
}

bool RunningAsRoot() {
#ifdef _WIN32
  return false;
#else
  return geteuid() == 0;
#endif
}

namespace {

#if defined(__linux__)
// Sets or clears the immutable flag of a directory; false when refused.
bool SetImmutable(const fs::path& dir, bool on) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  long flags = 0;  // the kernel reads and writes an int; long leaves room for either
  // The current flags are read first because the set call replaces them all; only the immutable
  // bit may change.
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~static_cast<long>(FS_IMMUTABLE_FL));
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
}
#endif

#ifndef _WIN32
// True when a new file can still be made in `dir` (and removes it again).
bool AcceptsNewFiles(const fs::path& dir) {
  const fs::path probe = dir / "probe.k418robust";
  {
    // The inner block closes the file before it is removed.
    std::ofstream out(probe, std::ios::binary);
    if (!out) return false;
  }
  std::error_code ec;
  fs::remove(probe, ec);
  return true;
}
#endif

}  // namespace

// Root gets the immutable flag and other users a permission change, and each success is remembered
// for the destructor. On Windows nothing is done and all three flags stay false.
ReadOnlyDir::ReadOnlyDir(const fs::path& dir) : dir_(dir) {
#ifndef _WIN32
  if (RunningAsRoot()) {
#if defined(__linux__)
    immutable_ = SetImmutable(dir_, true);
#endif
  } else {
    std::error_code ec;
    // Read and execute remain, so entries can still be listed and existing files opened and
    // written in place.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec, ec);
    chmodded_ = !ec;
  }
  // The probe has the last word: a call that succeeded without stopping new files leaves the guard
  // not ready.
  ready_ = (immutable_ || chmodded_) && !AcceptsNewFiles(dir_);
#endif
}

ReadOnlyDir::~ReadOnlyDir() {
#if defined(__linux__)
  if (immutable_) {
    // A directory left immutable could not be cleaned up afterwards, so failure to clear the flag
    // fails the test.
    EXPECT_TRUE(SetImmutable(dir_, false)) << "chattr -i " << dir_;
  }
#endif
  if (chmodded_) {
    std::error_code ec;
    // Gives the owner full access and nobody else any, whatever the mode was before.
    fs::permissions(dir_, fs::perms::owner_all, ec);
  }
}

// The loop runs over the member, because the parameter has been moved from.
ReadOnlyFiles::ReadOnlyFiles(std::vector<fs::path> files) : files_(std::move(files)) {
  for (const fs::path& f : files_) {
#ifdef _WIN32
    EXPECT_TRUE(SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_READONLY)) << f;
#else
    std::error_code ec;
    fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, ec);
    EXPECT_FALSE(ec) << f;
#endif
  }
}

// Sets fixed attributes, owner read and write on POSIX, not the earlier ones. Errors are ignored,
// so a file that has gone meanwhile does no harm.
ReadOnlyFiles::~ReadOnlyFiles() {
  for (const fs::path& f : files_) {
#ifdef _WIN32
    SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_NORMAL);
#else
    std::error_code ec;
    fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write, ec);
#endif
  }
}

}  // namespace k418::test
