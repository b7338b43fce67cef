/*
 * Computes the main window's pixel rectangles and its caption and mail texts. Every size goes
 * through the given scale. The top panel fills from the right: link buttons flush right, the
 * options button left of the leftmost one, the filter box left of that, shrinking toward the
 * sentences down to a minimum width.
 */
#include "app/main_window_layout.h"

#include "app/app_urls.h"

#include <algorithm>
#include <string_view>

#include "text/ui_text.h"

namespace halvane {

std::string MainCaptionFor(const std::string& remoteHost) {
  return std::string(Tr(kMainCaption)) + " - " + remoteHost;
}

MainWindowAreas MainWindowAreasFor(int clientWidth, int clientHeight, const PixelScale& scale) {
  const int top = scale(kTopPanelHeight);
  const int bottom = scale(kBottomPanelHeight);
  // A window shorter than both panels gets an empty middle, and the bottom panel runs past the
  // client area.
  const int middle = std::max(0, clientHeight - top - bottom);
  return {{0, 0, clientWidth, top},
          {0, top, clientWidth, middle},
          {0, top + middle, clientWidth, bottom}};
}

std::vector<LayoutRect> SentencePlaces(const std::vector<TextSize>& texts,
                                       const PixelScale& scale) {
  const int panelHeight = scale(kTopPanelHeight);
  std::vector<LayoutRect> places;
  int left = scale(kSentenceLeft);
  for (const TextSize& text : texts) {
    // Sentences follow each other without gaps, each centred vertically: a panel of 40 and a text
    // of 16 give a top of 12.
    places.push_back({left, (panelHeight - text.height) / 2, text.width, text.height});
    left += text.width;
  }
  return places;
}

std::array<LayoutRect, 3> LinkButtonPlaces(int panelWidth, const PixelScale& scale) {
  std::array<LayoutRect, 3> places;
  int right = panelWidth;
  // Counting down places the last button flush right and each earlier one ending where the next
  // begins; the test before decrement stops at 0 without wrapping.
  for (std::size_t i = kLinkButtons.size(); i-- > 0;) {
    const int width = scale(kLinkButtons[i]->width);
    right -= width;
    places[i] = {right, scale(kLinkButtonTop), width, scale(kLinkButtonHeight)};
  }
  return places;
}

LayoutRect OptionsButtonPlace(int panelWidth, const PixelScale& scale) {
  const LayoutRect help = LinkButtonPlaces(panelWidth, scale).front();
  const int width = scale(kOptionsButtonWidth);
  return {help.left - width, help.top, width, help.height};
}

LayoutRect FilterBoxPlace(int panelWidth, int sentenceRight, const PixelScale& scale) {
  const int right = OptionsButtonPlace(panelWidth, scale).left - scale(kFilterBoxGap);
  const int widest = scale(kFilterBoxMaxWidth);
  const int narrowest = scale(kFilterBoxMinWidth);
  const int room = right - sentenceRight - scale(kFilterBoxGap);
  // Room is clamped to the range, the minimum winning: with minimum 80 and maximum 200, room 120
  // gives 120 and room 50 gives 80, overlapping the sentences.
  const int width = std::max(narrowest, std::min(widest, room));
  const int height = scale(kFilterBoxHeight);
  return {right - width, (scale(kTopPanelHeight) - height) / 2, width, height};
}

const OptionBoxInfo* OptionBoxInfoOf(OptionBox box) {
  const auto found = std::find_if(kOptionBoxes.begin(), kOptionBoxes.end(),
                                  [box](const OptionBoxInfo& info) { return info.box == box; });
  return found == kOptionBoxes.end() ? nullptr : &*found;
}

const LayoutRect& OptionBoxPlace(const OptionBoxInfo& info) {
  // English has its own places; every other language uses the default ones.
  return CurrentUiLanguage() == UiLanguage::English ? info.englishPlace : info.place;
}

std::string MailLinkText() {
  return DefaultMailAddress();
}

std::string MailUrl() {
  const std::string address = DefaultMailAddress();
  // An empty address gives an empty URL, not a bare scheme.
  return address.empty() ? std::string() : "mailto:" + address;
}

}  // namespace halvane
