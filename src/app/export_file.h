#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "connlist/connection_row.h"

namespace halvane {

// "导出…": the rows shown, as the console companion writes them with --csv or --json.
enum class ExportFormat { Csv, Json };

struct ExportTarget {
  std::string path;
  ExportFormat format = ExportFormat::Csv;
  // A CSV file starts with the UTF-8 byte order mark, which spreadsheets on Windows need to read
  // it as UTF-8: the front end decides, as halvane-cli's --bom does.
  bool byteOrderMark = false;
};

// The name filters of the save dialog, one per format, and the extension each adds.
struct ExportChoice {
  ExportFormat format;
  const char* description;
  const char* extension;  // with its dot
};
inline constexpr ExportChoice kExportChoices[] = {
    {ExportFormat::Csv, "CSV 文件", ".csv"},
    {ExportFormat::Json, "JSON Lines 文件", ".json"},
};
inline constexpr const char* kExportCaption = "导出…";
inline constexpr const char* kExportDialogTitle = "导出连接列表";
inline constexpr const char* kExportDefaultName = "halvane-connections";
// The message when the file cannot be written; the path follows it.
inline constexpr const char* kMsgCannotExport = "无法写入文件：";
// The message after a written file: the count of rows and the file.
inline constexpr const char* kMsgExported = "已导出 %1 行到 %2";

// The file's bytes: a header and a line per row for CSV, after the byte order mark when asked,
// an object per line for JSON.
std::string ExportBytes(const std::vector<const ConnectionRow*>& rows, ExportFormat format,
                        bool byteOrderMark = false);

}  // namespace halvane
