#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace halvane::bench {

// Established loopback connections and bound UDP sockets that are replaced a few at a time.
// A replaced connection is first half-closed (its client end goes to FIN_WAIT2, its server end
// to CLOSE_WAIT), then closed one round later: most with a reset, which leaves nothing behind,
// one in twenty gracefully, which leaves a TIME_WAIT. Everything stays on 127.0.0.1..127.0.0.8.
class ChurnLoad {
 public:
  explicit ChurnLoad(unsigned seed) : random_(seed) {}
  ChurnLoad(const ChurnLoad&) = delete;
  ChurnLoad& operator=(const ChurnLoad&) = delete;
  ~ChurnLoad();

  // Opens the listeners, `connections` connections and `udp` UDP sockets; empty on success.
  std::string Open(long connections, long udp);
  // One round: closes the connections half-closed last round, half-closes `replaced` others,
  // opens as many new ones and replaces `replaced` / 10 UDP sockets (at least one). Empty on
  // success, otherwise what failed.
  std::string Replace(long replaced);

 private:
  struct Listener {
    int fd = -1;
    std::uint32_t address = 0;  // network order
    std::uint16_t port = 0;     // network order
  };
  struct Connection {
    int client = -1;
    int server = -1;
  };

  std::string OpenListener(int host);
  std::string OpenConnection();
  std::string OpenUdp();
  void HalfClose(long count);
  void CloseHalfClosed();
  std::string ReplaceUdp(long count);
  std::size_t RandomIndex(std::size_t size);

  std::mt19937 random_;
  std::vector<Listener> listeners_;
  std::vector<Connection> open_;
  std::vector<Connection> halfClosed_;
  std::vector<int> udp_;
  long closedCount_ = 0;  // connections closed so far
};

}  // namespace halvane::bench
