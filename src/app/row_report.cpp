/*
 * Assembles the clipboard report line by line, between two separator lines. Each field is a
 * translated caption followed by its value passed through VisibleText, and each line ends in CR
 * LF.
 */
#include "app/row_report.h"

#include "connlist/tcp_state_text.h"
#include "text/ui_text.h"
#include "view/visible_text.h"

namespace halvane {

const char* const kReportSeparator = "―――――――――――――――――――――――";

namespace {

constexpr const char* kLineEnd = "\r\n";

void AddLine(std::string& report, const std::string& text) {
  report += text;
  report += kLineEnd;
}

void AddField(std::string& report, const char* caption, std::string_view value) {
  AddLine(report, caption + VisibleText(value));
}

}  // namespace

std::string RowReport(const ConnectionRow& rec, const std::string& homeAddress) {
  std::string report;
  AddLine(report, kReportSeparator);
  // rec.Process is dereferenced without a check, so the row must carry a process.
  AddField(report, Tr("程序名称:"), rec.Process->ProcessName);
  AddField(report, Tr("程序说明:"), rec.Process->Description);
  AddField(report, Tr("路径:"), rec.Process->ProcessPath);
  // Numbers become text with NumberText, then pass through VisibleText like every other value.
  AddField(report, "PID:", NumberText(rec.Process->PID));
  AddField(report, Tr("网络协议:"), rec.Protocol);
  AddField(report, Tr("本机地址:"), rec.LocalIP);
  AddField(report, Tr("本地端口:"), NumberText(rec.LocalPort));
  AddField(report, Tr("目标地址:"), rec.RemoteIP);
  AddField(report, Tr("目标端口:"), NumberText(rec.RemotePort));
  AddField(report, Tr("状态:"), StateTextOf(rec));
  // The last three lines carry no row value, so they skip VisibleText.
  AddLine(report, Tr("生成:Halvane"));
  AddLine(report, Tr("主页:") + homeAddress);
  AddLine(report, kReportSeparator);
  return report;
}

}  // namespace halvane
