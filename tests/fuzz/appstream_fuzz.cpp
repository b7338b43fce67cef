// libFuzzer target: AppStream metainfo files. A reference never decodes to more bytes than it
// takes, so decoded text is never longer; text without '&' stays as it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/linux/appstream.h"

using halvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const std::string developer = halvane::AppStreamDeveloperName(xml);
  Require(developer.size() <= xml.size(), "the developer's name is no longer than the file");
  const std::string decoded = halvane::DecodeXmlText(xml);
  Require(decoded.size() <= xml.size(), "decoding never lengthens the text");
  if (xml.find('&') == std::string_view::npos)
    Require(decoded == xml, "text without references stays as it is");
  return 0;
}
