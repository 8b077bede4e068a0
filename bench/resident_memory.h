#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>

// The resident memory of a process (this one by default) in kilobytes, from /proc; -1 when it
// cannot be read.
inline long residentKilobytes(const std::string& process = "self") {
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}
