// The real window, offscreen, as an unprivileged account would start it: waits until the row of
// a given local TCP port shows an owner (or the window says it has no administrator rights),
// prints what the row and the window show, and with --end ends that row's process through the
// program's own services. With --close the row is the established connection from that local
// port, closed through the program's own services. With --hold it prints "holding" and keeps the
// window (and its helper) running for a minute, for another process to try to reach them.
// Usage: halvane-window-probe PORT [--end|--close|--hold]
// Prints lines "note=0|1", "pid=...", "name=...", "path=...", "description=...", "ended=0|1"
// or "closed=0|1", then "not_allowed=0|1" (polkit refused the change).
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <iostream>
#include <string>

#include "connlist/protocol_text.h"
#include "connlist/tcp_state_text.h"
#include "platform/linux/process_protection.h"
#include "support/row_lookup.h"
#include "ui/qt/window_assembly.h"

namespace {

using namespace halvane;

// The state codes of a listening socket and of an established connection.
constexpr std::int32_t kListening = 2;
constexpr std::int32_t kEstablished = 5;

const ConnectionRow* RowOfPort(MainWindowController& form, std::uint16_t port, std::int32_t state) {
  const ListRow* row = test_support::RowWhere(form.ViewModel(), [&](const ConnectionRow& record) {
    return record.Protocol == "TCP" && record.LocalPort == port && record.StateCode == state &&
           !record.Closed;
  });
  return row ? &row->record : nullptr;
}

// Runs the message loop until the row has an owner or the window has said it cannot see one.
const ConnectionRow* AwaitRow(MainWindowController& form, std::uint16_t port, std::int32_t state) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const ConnectionRow* row = RowOfPort(form, port, state);
    if (!form.Refresh().RunningOrReleasing() && row &&
        (row->Process->PID || form.Counters().accessNoteShown))
      return row;
    QThread::msleep(20);
  }
  return RowOfPort(form, port, state);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return 2;
  const auto port = static_cast<std::uint16_t>(std::stoul(argv[1]));
  const bool end = argc > 2 && std::string(argv[2]) == "--end";
  const bool close = argc > 2 && std::string(argv[2]) == "--close";
  const bool hold = argc > 2 && std::string(argv[2]) == "--hold";
  // As the window's own start does, before the helper starts.
  KeepOtherProcessesOut();
  QApplication app(argc, argv);
  HalvaneWindowAssembly assembly;
  // No host names: nothing of the test asks a name server.
  assembly.Services().UseLookupSettings(std::nullopt);
  MainWindowController& form = assembly.Form();
  form.OnCreate();
  assembly.Window().show();
  const ConnectionRow* row = AwaitRow(form, port, close ? kEstablished : kListening);
  std::cout << "note=" << form.Counters().accessNoteShown << '\n';
  if (!row) {
    std::cout << "row=none\n";
    return 1;
  }
  std::cout << "pid=" << NumberText(row->Process->PID)
            << "\nname=" << row->Process->ProcessName.str()
            << "\npath=" << row->Process->ProcessPath.str()
            << "\ndescription=" << row->Process->Description.str() << '\n';
  if (end) {
    const TerminateResult result = assembly.Services().TerminateProcess(
        row->Process->PID.value_or(0), row->Process->ProcessPath.str(), row->Process->StartTime);
    std::cout << "ended=" << (result == TerminateResult::Ended)
              << "\nnot_allowed=" << (result == TerminateResult::NotAllowed) << '\n';
  }
  if (close) {
    // The program's question is the window's; here the services are asked directly.
    const CloseResult result = assembly.Services().CloseConnection(
        {IsIpv6Protocol(row->Protocol.view()), row->LocalIP.str(), NumberText(row->LocalPort),
         row->RemoteIP.str(), NumberText(row->RemotePort), row->SocketId});
    std::cout << "closed=" << (result == CloseResult::Closed)
              << "\nnot_allowed=" << (result == CloseResult::NotAllowed) << '\n';
  }
  std::cout.flush();
  if (hold) {
    std::cout << "holding" << std::endl;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(50);
    }
  }
  return 0;
}
