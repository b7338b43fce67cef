#include "view/counter_sentence.h"
#include "text/ui_text.h"

namespace halvane {

std::string CounterSentence(const std::string& appCount, const std::string& netCount) {
  return Tr(kSentenceBeforeAppCount) + appCount + Tr(kSentenceBeforeNetCount) + netCount +
         Tr(kSentenceEnd);
}

std::string FilteredCountText(std::size_t shown) {
  return Tr(kFilteredBefore) + std::to_string(shown) + Tr(kFilteredAfter);
}

}  // namespace halvane
