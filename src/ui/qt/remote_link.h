#pragma once
#include <QObject>
#include <QProcess>
#include <string>

#include "app/form_netrova.h"
#include "app/remote_rows.h"

namespace halvane {

// The ssh that carries a remote host's connection stream to its window. Everything comes by
// QProcess's signals: connecting or a stalled link never holds the window up. Each complete
// refresh of the stream asks the window for a refresh, which merges it as a local one.
class RemoteLink : public QObject {
  Q_OBJECT
 public:
  RemoteLink(std::string destination, RemoteRows& rows, TFormNetrova& form,
             QObject* parent = nullptr);
  ~RemoteLink() override;
  RemoteLink(const RemoteLink&) = delete;
  RemoteLink& operator=(const RemoteLink&) = delete;

  // Starts ssh and a new stream, unless one runs.
  void Start();
  // Ends ssh, saying nothing.
  void Stop();
  bool Running() const { return process_.state() != QProcess::NotRunning; }

 private:
  void ReadOutput();
  // Hands bytes to the rows; a completed refresh of the stream asks the window for a refresh.
  void Take(std::string_view bytes);
  void ReadErrors();
  void Ended();
  void Show(LinkState state, const std::string& detail = {});

  const std::string destination_;
  RemoteRows& rows_;
  TFormNetrova& form_;
  QProcess process_;
  bool streaming_ = false;
  bool refused_ = false;
  bool retryPending_ = false;  // a later feed of the bytes kept during a read is on its way
  bool stopping_ = false;
  std::string errors_;  // the end of what ssh said on its error output
};

}  // namespace halvane
