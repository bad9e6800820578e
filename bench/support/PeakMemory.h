#pragma once
// The process's peak resident memory, for benchmarks that report it.
#include <sys/resource.h>

#include <fstream>
#include <string>

namespace benchsupport {

// Peak resident set of the process so far, in MiB.
inline double PeakRssMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kib = 0;
      status >> kib;
      return kib / 1024.0;
    }
    std::getline(status, key);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace benchsupport
