#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// The settings section that keeps the user's choice of columns and their widths.
inline constexpr const char* kColumnsSection = "Columns";
inline constexpr const char* kShownColumnsKey = "Shown";    // chosen among those hidden at start
inline constexpr const char* kHiddenColumnsKey = "Hidden";  // chosen among those shown at start
inline constexpr const char* kColumnWidthsKey = "Widths";

// Widths outside these bounds are not taken from the settings file.
inline constexpr int kNarrowestColumn = 8;
inline constexpr int kWidestColumn = 2000;

// Columns the user chose to show or to hide, as the settings keep them under kShownColumnsKey
// and kHiddenColumnsKey: the CSV names of choosable columns, separated by commas
// ("User,CommandLine"). Reading skips names that are no choosable column and repeats; none is
// read from a value that is not such a list at all. A file without the Hidden key (written
// before the traffic columns could be hidden) hides nothing.
std::vector<int> ParseColumnNames(std::string_view value);
std::string ColumnNamesText(const std::vector<int>& columns);

// Column widths as "Name:width" pairs separated by commas, for columns with a CSV name.
// Reading skips pairs that do not parse, name no column or give a width out of bounds.
std::map<int, int> ParseColumnWidths(std::string_view value);
std::string ColumnWidthsText(const std::map<int, int>& widths);

}  // namespace halvane
