#pragma once

#include <cstdint>

// The heap of this test program: every allocation of the process (malloc and its relatives,
// so also operator new and Bullet's allocations) goes through it, and it can be told to let
// exactly one allocation of a stretch of work fail.
namespace FailingHeap {

// From now on allocations are counted, from 0; the one numbered failAt fails (returns null),
// every other succeeds. A negative failAt counts without failing.
void Arm(int64_t failAt);
// Stops counting; returns the number of allocations made since Arm.
int64_t Disarm();
// Whether the allocation chosen by the latest Arm was reached and failed.
bool Failed();

} // namespace FailingHeap
