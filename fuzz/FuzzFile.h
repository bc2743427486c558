// Fuzz inputs reach the reader as files: one scratch file per process; and
// the workers' thresholds that the targets lower.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exchange/ReadAhead.h"
#include "exchange/Writer.h"
#include "platform/Platform.h"

namespace fuzz {

inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string d = std::string(base && *base ? base : "/tmp") + "/k418-fuzz-" +
                    std::to_string(static_cast<long>(getpid()));
    mkdir(d.c_str(), 0700);
    return d;
  }();
  return dir;
}

inline std::string ScratchName(const char* name) {
  return ScratchDir() + "/" + name;
}

inline std::u16string ScratchPath(const char* name) {
  return platform::FromUtf8(ScratchName(name));
}

// Plain stdio: the library's own writer syncs to disk, which would dominate.
inline bool PutFile(const std::string& name, const std::string& bytes) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The first byte picks a byte-order mark: 0 none, 1 UTF-8, 2 UTF-16 LE, 3 UTF-16 BE.
inline std::string WithMark(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  static const char* const kMarks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  std::string bytes = kMarks[data[0] & 3];
  bytes.append(reinterpret_cast<const char*>(data) + 1, size - 1);
  return bytes;
}

// The read's batches and the writer's pieces a few lines long, so that small
// inputs go through the read's worker and cross pieces.
inline void LowerThresholds(size_t batchLines, size_t pieceLines) {
  platform::hooks::SetUsableProcessors(2);  // the worker takes part on any machine
  JwwGaibu::detail::SetReadAheadBatchLines(batchLines);
  JwwGaibu::detail::SetWritePieceLines(pieceLines);
}

}  // namespace fuzz
