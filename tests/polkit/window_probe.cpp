// The real window, offscreen, as an unprivileged account would start it: waits until the row of
// a given local TCP port shows an owner (or the window says it has no administrator rights),
// prints what the row and the window show, and with --end ends that row's process through the
// program's own services. Usage: halvane-window-probe PORT [--end]
// Prints lines "note=0|1", "pid=...", "name=...", "path=...", "description=...", "ended=0|1".
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <iostream>
#include <string>

#include "connlist/tcp_state_text.h"
#include "support/row_lookup.h"
#include "ui/qt/window_assembly.h"

namespace {

using namespace halvane;

// The state code of a listening socket.
constexpr std::int32_t kListening = 2;

const TMyRec* RowOfPort(TFormNetrova& form, const std::string& port) {
  const std::string listening = TcpStateText(kListening);
  const ListRow* row = test_support::RowWhere(form.VTS(), [&](const TMyRec& record) {
    return record.Protocol == "TCP" && record.LocalPort == port && record.State == listening;
  });
  return row ? &row->record : nullptr;
}

// Runs the message loop until the row has an owner or the window has said it cannot see one.
const TMyRec* AwaitRow(TFormNetrova& form, const std::string& port) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const TMyRec* row = RowOfPort(form, port);
    if (!form.RefreshRunning() && row && (!row->PID.empty() || form.AccessNoteShown()))
      return row;
    QThread::msleep(20);
  }
  return RowOfPort(form, port);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return 2;
  const std::string port = argv[1];
  const bool end = argc > 2 && std::string(argv[2]) == "--end";
  QApplication app(argc, argv);
  HalvaneWindowAssembly assembly;
  // No host names: nothing of the test asks a name server.
  assembly.Services().UseLookupSettings(std::nullopt);
  TFormNetrova& form = assembly.Form();
  form.FormCreate();
  assembly.Window().show();
  const TMyRec* row = AwaitRow(form, port);
  std::cout << "note=" << form.AccessNoteShown() << '\n';
  if (!row) {
    std::cout << "row=none\n";
    return 1;
  }
  std::cout << "pid=" << row->PID.str() << "\nname=" << row->ProcessName.str()
            << "\npath=" << row->ProcessPath.str() << "\ndescription=" << row->Description.str()
            << '\n';
  if (end) {
    const TerminateResult result = assembly.Services().TerminateProcess(
        static_cast<std::uint32_t>(std::stoul(row->PID.empty() ? "0" : row->PID.str())),
        row->ProcessPath.str(), row->StartTime);
    std::cout << "ended=" << (result == TerminateResult::Ended) << '\n';
  }
  std::cout.flush();
  return 0;
}
