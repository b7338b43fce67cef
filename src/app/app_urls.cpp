/*
 * Returns the home page, update page and mail address that the build configuration fixed.
 */
#include "app/app_urls.h"

namespace halvane {

std::string DefaultHomeUrl() {
  return HALVANE_HOME_URL;
}
std::string DefaultUpdateUrl() {
  return HALVANE_UPDATE_URL;
}
std::string DefaultMailAddress() {
  return HALVANE_MAIL_ADDRESS;
}

}  // namespace halvane
