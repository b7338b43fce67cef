#pragma once
#include <string>

#include "snapshot/row_source.h"

namespace halvane {

// Whose connections a window shows: this machine's, read from its tables (no row source), or a
// remote host's, from the rows of its connection stream.
struct RowOrigin {
  IRowSource* remoteRows = nullptr;
  std::string host;  // the SSH destination the remote rows come from
  bool Remote() const { return remoteRows != nullptr; }
};

// How the link to a remote host stands, as the top panel says it.
enum class LinkState {
  Connecting,  // ssh runs, no line of the stream yet
  Streaming,   // the stream's lines come
  Lost,        // ssh ended or the stream closed
  Refused,     // the stream cannot be read (a newer protocol): the reader's message
};

struct LinkNote {
  std::string text;  // empty: nothing to say
  bool offerReconnect = false;
};

// The note of the top panel for a link to `host`; `detail` is the reader's message or what ssh
// said last, shown after the note.
LinkNote LinkNoteFor(LinkState state, const std::string& host, const std::string& detail);

}  // namespace halvane
