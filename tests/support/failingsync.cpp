#include "support/failingsync.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>

namespace {

// The type of descriptors whose fsync fails; 0: none.
std::atomic<mode_t> g_failSyncOf{0};
// How many more of their syncs fail; negative: every one.
std::atomic<int> g_failSyncTimes{-1};
// How many of their syncs succeed before those.
std::atomic<int> g_failSyncAfter{0};

// One more sync of that type fails.
bool takeFailure() {
  int pass = g_failSyncAfter;
  while (pass > 0) {
    if (g_failSyncAfter.compare_exchange_weak(pass, pass - 1)) return false;
  }
  int left = g_failSyncTimes;
  while (left > 0 && !g_failSyncTimes.compare_exchange_weak(left, left - 1)) {
  }
  return left != 0;
}

// The step BeforeSync runs, and the type of descriptor whose sync runs it.
std::mutex g_hookLock;
std::function<void()> g_hook;
mode_t g_hookOf = 0;

// The hook for a sync of type, taken (it runs once); empty when none.
std::function<void()> takeHook(mode_t type) {
  std::lock_guard<std::mutex> lock(g_hookLock);
  std::function<void()> fn;
  if (g_hook && g_hookOf == type) fn.swap(g_hook);
  return fn;
}

}  // namespace

namespace support {

BeforeSync::BeforeSync(mode_t type, std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(g_hookLock);
  g_hook = std::move(fn);
  g_hookOf = type;
}

BeforeSync::~BeforeSync() {
  std::lock_guard<std::mutex> lock(g_hookLock);
  g_hook = nullptr;
}

FailingSync::FailingSync(mode_t type, int times, int after)
    : previous_(g_failSyncOf.exchange(type)),
      previousTimes_(g_failSyncTimes.exchange(times)),
      previousAfter_(g_failSyncAfter.exchange(after)) {}

FailingSync::~FailingSync() {
  g_failSyncOf = previous_;
  g_failSyncTimes = previousTimes_;
  g_failSyncAfter = previousAfter_;
}

}  // namespace support

extern "C" int fsync(int fd) {
  using Fn = int (*)(int);
  static const Fn system = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
  struct stat st;
  if (fstat(fd, &st) == 0) {
    if (const std::function<void()> fn = takeHook(st.st_mode & S_IFMT)) fn();
  }
  const mode_t type = g_failSyncOf;
  if (type != 0 && fstat(fd, &st) == 0 && (st.st_mode & S_IFMT) == type && takeFailure()) {
    errno = EIO;
    return -1;
  }
  return system(fd);
}
