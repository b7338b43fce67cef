#pragma once
#include <functional>
#include <memory>
#include <utility>

namespace halvane {

// Tells work posted from another thread whether its owner still exists. Watch() on the owner's
// thread; the posted task runs on that thread too, so the owner cannot go while it runs.
class Liveness {
 public:
  using Ticket = std::weak_ptr<const Liveness*>;

  Ticket Watch() const { return token_; }
  // From here on every ticket finds its owner gone.
  void End() { token_.reset(); }

  // A task that runs `task` only while the ticket's owner exists.
  static std::function<void()> WhileAlive(Ticket ticket, std::function<void()> task) {
    return [ticket = std::move(ticket), task = std::move(task)] {
      if (ticket.lock())
        task();
    };
  }

 private:
  std::shared_ptr<const Liveness*> token_ = std::make_shared<const Liveness*>(this);
};

}  // namespace halvane
