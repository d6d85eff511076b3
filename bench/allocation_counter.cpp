/*
 * Counts every call of the replaced operator new in one atomic, whose growth since an earlier
 * reading is reported per iteration.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> Allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null without having failed, so a request for 0 bytes asks for 1.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

long AllocationCount() { return Allocations.load(); }

void ReportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/event"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
