#pragma once
#include <QObject>
#include <QProcess>
#include <string>

#include "app/main_window_controller.h"
#include "app/remote_link_core.h"
#include "app/remote_rows.h"

namespace halvane {

// The ssh that carries a remote host's connection stream to its window, run by QProcess:
// everything comes by its signals and goes to the shared link (RemoteLinkCore).
class RemoteLink : public QObject, private ILinkProcess {
  Q_OBJECT
 public:
  RemoteLink(std::string destination, RemoteRows& rows, MainWindowController& form,
             QObject* parent = nullptr);
  ~RemoteLink() override;
  RemoteLink(const RemoteLink&) = delete;
  RemoteLink& operator=(const RemoteLink&) = delete;

  // Starts ssh and a new stream, unless one runs.
  void Start() { core_.Start(); }
  // Ends ssh, saying nothing.
  void Stop() { core_.Stop(); }
  bool Running() const override { return process_.state() != QProcess::NotRunning; }

 private:
  // ILinkProcess
  void Start(const ProgramCall& call) override;
  void Kill() override;
  void RunLater(int delayMs, std::function<void()> task) override;

  void ReadErrors();

  QProcess process_;
  ControllerLinkWindow window_;
  RemoteLinkCore core_;
};

}  // namespace halvane
