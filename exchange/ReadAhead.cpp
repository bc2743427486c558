// Reading on two threads: batches of scanned lines handed from the reading
// thread to a worker that applies them, through a ring of three batches
// whose storage is reused. The reading thread also decodes the lines that
// hold text beyond ASCII, so that the two threads share the work.
#include "exchange/ReadAhead.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "exchange/LineReader.h"
#include "exchange/Tokenizer.h"
#include "exchange/Worker.h"
#include "platform/FastPaths.h"
#include "platform/Platform.h"

namespace JwwGaibu {

namespace {

std::atomic<size_t> batchLines{4096};
std::atomic<size_t> appliedTotal{0};
// A batch also ends once its text holds this many bytes.
constexpr size_t kBatchBytes = size_t{1} << 18;

// Lines read ahead, in order: for each line its length in `bytes` (with
// kUnits, in `units`), or kNumbers for a line of four plain numbers whose
// values are in `values`. A file's lines are all bytes, or all units.
struct Batch {
  static constexpr size_t kNumbers = std::numeric_limits<size_t>::max();
  static constexpr size_t kUnits = kNumbers / 2 + 1;
  std::vector<size_t> lines;
  std::string bytes;
  std::u16string units;
  // Four values at a time, stored without a call to the library's memmove.
  std::unique_ptr<double[]> values;
  size_t valueCount = 0, valueRoom = 0;

  void Clear() {
    lines.clear();
    valueCount = 0;
    bytes.clear();
    units.clear();
  }
  bool Full(size_t most) const {
    return lines.size() >= most || bytes.size() + 2 * units.size() >= kBatchBytes;
  }
  bool Empty() const { return lines.empty(); }

  // A batch that threw here is never applied: the read has failed.
  // `scan`: lines of four plain numbers are scanned here. `decode`: a byte
  // line with bytes from 0x80 up is decoded here, as the file's decoding
  // gives it (kUtf8 or kCodePage), so that this thread, not the worker,
  // decodes the texts.
  enum Decode { kNone, kCodePage, kUtf8 };
  template <class Unit>
  void Add(std::basic_string_view<Unit> line, bool scan, Decode decode) {
    if (double v[4]; scan && ScanFourDecimals(line, v)) {
      if (valueCount == valueRoom) GrowValues();
      std::memcpy(values.get() + valueCount, v, sizeof v);
      valueCount += 4;
      lines.push_back(kNumbers);
    } else if constexpr (sizeof(Unit) == 1) {
      if (decode != kNone && platform::HasHighByte(line)) {
        const size_t before = units.size();
        if (decode == kUtf8) {
          platform::AppendFromUtf8(units, line);  // the file's reader checked it
        } else {
          platform::AppendFromCodePage(units, line);
        }
        lines.push_back(kUnits | (units.size() - before));
        return;
      }
      bytes.append(line);
      lines.push_back(line.size());
    } else {
      units.append(line);
      lines.push_back(kUnits | line.size());
    }
  }

  void GrowValues() {
    const size_t room = std::max<size_t>(1024, 2 * valueRoom);
    std::unique_ptr<double[]> more(new double[room]);
    if (valueCount > 0) std::memcpy(more.get(), values.get(), valueCount * sizeof(double));
    values = std::move(more);
    valueRoom = room;
  }

  void ApplyTo(LineReader& reader) const {
    const double* v = values.get();
    const char* b = bytes.data();
    const char16_t* u = units.data();
    for (const size_t n : lines) {
      if (n == kNumbers) {
        reader.AddLineOrDimLine(v[0], v[1], v[2], v[3]);
        v += 4;
      } else if (n < kUnits) {
        reader.ReadSplitBytes(std::string_view(b, n));
        b += n;
      } else {
        reader.ReadSplit(std::u16string_view(u, n - kUnits));
        u += n - kUnits;
      }
    }
  }
};

// Thrown into the file reader when the worker has stopped on an error.
struct Stopped {};

class Pipeline {
 public:
  // What this thread needs of the reader is copied here once: the worker
  // writes the reader's fields for every line.
  explicit Pipeline(LineReader& reader)
      : reader_(reader), most_(batchLines), scan_(reader.ScansFourNumbers()) {}
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  ~Pipeline() { worker_.Stop(); }

  // Byte lines decode as UTF-8 or in the code page.
  void StartBytes(bool utf8) { decode_ = utf8 ? Batch::kUtf8 : Batch::kCodePage; }

  template <class Unit>
  void OnLine(std::basic_string_view<Unit> line) {
    Batch& b = Filling();
    b.Add(line, scan_, decode_);
    if (b.Full(most_)) HandOver();
  }

  // After the last line: the lines not yet applied are applied, and an
  // error of the worker is thrown.
  void Finish() {
    if (!worker_.Started()) {
      Filling().ApplyTo(reader_);  // a single batch: no worker
      return;
    }
    {
      std::lock_guard lock(worker_.mutex);
      if (!Filling().Empty()) ++filled_;
      done_ = true;
    }
    worker_.changed.notify_all();
    worker_.Join();
    if (error_) std::rethrow_exception(error_);
  }

  // The reading failed: the worker stops at once; its own error, if any, is
  // thrown.
  void Abandon() {
    worker_.Stop();
    if (error_) std::rethrow_exception(error_);
  }

 private:
  static constexpr size_t kRing = 3;

  Batch& Filling() { return ring_[filled_ % kRing]; }

  // The batch being filled goes to the worker (started with the first one);
  // this thread waits for a free batch.
  void HandOver() {
    if (!worker_.Started() && !worker_.Start([this] { Apply(); })) {
      Filling().ApplyTo(reader_);  // no thread to be had: apply here
      Filling().Clear();
      return;
    }
    std::unique_lock lock(worker_.mutex);
    ++filled_;
    worker_.changed.notify_all();
    worker_.changed.wait(lock, [this] { return filled_ - applied_ < kRing || worker_.stop; });
    if (worker_.stop) throw Stopped{};
    lock.unlock();
    Filling().Clear();
  }

  void Apply() {
    for (;;) {
      std::unique_lock lock(worker_.mutex);
      worker_.changed.wait(lock, [this] { return applied_ < filled_ || done_ || worker_.stop; });
      if (worker_.stop || applied_ == filled_) return;  // stopped, or done and all applied
      const Batch& b = ring_[applied_ % kRing];
      lock.unlock();
      try {
        b.ApplyTo(reader_);
      } catch (...) {
        lock.lock();
        error_ = std::current_exception();
        worker_.stop = true;
        worker_.changed.notify_all();
        return;
      }
      lock.lock();
      ++applied_;
      ++appliedTotal;
      worker_.changed.notify_all();
    }
  }

  LineReader& reader_;
  const size_t most_;
  const bool scan_;  // lines of four plain numbers are scanned here
  Batch::Decode decode_ = Batch::kNone;
  std::array<Batch, kRing> ring_;
  size_t filled_ = 0;   // batches handed to the worker
  size_t applied_ = 0;  // batches the worker has applied
  bool done_ = false;
  std::exception_ptr error_;
  Worker worker_;  // last: stopped before the batches go
};

}  // namespace

namespace {

// Reads the file's lines into `bytes` (with kByteLines) and `units`, or all
// of them decoded into `units`, as the file is encoded and the fast paths
// say; `start(utf8)` comes before the first byte line.
template <class Start, class OnBytes, class OnUnits>
platform::TextRead ReadFile(const std::u16string& path, platform::TextEncoding& encoding,
                            Start&& start, OnBytes&& bytes, OnUnits&& units) {
  if (!platform::FastPathOn(platform::kByteLines)) {
    return platform::ReadTextFileLines(path, encoding, units);
  }
  bool started = false;
  return platform::ReadTextFileByteLines(
      path, encoding,
      [&](std::string_view line) {
        if (!started) {  // the encoding is known by the first line
          start(encoding == platform::TextEncoding::Utf8);
          started = true;
        }
        bytes(line);
      },
      units);
}

}  // namespace

platform::TextRead ReadLinesAhead(const std::u16string& path, platform::TextEncoding& encoding,
                                  LineReader& reader) {
  // On one processor a worker only takes turns with this thread.
  if (!platform::FastPathOn(platform::kReadWorker) || platform::UsableProcessors() < 2) {
    return ReadFile(
        path, encoding, [&reader](bool utf8) { reader.StartBytes(utf8); },
        [&reader](std::string_view line) { reader.ReadBytes(line); },
        [&reader](std::u16string_view line) { reader.Read(line); });
  }
  Pipeline pipeline(reader);
  platform::TextRead read = platform::TextRead::kFailed;
  try {
    read = ReadFile(
        path, encoding,
        [&](bool utf8) {
          reader.StartBytes(utf8);  // before the worker starts
          pipeline.StartBytes(utf8);
        },
        [&pipeline](std::string_view line) { pipeline.OnLine(line); },
        [&pipeline](std::u16string_view line) { pipeline.OnLine(line); });
  } catch (const Stopped&) {
    read = platform::TextRead::kFailed;
  }
  if (read != platform::TextRead::kRead) {
    pipeline.Abandon();
    return read;
  }
  pipeline.Finish();
  return read;
}

namespace detail {
size_t SetReadAheadBatchLines(size_t lines) {
  return batchLines.exchange(lines < 1 ? 1 : lines);
}
size_t ReadAheadBatchesApplied() {
  return appliedTotal;
}
}  // namespace detail

}  // namespace JwwGaibu
