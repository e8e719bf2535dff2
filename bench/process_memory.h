#pragma once

#include <fstream>
#include <unistd.h>

namespace bench {

// The resident memory of this process, in kilobytes.
inline long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace bench
