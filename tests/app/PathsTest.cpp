// The program directory and the settings file name derived from the program path.
#include <gtest/gtest.h>

#include <string>

#include "app/Unit1.h"

namespace k418 {
namespace {

// Checks how the settings file name is derived from the program path, with a table for each
// platform's separators.
TEST(Paths, DirectoryAndSettingsFileOfTheProgram) {
  struct Case {
    std::u16string_view program, directory, settings;
  };
  // The directory keeps its final separator. A dot in a directory name is no extension, so .dat is
  // appended there, and of several extensions just the last is replaced. A bare name has an empty
  // directory.
  const Case cases[] = {
#ifdef _WIN32
      {u"C:\\jww\\k418.exe", u"C:\\jww\\", u"C:\\jww\\k418.dat"},
      {u"C:\\j.w\\k418", u"C:\\j.w\\", u"C:\\j.w\\k418.dat"},
      {u"C:\\jww\\k418.old.exe", u"C:\\jww\\", u"C:\\jww\\k418.old.dat"},
      {u"C:k418.exe", u"C:", u"C:k418.dat"},
#else
      {u"/opt/jww/k418", u"/opt/jww/", u"/opt/jww/k418.dat"},
      {u"/opt/j.w/k418", u"/opt/j.w/", u"/opt/j.w/k418.dat"},
      {u"/opt/jww/k418.bin", u"/opt/jww/", u"/opt/jww/k418.dat"},
      {u"/opt/jww/矩形.x.y", u"/opt/jww/", u"/opt/jww/矩形.x.dat"},
#endif
      {u"k418", u"", u"k418.dat"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.program), c.directory);
    EXPECT_EQ(ChangeFileExt(c.program, u".dat"), c.settings);
  }
}

}  // namespace
}  // namespace k418
