#pragma once

#include <benchmark/benchmark.h>

// Heap allocations made by the whole program so far. The benchmarks replace
// the global operator new with one that counts, so that a path that must
// allocate nothing shows it in every run.
long AllocationCount();

// Reports the allocations made since `before`, per iteration, as the
// counter "allocs/event".
void ReportAllocations(benchmark::State& state, long before);
