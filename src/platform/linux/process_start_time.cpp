#include "platform/linux/process_start_time.h"

#include "platform/linux/root_files.h"
#include "snapshot/whole_number.h"

namespace halvane {
namespace {

// Fields after the command name: state is field 3, the start time field 22.
constexpr int kFieldsBeforeStartTime = 22 - 3;

}  // namespace

std::optional<std::uint64_t> StartTimeFromStat(std::string_view statText) {
  // The command name may hold spaces and parentheses: the fields begin after the last ')'.
  const std::size_t close = statText.rfind(')');
  if (close == std::string_view::npos)
    return std::nullopt;
  std::string_view rest = statText.substr(close + 1);
  for (int field = 0; field < kFieldsBeforeStartTime; ++field) {
    const std::size_t start = rest.find_first_not_of(' ');
    const std::size_t end = start == std::string_view::npos ? start : rest.find(' ', start);
    if (end == std::string_view::npos)
      return std::nullopt;
    rest.remove_prefix(end);
  }
  const std::size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos)
    return std::nullopt;
  rest.remove_prefix(start);
  return WholeNumber<std::uint64_t>(rest.substr(0, rest.find_first_of(" \n")));
}

std::optional<std::uint64_t> ReadProcessStartTime(const std::filesystem::path& root,
                                                  std::uint32_t pid) {
  if (pid == 0)
    return std::nullopt;
  return StartTimeFromStat(
      ReadFileBytes(UnderRoot(root, "/proc/" + std::to_string(pid) + "/stat"), 4096));
}

}  // namespace halvane
