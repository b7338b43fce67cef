#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "connlist/connection_row.h"
#include "view/column_table.h"

namespace halvane {

// The row filter of the connection list, as a user types it:
//
//   nginx -ip:127.0.0.1 port:443 "Web 服务器" proc:"my app" -state:time_wait
//
// Terms are separated by blanks and all of them must match. A double-quoted part keeps its
// blanks ("foo bar", field:"foo bar"); a double quote itself cannot be searched for.
// - A plain word matches a row when one of the searched columns (the caller's: the window's
//   visible columns, the console's table columns) holds it. Texts compare with A-Z folded to
//   a-z; every other byte, UTF-8 included, as it is.
// - `field:value` looks at one field. Names are case-insensitive:
//     pid:N          the process ID, exactly
//     proc:TEXT      the process name holds TEXT
//     port:N         the local or the remote port is N; lport:N, rport:N one of them
//     ip:TEXT        the local or the remote address holds TEXT (ip:192.168. or ip:::1)
//     state:NAME     the TCP state: listen, syn_sent, syn_received, established, fin_wait1,
//                    fin_wait2, close_wait, closing, last_ack, time_wait, closed, delete_tcb
//                    (with _ or -), or a part of the state text the list shows (state:关闭)
//     proto:NAME     tcp, udp (both families), tcp4, udp4, tcp6, udp6 (or tcpv6, udpv6)
//     user:TEXT      the owner account holds TEXT
//     path:TEXT      the program path holds TEXT
//   and every column's CSV/JSON field name (Company:TEXT, Description:TEXT, CommandLine:TEXT,
//   ...): that column's text holds TEXT. Where a name is both, the list above wins (pid, state,
//   user). A name that is no field, followed by a value that holds a colon, is a plain word:
//   fe80::1 searches for the address.
// - A leading '-' turns a term round: the row must not match it.
// A term that cannot be read (unknown field, missing value, bad number, unknown state or
// protocol, a lone '-', an open quote) keeps its place and a message and takes no part in the
// matching; a filter without valid terms matches every row.

// How a valid term compares a column's text with its texts.
enum class FilterMatch {
  Contains,  // the text holds texts[0] (which is ASCII lower case) with A-Z folded
  Equals,    // the text is one of texts, byte for byte
};

struct FilterTerm {
  std::size_t offset = 0;  // where the term begins in the filter text, in bytes
  std::size_t length = 0;  // its bytes, the '-' and the quotes included
  bool negated = false;
  std::string field;  // the field's name as typed; empty for a plain word
  std::string value;  // the value (or the word) without its quotes
  std::string error;  // why the term cannot be read; empty for a valid term

  // What a valid term looks at: a plain word at the caller's searched columns, a field term at
  // its own columns.
  bool searchedColumns = false;
  std::vector<const ColumnInfo*> columns;
  FilterMatch match = FilterMatch::Contains;
  std::vector<std::string> texts;

  bool Valid() const { return error.empty(); }
};

struct RowFilter {
  std::vector<FilterTerm> terms;  // in the order typed, invalid ones included

  bool Empty() const { return terms.empty(); }
  bool HasErrors() const;
};

RowFilter ParseRowFilter(std::string_view text);

// Whether the row passes every valid term. `searchedColumns` are column indexes (Index(Column))
// for the plain words; indexes that name no column are skipped. Allocates nothing.
bool MatchesFilter(const RowFilter& filter, const ConnectionRow& rec,
                   std::span<const int> searchedColumns);

}  // namespace halvane
