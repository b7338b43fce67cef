#include "app/app_urls.h"
#include "app/close_connection_texts.h"
#include "app/details_dialog_controller.h"
#include "app/main_window_controller.h"
#include "app/process_traffic.h"
#include "app/row_report.h"
#include "app/system_program.h"
#include "connlist/protocol_text.h"
#include "connlist/tcp_state_text.h"
#include "text/ui_text.h"
#include "view/columns.h"
#include "view/visible_text.h"

namespace halvane {

// The row commands of the row menu. Each works on the view's focused row and does nothing
// without one.

namespace {

// The question before a key ends a process; the system programs' own question goes further.
constexpr const char* kConfirmEndByKey = "确定要结束进程“%1”吗?";
// polkit did not allow org.halvane.end-process.
constexpr const char* kMsgEndNotAllowed = "管理员未允许结束此进程。";

// A column's caption in the interface language, as the header shows it.
std::string CaptionOf(Column column) {
  return Tr(InfoOf(column).caption);
}

constexpr const char* kConnectionCaption = "连接";

// An end as "address:port", an IPv6 address in brackets; the address alone without a port.
std::string EndText(const ConnectionRow& rec, const RecText& address, PortNumber port) {
  std::string text = address.str();
  if (!port)
    return text;
  if (IsIpv6Protocol(rec.Protocol.view()))
    text = "[" + text + "]";
  return text + ":" + NumberText(port);
}

// The row's connection, so the dialog says which of the process's connections it came from:
// "TCP 192.168.1.5:40000 → 93.184.216.34:443 已建立".
std::string ConnectionLine(const ConnectionRow& rec) {
  std::string line = rec.Protocol.str() + " " + EndText(rec, rec.LocalIP, rec.LocalPort);
  // A listener's remote end, the unspecified address and port 0, says nothing.
  if (!rec.RemoteIP.empty() && rec.RemotePort && *rec.RemotePort != 0)
    line += " → " + EndText(rec, rec.RemoteIP, rec.RemotePort);
  if (const std::string_view state = StateTextOf(rec); !state.empty())
    line += " " + std::string(state);
  return line;
}

// The owner's details for the dialog's further part, captioned as their columns are, after the
// row's connection.
std::vector<DetailsLine> MoreDetailsOf(const ConnectionRow& rec) {
  static const OwnerDetails kUnknown;
  const OwnerDetails& owner = rec.Process->Owner ? *rec.Process->Owner : kUnknown;
  std::string parent = owner.ParentName.str();
  if (owner.ParentPID)
    parent += (parent.empty() ? "" : " ") + std::string("(") + NumberText(owner.ParentPID) + ")";
  std::string path =
      rec.Process->ProgramDeleted ? rec.Process->ProcessPath.str() + Tr(kDeletedProgramMark) : "";
  std::vector<DetailsLine> lines = {{Tr(kConnectionCaption), ConnectionLine(rec)},
                                    {CaptionOf(Column::User), owner.User.str()},
                                    {CaptionOf(Column::CommandLine), owner.CommandLine.str()},
                                    {CaptionOf(Column::ParentName), parent},
                                    {CaptionOf(Column::Started), TimeText(owner.Started)},
                                    {CaptionOf(Column::Service), owner.Service.str()}};
  if (!path.empty())
    lines.push_back({CaptionOf(Column::FilePath), path});
  return lines;
}

ConnectionEnds EndsOf(const ConnectionRow& rec) {
  return {IsIpv6Protocol(rec.Protocol.view()), rec.LocalIP.str(),
          NumberText(rec.LocalPort),           rec.RemoteIP.str(),
          NumberText(rec.RemotePort),          rec.SocketId};
}

// The records of every row of the view.
std::vector<const ConnectionRow*> RecordsOf(const ConnectionViewModel& view) {
  std::vector<const ConnectionRow*> records;
  records.reserve(view.RowCount());
  for (std::size_t i = 0; i < view.RowCount(); ++i)
    records.push_back(&view.RowAt(i)->record);
  return records;
}

}  // namespace

// The record a row command acts on: none for a closed row, which is no connection any more.
ConnectionRow* MainWindowController::FocusedRecord() {
  ConnectionRow* rec = viewModel_.RecordOf(viewModel_.FocusedRow());
  return rec != nullptr && !rec->Closed ? rec : nullptr;
}

bool MainWindowController::IsSystemProgramPath(const std::string& path) const {
  return IsSystemProgram(path, {texts_.systemDirUpper}) ||
         IsSystemProgram(path, texts_.systemProgramDirsUpper);
}

void MainWindowController::OnRowCommand(RowCommand command) {
  switch (command) {
    case RowCommand::Details:
      return OnDetailsChosen();
    case RowCommand::EndProcess:
      return OnEndProcessChosen();
    case RowCommand::CloseConnection:
      return OnCloseConnectionChosen();
    case RowCommand::Copy:
      return OnCopyChosen();
    case RowCommand::Locate:
      return OnLocateChosen();
    case RowCommand::Properties:
      return OnPropertiesChosen();
  }
}

void MainWindowController::OnDetailsChosen() {
  const ConnectionRow* rec = FocusedRecord();
  if (rec == nullptr || rec->Process->ProcessPath.empty())
    return;
  auto dialog = std::make_unique<DetailsDialogController>(surface_, services_);
  dialog->SetProgramName(rec->Process->ProcessName.str());
  dialog->SetProgramDescription(rec->Process->Description + "  ");
  dialog->SetProcessId("PID:" + NumberText(rec->Process->PID));
  dialog->SetCompanyName(rec->Process->Company + " ");
  dialog->SetProgramPath(rec->Process->ProcessPath.str());
  std::vector<DetailsLine> more = MoreDetailsOf(*rec);
  for (DetailsLine& line : ProcessTrafficLines(SumProcessTraffic(RecordsOf(viewModel_), *rec)))
    more.push_back(std::move(line));
  dialog->SetMoreDetails(std::move(more));
  // A remote host's program path names no file here: its details come from the stream alone.
  dialog->DrawIcon(origin_.Remote() ? -1
                                    : appearance_.LargeIcons().IconIndexForFile(
                                          rec->Process->ProcessPath.str()));
  // The dialog holds its own copies: a refresh while it is open cannot reach into it.
  dialog->ShowModal();
  // Closing set the dialog's close action to free it; it goes as the modal showing ends.
}

void MainWindowController::OnEndProcessChosen(bool askFirst) {
  const ConnectionRow* rec = FocusedRecord();
  if (rec == nullptr || origin_.Remote())
    return;
  if (rec->Process->ProcessPath.empty()) {
    surface_.ShowMessage(texts_.msgSystemProcess);
    return;
  }
  // A timer refresh may free the row while the question is open: its values are taken now.
  const Pid pid = rec->Process->PID;
  const std::string programPath = rec->Process->ProcessPath.str();
  const std::uint64_t startTime = rec->Process->StartTime;
  const bool systemProgram = IsSystemProgramPath(programPath);
  const std::string question =
      systemProgram ? texts_.msgConfirmEndSystem
                    : TrFormat(kConfirmEndByKey, {VisibleText(rec->Process->ProcessName.view())});
  rec = nullptr;
  if ((systemProgram || askFirst) &&
      !surface_.AskYesNo(question, MessageIcon::Question, /*defaultNo=*/true))
    return;
  // A PID that now belongs to another process, even one of the same program, is left alone; a
  // row without a PID names no process to end.
  const TerminateResult result =
      pid ? services_.TerminateProcess(*pid, programPath, startTime) : TerminateResult::CannotEnd;
  if (result != TerminateResult::Ended) {
    surface_.ShowMessage(result == TerminateResult::NotAllowed ? Tr(kMsgEndNotAllowed)
                                                               : texts_.msgCannotEnd);
    return;
  }
  OnRefreshClicked();
}

void MainWindowController::OnCopyChosen() {
  const ConnectionRow* rec = FocusedRecord();
  if (rec == nullptr)
    return;
  // Line 13 names the product's web site as built in, not the home page the window opens.
  services_.CopyTextToClipboard(RowReport(*rec, DefaultHomeUrl()));
}

void MainWindowController::OnLocateChosen() {
  const ConnectionRow* rec = FocusedRecord();
  if (rec == nullptr || origin_.Remote())
    return;
  // A missing program file, or a directory of that name, gives nothing, not even a message.
  if (services_.IsRegularFile(rec->Process->ProcessPath.str()))
    services_.ShowInFileManager(rec->Process->ProcessPath.str());
}

void MainWindowController::OnPropertiesChosen() {
  const ConnectionRow* rec = FocusedRecord();
  if (rec == nullptr || origin_.Remote())
    return;
  // The program file the file path column shows, without the mark of a deleted one.
  services_.ShowFileProperties(rec->Process->ProcessPath.str());
}

void MainWindowController::OnCloseConnectionChosen() {
  const ConnectionRow* rec = FocusedRecord();
  // The rights may have gone since the menu was prepared (a helper that ended).
  if (rec == nullptr || origin_.Remote() ||
      CloseBlockOf(*rec, services_.CloseAbility()) != CloseBlock::None)
    return;
  // A timer refresh may free the row while the question is open: the ends are taken now.
  const ConnectionEnds ends = EndsOf(*rec);
  rec = nullptr;
  if (!surface_.AskYesNo(Tr(kMsgConfirmCloseConnection), MessageIcon::Question, /*defaultNo=*/true))
    return;
  const CloseResult result = services_.CloseConnection(ends);
  if (result != CloseResult::Closed) {
    surface_.ShowMessage(
        Tr(result == CloseResult::NotAllowed ? kMsgCloseNotAllowed : kMsgCannotCloseConnection));
    return;
  }
  OnRefreshClicked();
}

void MainWindowController::OnRowDoubleClicked() {
  if (menuOpener_.Menu().detailsItem)
    OnDetailsChosen();
}

void MainWindowController::OnEndProcessClicked() {
  if (menuOpener_.Menu().endProcessItem)
    OnEndProcessChosen();
}

}  // namespace halvane
