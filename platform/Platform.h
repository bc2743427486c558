// The only services that differ between Windows and POSIX: the ANSI code
// page, text decoding and encoding, whole-file I/O, the program path and the
// Escape key. Paths are UTF-16 here; each platform opens them natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextBytes.h"

namespace platform {

// Active ANSI code page: GetACP() on Windows, 932 on POSIX. 65001 is UTF-8.
int ActiveCodePage();

// Decodes bytes in the active code page and appends them; bytes without a
// mapping become the code page's replacement character. ASCII runs are
// copied without calling the converter.
void AppendFromCodePage(std::u16string& out, std::string_view bytes);
// Encodes text in the active code page and appends it; characters the code
// page cannot represent become its default character.
void AppendToCodePage(std::string& out, std::u16string_view text);
// The lead bytes of the active code page's two-byte characters (none for
// UTF-8 or a single-byte code page): what RunEnd takes.
const LeadTable& CodePageLeadBytes();
// Whether every run of code page bytes (RunEnd) decodes to one code unit at
// least, each from U+0080 up, whatever bytes its lead bytes take: then no run
// gives a blank, tab, quote, equals sign or control character, and a line of
// such bytes can be split into fields before it is decoded. Known for code
// page 932 and UTF-8; on Windows found out for the active code page once.
bool CodePageRunsAboveAscii();
// Strict UTF-8 decoding; false (and `out` unspecified) on any invalid sequence.
bool AppendFromUtf8(std::u16string& out, std::string_view bytes);
// UTF-8 encoding; unpaired surrogates become U+FFFD.
void AppendToUtf8(std::string& out, std::u16string_view text);

enum class TextEncoding { CodePage, Utf8, Utf16LE, Utf16BE };

// How reading a text file ended: read whole; not read (it cannot be opened
// or read to its end, it changed while it was read, or a line does not fit
// in memory); or a UTF-8 file that holds an invalid sequence somewhere, which
// has no lines at all.
enum class TextRead { kRead, kFailed, kUndecodable };

// Reads a whole text file, decodes it by its byte-order mark (none: the code
// page) and passes each line, without its break, to `onLine`. Lines end at
// CR LF, CR or LF; a final break adds no empty line; NUL ends the text.
// The file is read once, through one handle, and must stay as it was opened
// until the end: a file that another process truncates, rewrites or extends
// meanwhile is not read. Lines are delivered as they are read, before the
// file is known to be whole and valid: unless the result is kRead, a caller
// that must not keep a part of a file undoes what the lines did (after
// kUndecodable the file has no lines, whatever arrived before).
TextRead ReadTextFileLines(const std::u16string& path, TextEncoding& encoding,
                           const std::function<void(std::u16string_view)>& onLine);
// The same for a code page or UTF-8 file, whose lines go to `onBytes` as
// the bytes they are (a UTF-8 file's checked all the same): for a reader that
// decodes only what it needs, as AppendFromCodePage or AppendFromUtf8 would.
// A UTF-16 file's lines are decoded and go to `onUnits`. `encoding` holds
// the file's encoding from the first line on.
TextRead ReadTextFileByteLines(const std::u16string& path, TextEncoding& encoding,
                               const std::function<void(std::string_view)>& onBytes,
                               const std::function<void(std::u16string_view)>& onUnits);
// The same, collecting the lines: none unless the file was read whole, so an
// undecodable UTF-8 file gives true and no lines; false when it was not read.
bool ReadTextFile(const std::u16string& path, TextEncoding& encoding, std::vector<std::u16string>& lines);

// Writes a file in pieces into a new temporary file of its own in the same
// folder, which takes the file's place only when Commit succeeds: a crash, a
// full disk or a failed write never leaves a half-written file under `path`.
// The temporary file has a short, unique name and is created exclusively, so
// nothing that stands in the folder is written through, and concurrent
// writers each write a whole file of their own (the last to commit wins).
// The temporary file stays locked while the writer lives; a new writer
// removes those in the folder that writers killed before their commit left,
// and never one that a live writer, in any process, still holds. Their
// naming is one that only writers that lock their files use: files of any
// other naming (an earlier version's writers took no lock) stay.
// The new file keeps the old one's permission bits (POSIX) or its attributes
// and security settings (Windows). A file marked read-only (no owner write
// permission on POSIX) is not replaced. When the folder takes no new file but
// the file itself may be written, it is written in place instead.
// kToDisk also waits until the data (and on POSIX the folder's new entry) is
// on the disk, so that the new file survives a power failure; kCache leaves
// that to the system, for a file that is read at once and never kept.
class FileWriter {
 public:
  enum class Sync { kToDisk, kCache };
  explicit FileWriter(const std::u16string& path, Sync sync = Sync::kToDisk);
  ~FileWriter();  // removes the temporary file unless committed
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool Write(std::string_view bytes);  // false once anything failed
  bool Commit();                       // flushes, closes and renames

  // Gives the write up and deletes the file that stood under `path` when this
  // writer began, unless another writer has put its own file there since
  // (that one stays, untouched): for a file whose old content must not stay
  // when it cannot be rewritten. A file being written in place is emptied
  // when it cannot be deleted. True when the old content no longer stands
  // under `path`; false when it could not be deleted, or the writer never
  // learnt what stood there (it could not start).
  bool DeleteOldFile();

 private:
  // What stands under a name: the file's volume, number, size and time of
  // the last write (another writer's file differs in one of them).
  struct Identity {
    enum class State { kUnknown, kMissing, kPresent } state = State::kUnknown;
    uint64_t volume = 0, index = 0, size = 0, time = 0;
    bool operator==(const Identity&) const = default;
  };

  static Identity IdentityOf(const std::u16string& path);
  static Identity IdentityOf(intptr_t handle);  // Windows: of an open file
  void Open();
  void Discard();
  std::u16string path_;
  std::u16string temp_;     // empty when writing in place
  std::string tempNative_;  // POSIX: temp_ as the system takes it, for Discard
  Sync sync_;
  intptr_t handle_ = -1;
  bool ok_ = false;
  bool inPlace_ = false;
  uint64_t written_ = 0;
  Identity old_;
};

// Whole-file I/O. ReadFile fails like ReadTextFileLines on a file that
// changes while it is read. WriteFile creates or replaces the file through a
// FileWriter.
bool ReadFile(const std::u16string& path, std::string& bytes);
bool WriteFile(const std::u16string& path, std::string_view bytes);

bool FileExists(const std::u16string& path);  // a regular file, links followed
bool RemoveFile(const std::u16string& path);
bool IsDirectory(const std::u16string& path);

// Zero-filled memory straight from the system, for large arrays: no second
// zeroing pass. Small pages only, on Linux too.
// nullptr when the system refuses.
void* AllocatePages(size_t bytes);
void FreePages(void* p, size_t bytes);
// Makes pages of such memory ready for writing in one call, where the system
// can (Linux): cheaper than a fault for each page. Nothing else changes.
void PreparePages(void* p, size_t bytes);

// The processors this process may run on: its affinity (sched_getaffinity,
// GetProcessAffinityMask), not the machine's count; at least 1. Asked once
// per operation that may start a worker thread.
int UsableProcessors();

// Full path of the running program file.
std::u16string ProgramPath();
// Directory separator of this platform.
char16_t PathSeparator();
// Whether c ends a folder part of a path: the separator; on Windows also
// '/' and the drive's ':'.
bool IsPathDelimiter(char16_t c);

// Telling the user. A modal message box with an OK button, `title` and
// `text`, returning when it is closed: MessageBoxW on Windows. False when no
// window can be shown (no desktop; always on POSIX, which has no toolkit
// here).
bool ShowMessageBox(std::u16string_view title, std::u16string_view text);
// Writes the bytes to the standard error stream as they are; false when the
// process has none or it refuses them.
bool WriteStandardError(std::string_view bytes);

// Path conversions for the native APIs.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);  // lenient: invalid bytes become U+FFFD

// Test hooks for fault injection; the program never sets them.
namespace hooks {
// Reads through the platform layer fail, as a disk error would, once `bytes`
// more bytes have been read (from any file); a negative count turns it off.
void FailReadsAfter(int64_t bytes);
// Calls `action` once, on the reading thread, as soon as reads through the
// platform layer have read `bytes` more bytes (from any file); an empty
// action turns it off. For a file that changes while it is read.
void OnReadAfter(int64_t bytes, std::function<void()> action);
// The name that the next FileWriter tries first for its temporary file, in
// the target's folder.
void SetNextTempName(std::u16string name);
// Moments of a FileWriter's DeleteOldFile where the old file is set aside
// before it goes (POSIX; Windows sets nothing aside): its new name made, and
// the file moved onto it.
enum class WriterStep { kAsideNamed, kSetAside };
// Calls `action` once, on the writer's thread, when a writer reaches `step`;
// an empty action turns it off. For a kill or another save at that moment.
void OnWriterStep(WriterStep step, std::function<void()> action);
// While on, the renames of FileWriters fail as the system's would (a full
// folder, a file system that refuses them); deleting still works.
void FailRenames(bool on);
// Asked before each request to the page allocator (AllocatePages); false
// refuses the request. Returns the previous probe.
using PageProbe = bool (*)(size_t bytes);
PageProbe SetPageProbe(PageProbe probe);
// Bytes of the page allocator held now, and the most held since ResetPagePeak.
size_t PageBytesInUse();
size_t PageBytesPeak();
void ResetPagePeak();
// Text files are read in chunks of `bytes` (even, at least 8; 0: the
// reader's own choice), so that small files cross chunk edges. Returns the
// previous setting.
size_t SetTextChunk(size_t bytes);
// UsableProcessors answers `n` from now on (0: the system's answer again).
// Returns the previous setting.
int SetUsableProcessors(int n);
}  // namespace hooks

// Escape key state. The default probe is GetAsyncKeyState on Windows and
// "not pressed" on POSIX; a UI backend (X11) or a test installs its own.
using KeyProbe = bool (*)();
bool EscapeKeyDown();
KeyProbe SetEscapeKeyProbe(KeyProbe probe);  // returns the previous probe

}  // namespace platform
