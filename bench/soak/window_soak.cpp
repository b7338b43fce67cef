#include "soak/window_soak.h"

#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/linux/capabilities.h"
#include "platform/linux/descriptor_reserve.h"
#include "soak/hold_probe.h"
#include "soak/soak_sample.h"
#include "ui/qt/window_assembly.h"

namespace halvane::bench {
namespace {

// Readings taken at so many quiet points (between two refreshes) make one sample; each
// resource counts with its smallest reading.
constexpr int kReadingsPerSample = 3;

void WriteLine(int fd, const std::string& text) {
  const std::string line = text + "\n";
  for (std::size_t sent = 0; sent < line.size();) {
    const ssize_t n = write(fd, line.data() + sent, line.size() - sent);
    if (n <= 0)
      return;
    sent += static_cast<std::size_t>(n);
  }
}

// Clicks refresh as soon as the last refresh has finished, through the form's own handler,
// and takes the samples between two refreshes.
class SoakDriver {
 public:
  SoakDriver(HalvaneWindowAssembly& assembly, const SoakPlan& plan, int reportFd)
      : controller_(assembly.Form()),
        window_(assembly.Window()),
        plan_(plan),
        reportFd_(reportFd),
        probe_([this] { OnTick(); }) {}

  void Run() {
    clock_.start();
    probe_.Start();
    QApplication::exec();
  }

 private:
  void OnTick() {
    if (CloseModalBox() || controller_.Refresh().RunningOrReleasing())
      return;
    if (clicked_) {
      clicked_ = false;
      ++refreshes_;
    }
    if (SampleDue() && TakeReading())
      return;
    clicked_ = true;
    controller_.HandleEvent([this] { controller_.OnRefreshClicked(); });
  }

  // A message box runs a loop of its own and would wait for a user: it is told and closed.
  bool CloseModalBox() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
      return false;
    auto* box = qobject_cast<QMessageBox*>(modal);
    WriteLine(reportFd_, "note error box: " + (box ? box->text().toStdString() : "a dialog"));
    if (box)
      box->done(QMessageBox::Ok);
    else
      modal->close();
    return true;
  }

  bool SampleDue() const { return Elapsed() >= nextSampleAt_; }
  double Elapsed() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }

  // One reading at this quiet point; true when the run is over with it.
  bool TakeReading() {
    const OwnResources now = ReadOwnResources();
    reading_ = readings_ == 0 ? now : Smaller(reading_, now);
    if (++readings_ < kReadingsPerSample)
      return false;
    SendSample();
    readings_ = 0;
    if (nextSampleAt_ >= plan_.seconds) {
      // Not quit(): that would close the window, which asks the user first.
      QCoreApplication::exit(0);
      return true;
    }
    nextSampleAt_ = std::min(nextSampleAt_ + plan_.sampleSeconds, plan_.seconds);
    return false;
  }

  void SendSample() {
    const HoldProbe::Longest hold = probe_.Take();
    SoakSample sample;
    sample.seconds = Elapsed();
    sample.rssKb = reading_.rssKb;
    sample.peakKb = reading_.peakKb;
    sample.descriptors = reading_.descriptors;
    sample.threads = reading_.threads;
    sample.pooled = reading_.pooled;
    sample.refreshes = refreshes_;
    sample.rows = window_.connectionView->model()->rowCount();
    sample.holdMs = hold.wall.wallMs;
    sample.holdMachineMs = hold.wall.machineMs;
    sample.ownHoldMs = hold.own.OwnMs();
    sample.ownHoldCpuMs = hold.own.cpuMs;
    WriteLine(reportFd_, EncodeSample(sample));
  }

  MainWindowController& controller_;
  MainWindow& window_;
  const SoakPlan plan_;
  const int reportFd_;
  HoldProbe probe_;
  QElapsedTimer clock_;
  bool clicked_ = false;
  long refreshes_ = 0;
  double nextSampleAt_ = 0;  // the first sample right after the window is shown
  int readings_ = 0;
  OwnResources reading_;
};

}  // namespace

int RunWindowSoak(int argc, char** argv, const SoakPlan& plan, int reportFd) {
  // As the program starts: no privileges unless root, the descriptor reserve first.
  DropPrivilegesUnlessRoot();
  DescriptorReserve::ForProgram();
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  HalvaneWindowAssembly assembly;
  // The soak measures the refresh: no name server is asked.
  assembly.Services().UseLookupSettings(std::nullopt);
  assembly.Form().OnCreate();
  assembly.Window().show();
  if (!assembly.Form().Options().Checked(OptionBox::ShowLocal))
    WriteLine(reportFd, "note loopback rows are hidden (ShowLocal=0 in the settings file)");
  SoakDriver driver(assembly, plan, reportFd);
  driver.Run();
  return 0;
}

}  // namespace halvane::bench
