/*
 * Joins the translated sentence fragments around counts the caller has already formatted. The
 * filtered text uses the closed-count form only when `closed` is nonzero: shown 5 with closed 0
 * gives the short form around "5".
 */
#include "view/counter_sentence.h"
#include "text/ui_text.h"

namespace halvane {

std::string CounterSentence(const std::string& appCount, const std::string& netCount) {
  return Tr(kSentenceBeforeAppCount) + appCount + Tr(kSentenceBeforeNetCount) + netCount +
         Tr(kSentenceEnd);
}

std::string FilteredCountText(std::size_t shown, std::size_t closed) {
  if (closed == 0)
    return Tr(kFilteredBefore) + std::to_string(shown) + Tr(kFilteredAfter);
  return Tr(kFilteredBefore) + std::to_string(shown) + Tr(kFilteredClosedMiddle) +
         std::to_string(closed) + Tr(kFilteredClosedAfter);
}

}  // namespace halvane
