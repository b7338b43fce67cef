#include "view/counter_sentence.h"

namespace halvane {

std::string CounterSentence(const std::string& appCount, const std::string& netCount) {
  return kSentenceBeforeAppCount + appCount + kSentenceBeforeNetCount + netCount + kSentenceEnd;
}

std::string FilteredCountText(std::size_t shown) {
  return kFilteredBefore + std::to_string(shown) + kFilteredAfter;
}

}  // namespace halvane
