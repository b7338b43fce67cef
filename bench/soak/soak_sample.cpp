/*
 * Reads the calling process's resources from /proc and carries a SoakSample across one line of
 * text. EncodeSample writes twelve fields after the word "sample", and DecodeSample reads them
 * back with the matching format, succeeding only when all twelve convert. ReadOwnResources takes
 * memory figures from /proc/self/status, descriptors from /proc/self/fd, and threads from each
 * task's comm name. Smaller merges several readings into one.
 */
#include "soak/soak_sample.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace halvane::bench {
namespace {

constexpr const char* kPooledThreadName = "Thread (pooled)";
// The field order must match EncodeSample's format and its argument order.
constexpr const char* kSampleFormat = "sample %lf %ld %ld %ld %ld %ld %ld %ld %lf %lf %lf %lf";

long CountDirectoryEntries(const char* path) {
  DIR* dir = opendir(path);
  if (dir == nullptr)
    return -1;
  long count = 0;
  // Skipping names that start with '.' drops "." and ".."; the fd and task entries are numeric.
  while (const dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.')
      ++count;
  closedir(dir);
  return count;
}

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Counts this process's threads into `own`, Qt's pooled workers apart.
void CountThreads(OwnResources& own) {
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr)
    return;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.')
      continue;
    const std::string name = FirstLine(std::string("/proc/self/task/") + entry->d_name + "/comm");
    // Requires an exact match of the whole comm line; a thread with any other name counts as an
    // ordinary thread.
    if (name == kPooledThreadName) {
      ++own.pooled;
      continue;
    }
    ++own.threads;
  }
  closedir(dir);
}

}  // namespace

std::string EncodeSample(const SoakSample& s) {
  char line[256];
  std::snprintf(line, sizeof line, "sample %.3f %ld %ld %ld %ld %ld %ld %ld %.3f %.3f %.3f %.3f",
                s.seconds, s.rssKb, s.peakKb, s.descriptors, s.threads, s.pooled, s.refreshes,
                s.rows, s.holdMs, s.holdMachineMs, s.ownHoldMs, s.ownHoldCpuMs);
  return line;
}

bool DecodeSample(const std::string& line, SoakSample& s) {
  // sscanf returns the number of fields converted, so a short or garbled line fails.
  return std::sscanf(line.c_str(), kSampleFormat, &s.seconds, &s.rssKb, &s.peakKb, &s.descriptors,
                     &s.threads, &s.pooled, &s.refreshes, &s.rows, &s.holdMs, &s.holdMachineMs,
                     &s.ownHoldMs, &s.ownHoldCpuMs) == 12;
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
    // Skips the rest of each line, such as " kB" after "VmRSS:   1234", up to 4096 characters.
    in.ignore(1 << 12, '\n');
  }
  // The directory's own descriptor, open while it is read, is not counted.
  own.descriptors = CountDirectoryEntries("/proc/self/fd") - 1;
  CountThreads(own);
  return own;
}

OwnResources Smaller(const OwnResources& a, const OwnResources& b) {
  // For example, readings with resident 100 and 120 and peaks 150 and 160 merge to resident 100
  // and peak 160.
  return {std::min(a.rssKb, b.rssKb), std::max(a.peakKb, b.peakKb),
          std::min(a.descriptors, b.descriptors), std::min(a.threads, b.threads),
          std::min(a.pooled, b.pooled)};
}

}  // namespace halvane::bench
