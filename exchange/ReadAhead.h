// Private: reading a file's lines into a LineReader on two threads. This
// thread reads and decodes the file and scans each line of four plain
// numbers; a worker applies the lines, in their order, to the model. A file
// of one batch of lines or less is read on this thread alone.
#pragma once

#include <cstddef>
#include <string>

#include "exchange/LineReader.h"
#include "platform/Platform.h"

namespace JwwGaibu {

// What ReadTextFileLines with reader.Read for each line does, with the same
// result: unless kRead, the lines before the end may have been applied
// (kUndecodable: they are not the file's, which has none). An exception
// thrown while applying a line (an allocation refused) stops the reading and
// is thrown here, once the worker has stopped.
platform::TextRead ReadLinesAhead(const std::u16string& path, platform::TextEncoding& encoding,
                                  LineReader& reader);

namespace detail {
// Lines in a batch (default 4096); tests lower it to read small files on two
// threads. Returns the previous value.
size_t SetReadAheadBatchLines(size_t lines);
// Batches a worker has applied in every read so far.
size_t ReadAheadBatchesApplied();
}  // namespace detail

}  // namespace JwwGaibu
