#pragma once
// What the kernel says about a process: its resident memory and CPU time.

#include <cstdint>

namespace load {

// VmRSS of /proc/PID/status in KB; −1 when unreadable.
int64_t ResidentKb(int64_t pid);
// User plus system CPU time of /proc/PID/stat in seconds; −1 when unreadable.
double CpuSeconds(int64_t pid);
// This process's own CPU time.
double OwnCpuSeconds();
// Time the process's threads were ready to run but waited for a processor
// (/proc/PID/schedstat), in seconds; −1 when unreadable. On a shared machine
// it says how much of a latency was somebody else's load.
double RunQueueWaitSeconds(int64_t pid);

} // namespace load
