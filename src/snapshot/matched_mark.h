#pragma once
#include <ostream>
#include <string_view>

namespace halvane {

// An endpoint's Matched: "ok" once a refresh paired it with a row, else empty. It holds nothing
// else, so it takes one byte where a text would take sixteen; any other text assigned reads as
// empty.
class MatchedMark {
 public:
  static constexpr std::string_view kOk = "ok";

  MatchedMark() = default;
  MatchedMark(std::string_view text) : ok_(text == kOk) {}  // NOLINT: implicit on purpose
  MatchedMark& operator=(std::string_view text) {
    ok_ = text == kOk;
    return *this;
  }

  std::string_view view() const { return ok_ ? kOk : std::string_view(); }
  bool empty() const { return !ok_; }
  void clear() { ok_ = false; }

  friend bool operator==(const MatchedMark& a, const MatchedMark& b) = default;
  friend bool operator==(const MatchedMark& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const MatchedMark& a, const char* b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const MatchedMark& mark) {
    return out << '"' << mark.view() << '"';
  }

 private:
  bool ok_ = false;
};

}  // namespace halvane
