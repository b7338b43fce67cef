#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// The settings section that keeps the user's choice of columns and their widths.
inline constexpr const char* kColumnsSection = "Columns";
inline constexpr const char* kShownColumnsKey = "Shown";
inline constexpr const char* kColumnWidthsKey = "Widths";

// Widths outside these bounds are not taken from the settings file.
inline constexpr int kNarrowestColumn = 8;
inline constexpr int kWidestColumn = 2000;

// The columns the user chose to show, as the settings keep them: the CSV names of the
// choosable columns, separated by commas ("User,CommandLine"). Reading skips names that are no
// choosable column and repeats; none is read from a value that is not such a list at all.
std::vector<int> ParseShownColumns(std::string_view value);
std::string ShownColumnsText(const std::vector<int>& columns);

// Column widths as "Name:width" pairs separated by commas, for columns with a CSV name.
// Reading skips pairs that do not parse, name no column or give a width out of bounds.
std::map<int, int> ParseColumnWidths(std::string_view value);
std::string ColumnWidthsText(const std::map<int, int>& widths);

}  // namespace halvane
