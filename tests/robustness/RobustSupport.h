// Helpers of the failure-path tests: the initial model to compare with, a
// check that a written exchange file is one the reader understands, directory
// listings, and program directories or files made read-only for one test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TJGdataPeer.h"
#include "app/ProgramDir.h"
#include "jwwgaibu/JwwGaibu.h"

namespace k418::test {

namespace fs = std::filesystem;
using JwwGaibu::TJGdata;

// Expects every field of `g` to hold the value of a newly created object.
void ExpectInitialModel(TJGdata& g);

// Names of the entries in `dir`, sorted.
std::set<std::string> Listing(const fs::path& dir);

// The lines of a file the writer made, decoded as the reader decodes them.
std::vector<std::u16string> FileLines(const fs::path& file);

// Lines of a written exchange file that break its conventions: a number that
// does not read back as itself (INF, NAN, garbage), blanks at either end or
// doubled, an empty line. Free texts (the line after one ending in a quote)
// and comment and font lines carry text and are not checked.
std::vector<std::u16string> MalformedLines(const std::vector<std::u16string>& lines);

// The lines without the attribute lines, that is the entities as written.
std::vector<std::u16string> EntityLines(const std::vector<std::u16string>& lines);

// Text as a UTF-16 file with its byte-order mark.
inline std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// Makes a directory refuse new, renamed and deleted entries until destroyed:
// owner permissions for a normal user, the immutable flag for root (whom
// permissions do not stop). Ready() tells whether it worked (never on
// Windows); the directory is restored in every case.
class ReadOnlyDir {
 public:
  explicit ReadOnlyDir(const fs::path& dir);
  ~ReadOnlyDir();
  ReadOnlyDir(const ReadOnlyDir&) = delete;
  ReadOnlyDir& operator=(const ReadOnlyDir&) = delete;
  bool Ready() const { return ready_; }

 private:
  fs::path dir_;
  bool chmodded_ = false;
  bool immutable_ = false;
  bool ready_ = false;
};

// Marks files read-only (FILE_ATTRIBUTE_READONLY on Windows, no write bits on
// POSIX) until destroyed.
class ReadOnlyFiles {
 public:
  explicit ReadOnlyFiles(std::vector<fs::path> files);
  ~ReadOnlyFiles();
  ReadOnlyFiles(const ReadOnlyFiles&) = delete;
  ReadOnlyFiles& operator=(const ReadOnlyFiles&) = delete;

 private:
  std::vector<fs::path> files_;
};

bool RunningAsRoot();

}  // namespace k418::test
