/*
 * Runs LinkNoteFor for the host "web-3" in each link state and checks the note's text and whether
 * it offers a reconnect; only Lost offers one, and a Refused note is its detail alone, with no
 * host prefix.
 */
#include "app/row_origin.h"

#include <gtest/gtest.h>

#include <vector>

namespace halvane {
namespace {

TEST(LinkNoteFor, SaysWhatBecameOfTheLinkAndOffersToReconnectOnlyWhenLost) {
  struct Case {
    LinkState state;
    std::string detail;
    LinkNote note;
  };
  // In the last case the detail is 199 'x' bytes and then "断", which takes 3 bytes in UTF-8 and
  // would bring it to 202, so the kept detail is the 199 x's and the text after it is dropped.
  const std::vector<Case> cases = {
      {LinkState::Connecting, "", {"正在连接 web-3…", false}},
      {LinkState::Streaming, "", {"", false}},
      {LinkState::Lost, "", {"与 web-3 的连接已断开", true}},
      {LinkState::Lost, "Connection refused", {"与 web-3 的连接已断开：Connection refused", true}},
      {LinkState::Refused, "第1行：新协议", {"第1行：新协议", false}},
      // A long detail is cut before the character that would pass 200 bytes.
      {LinkState::Lost,
       std::string(199, 'x') + "断开",
       {"与 web-3 的连接已断开：" + std::string(199, 'x'), true}},
  };
  for (const Case& c : cases) {
    const LinkNote note = LinkNoteFor(c.state, "web-3", c.detail);
    EXPECT_EQ(note.text, c.note.text);
    EXPECT_EQ(note.offerReconnect, c.note.offerReconnect) << c.note.text;
  }
}

}  // namespace
}  // namespace halvane
