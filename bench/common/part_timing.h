#pragma once
#include <functional>
#include <string>
#include <vector>

namespace halvane::bench {

// The load average of the last 1, 5 and 15 minutes, as /proc/loadavg gives them.
std::string LoadAverage();

// The seconds `work` took on the monotonic clock.
double SecondsOf(const std::function<void()>& work);

// The header and one line of a table of parts: median, min and max of the runs, then a note.
void PrintPartHeader(std::size_t labelWidth);
void PrintPartRow(const std::string& label, const std::vector<double>& runs,
                  const std::string& note, std::size_t labelWidth);

}  // namespace halvane::bench
