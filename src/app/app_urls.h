#pragma once
#include <string>

namespace halvane {

// The product's home page, its page with updates and its support mail address (without
// "mailto:"), as the build was configured; each may be empty.
std::string DefaultHomeUrl();
std::string DefaultUpdateUrl();
std::string DefaultMailAddress();

}  // namespace halvane
