// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fstream>
#include <unistd.h>

// Resident set size of this process, in bytes.
inline long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}
