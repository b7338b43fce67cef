#include "soak/soak_sample.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace halvane::bench {
namespace {

constexpr const char* kSampleFormat = "sample %lf %ld %ld %ld %ld %ld %ld %lf %lf";

long CountDirectoryEntries(const char* path) {
  DIR* dir = opendir(path);
  if (dir == nullptr)
    return -1;
  long count = 0;
  while (const dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.')
      ++count;
  closedir(dir);
  return count;
}

}  // namespace

std::string EncodeSample(const SoakSample& s) {
  char line[256];
  std::snprintf(line, sizeof line, "sample %.3f %ld %ld %ld %ld %ld %ld %.3f %.3f", s.seconds,
                s.rssKb, s.peakKb, s.descriptors, s.threads, s.refreshes, s.rows, s.holdMs,
                s.holdCpuMs);
  return line;
}

bool DecodeSample(const std::string& line, SoakSample& s) {
  return std::sscanf(line.c_str(), kSampleFormat, &s.seconds, &s.rssKb, &s.peakKb, &s.descriptors,
                     &s.threads, &s.refreshes, &s.rows, &s.holdMs, &s.holdCpuMs) == 9;
}

OwnResources ReadOwnResources() {
  OwnResources own;
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:")
      in >> own.rssKb;
    else if (key == "VmHWM:")
      in >> own.peakKb;
    else if (key == "Threads:")
      in >> own.threads;
    in.ignore(1 << 12, '\n');
  }
  // The directory's own descriptor, open while it is read, is not counted.
  own.descriptors = CountDirectoryEntries("/proc/self/fd") - 1;
  return own;
}

OwnResources Smaller(const OwnResources& a, const OwnResources& b) {
  return {std::min(a.rssKb, b.rssKb), std::max(a.peakKb, b.peakKb),
          std::min(a.descriptors, b.descriptors), std::min(a.threads, b.threads)};
}

}  // namespace halvane::bench
