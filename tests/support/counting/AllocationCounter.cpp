/*
 * Replaces the global allocation operators so that, between a start and a stop call, each
 * allocation from any thread raises one atomic counter. The forms of new funnel into one function
 * that counts and then calls the C allocator, and the forms of delete go straight to free. With
 * tracing on, that function also stores the call stack in a fixed array, which the stop call
 * groups and prints. The counters are global, so measured stretches must not overlap or nest.
 */
#include "support/counting/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// With ORBITONE_ALLOCATION_TRACE set, the stacks of the counted allocations are kept (in
// storage of their own, so keeping them allocates nothing) and printed, each once with its
// count, when counting stops: the way to find what a frame that should not allocate does.
constexpr int kTraceDepth = 28;
constexpr int kMaxTraces = 4096;
struct Trace {
  void* frames[kTraceDepth];
  int depth;
};
Trace traces[kMaxTraces];
std::atomic<int> traceCount{0};
bool tracing = false;
// Set while this thread takes a backtrace, so an allocation made by the unwinder does not come
// back in and recurse.
thread_local bool insideTrace = false;

void keepTrace() {
  if (insideTrace) return;
  // The atomic increment gives each thread a slot of its own. The count goes on rising past the
  // array's end, where stacks are dropped, so the printer has to clamp it.
  const int slot = traceCount.fetch_add(1);
  if (slot >= kMaxTraces) return;
  insideTrace = true;
  traces[slot].depth = backtrace(traces[slot].frames, kTraceDepth);
  insideTrace = false;
}

void printTraces() {
  const int n = std::min(traceCount.load(), kMaxTraces);
  // Static storage keeps this off the heap and the stack; it outlives the call, so it is cleared
  // for the next report.
  static bool printed[kMaxTraces];
  std::memset(printed, 0, sizeof printed);
  for (int i = 0; i < n; ++i) {
    if (printed[i]) continue;
    int same = 0;
    // Starting at i counts the stack itself: if slots 0, 2 and 5 hold the same frames, slot 0
    // prints 3 and the other two are skipped later.
    for (int j = i; j < n; ++j) {
      if (printed[j] || traces[j].depth != traces[i].depth ||
          std::memcmp(traces[j].frames, traces[i].frames,
                      sizeof(void*) * static_cast<std::size_t>(traces[i].depth)) != 0)
        continue;
      printed[j] = true;
      ++same;
    }
    std::fprintf(stderr, "=== %d allocations from:\n", same);
    std::fflush(stderr);
    backtrace_symbols_fd(traces[i].frames, traces[i].depth, STDERR_FILENO);
  }
}

// Every form is replaced so each allocation and its release meet the same allocator.
void* counted(std::size_t size, std::size_t alignment = 0) {
  if (counting.load(std::memory_order_relaxed)) {
    allocations.fetch_add(1);
    if (tracing) keepTrace();
  }
  // malloc(0) may return null, which the throwing forms would take for exhausted memory.
  if (size == 0) size = 1;
  // aligned_alloc is given a multiple of the alignment: 100 bytes at alignment 64 become 163 / 64
  // * 64 = 128.
  if (alignment > alignof(std::max_align_t))
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  return std::malloc(size);
}
void* countedOrThrow(std::size_t size, std::size_t alignment = 0) {
  if (void* p = counted(size, alignment)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace orbitone::test {

void startCountingAllocations() {
  tracing = std::getenv("ORBITONE_ALLOCATION_TRACE") != nullptr;
  if (tracing) {
    void* warm[2];
    backtrace(warm, 2);  // the unwinder loads on its first use, which allocates
  }
  traceCount = 0;
  allocations = 0;
  // Switched on last, so the warm-up above is not counted and the resets cannot wipe out a counted
  // allocation.
  counting = true;
}

long stopCountingAllocations() {
  // Switched off before printing, so whatever the report allocates stays out of the result.
  counting = false;
  if (tracing) printTraces();
  return allocations.load();
}

}  // namespace orbitone::test

void* operator new(std::size_t n) {
  return countedOrThrow(n);
}
void* operator new[](std::size_t n) {
  return countedOrThrow(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return counted(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return counted(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return countedOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return countedOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return counted(n, static_cast<std::size_t>(a));
}
// free() accepts memory from both malloc and aligned_alloc, so the delete forms can ignore size
// and alignment.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
