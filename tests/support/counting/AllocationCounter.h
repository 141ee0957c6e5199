#pragma once
// Counts the heap allocations a piece of work makes, on any thread. The count comes from a
// replaced global operator new in AllocationCounter.cpp, which only the executables that check
// allocation-free frames compile in: a replacement is one per program, and every other test
// executable keeps the standard allocator.

namespace orbitone::test {

void startCountingAllocations();
// Stops counting and returns how many allocations happened since the start.
long stopCountingAllocations();

// Allocations made while `work` runs. The callable is built by the caller before counting
// starts, so only what it does counts.
template <class Work>
long allocationsDuring(Work&& work) {
  startCountingAllocations();
  work();
  return stopCountingAllocations();
}

}  // namespace orbitone::test
