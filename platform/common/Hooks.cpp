// Test hooks (failing reads, an action after some bytes read, a fixed
// temporary name, an action at a step of a writer, failing renames, a probe
// of the page allocator), the page allocator's accounting and temporary file
// names.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/Platform.h"
#include "platform/common/Internal.h"

namespace platform {

namespace {

std::atomic<int64_t> readBudget{-1};  // bytes still to be read; -1 for no limit
std::atomic<hooks::PageProbe> pageProbe{nullptr};

std::mutex actionMutex;
std::function<void()> readAction;  // guarded by actionMutex
int64_t actionAfter = 0;           // bytes still to be read before it; guarded
std::atomic<bool> actionSet{false};
std::atomic<size_t> pagesInUse{0};
std::atomic<size_t> pagesPeak{0};

std::mutex stepMutex;
std::function<void()> stepActions[2];  // by WriterStep; guarded by stepMutex
std::atomic<bool> stepSet{false};
std::atomic<bool> renamesFail{false};

std::mutex nameMutex;
std::u16string nextTempName;  // guarded by nameMutex
std::atomic<uint64_t> nameCounter{0};

uint64_t Mix(uint64_t x) {  // splitmix64's finaliser
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

namespace hooks {

void FailReadsAfter(int64_t bytes) {
  readBudget = bytes < 0 ? -1 : bytes;
}

void OnReadAfter(int64_t bytes, std::function<void()> action) {
  const std::lock_guard<std::mutex> lock(actionMutex);
  actionAfter = bytes;
  readAction = std::move(action);
  actionSet = static_cast<bool>(readAction);
}

void SetNextTempName(std::u16string name) {
  const std::lock_guard<std::mutex> lock(nameMutex);
  nextTempName = std::move(name);
}

void OnWriterStep(WriterStep step, std::function<void()> action) {
  const std::lock_guard<std::mutex> lock(stepMutex);
  stepActions[static_cast<int>(step)] = std::move(action);
  stepSet = stepActions[0] || stepActions[1];
}

void FailRenames(bool on) {
  renamesFail = on;
}

PageProbe SetPageProbe(PageProbe probe) {
  return pageProbe.exchange(probe);
}

size_t PageBytesInUse() {
  return pagesInUse;
}
size_t PageBytesPeak() {
  return pagesPeak;
}
void ResetPagePeak() {
  pagesPeak = pagesInUse.load();
}

}  // namespace hooks

namespace detail {

int64_t AllowedRead(size_t n) {
  const int64_t budget = readBudget;
  if (budget < 0) return static_cast<int64_t>(n);
  if (budget == 0) return -1;
  return static_cast<int64_t>(std::min<uint64_t>(n, static_cast<uint64_t>(budget)));
}

void ReadDone(int64_t got) {
  if (got <= 0) return;
  if (actionSet) {
    std::function<void()> due;
    {
      const std::lock_guard<std::mutex> lock(actionMutex);
      actionAfter -= got;
      if (readAction && actionAfter <= 0) {
        due = std::move(readAction);
        readAction = nullptr;
        actionSet = false;
      }
    }
    if (due) due();  // outside the lock: the action may read files itself
  }
  int64_t budget = readBudget;
  while (budget >= 0 &&
         !readBudget.compare_exchange_weak(budget, std::max<int64_t>(0, budget - got))) {
  }
}

void StepReached(hooks::WriterStep step) {
  if (!stepSet) return;
  std::function<void()> due;
  {
    const std::lock_guard<std::mutex> lock(stepMutex);
    due = std::move(stepActions[static_cast<int>(step)]);
    stepActions[static_cast<int>(step)] = nullptr;
    stepSet = stepActions[0] || stepActions[1];
  }
  if (due) due();  // outside the lock: the action may save files itself
}

bool RenamesFail() {
  return renamesFail;
}

bool PagesAllowed(size_t bytes) {
  const hooks::PageProbe probe = pageProbe;
  return probe == nullptr || probe(bytes);
}

void PagesTaken(size_t bytes) {
  const size_t now = pagesInUse += bytes;
  size_t peak = pagesPeak;
  while (now > peak && !pagesPeak.compare_exchange_weak(peak, now)) {
  }
}

void PagesReturned(size_t bytes) {
  pagesInUse -= bytes;
}

std::u16string TempFileName(uint64_t salt) {
  {
    const std::lock_guard<std::mutex> lock(nameMutex);
    if (!nextTempName.empty()) return std::exchange(nextTempName, std::u16string());
  }
  // Unique within the process by the counter; between processes the salt,
  // the clock and the thread make a collision unlikely, and the caller
  // creates the file exclusively and tries another name if one happens.
  const uint64_t now =
      static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  const uint64_t thread = std::hash<std::thread::id>()(std::this_thread::get_id());
  uint64_t bits = Mix(Mix(salt ^ now) ^ thread ^ Mix(++nameCounter));
  static constexpr char16_t kDigits[] = u"0123456789abcdefghijklmnopqrstuv";
  std::u16string name = u"~k418_";
  while (name.size() < 12) {
    name.push_back(kDigits[bits & 31]);
    bits >>= 5;
  }
  return name;
}

}  // namespace detail

}  // namespace platform
