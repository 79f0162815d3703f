/*
 * Picks the address of each service, then threads the entry page through one meta insertion per
 * address.
 */
#include "shell/service_addresses.h"

#include <cstdlib>

#include "build_config.h"
#include "shell/entry_page.h"

namespace mathloom {

namespace {

std::string setting(std::string_view built, [[maybe_unused]] const char* variable) {
#if MATHLOOM_SERVICES_FROM_ENV
  // A variable set to the empty string counts as unset, so the built-in value stays in force.
  if (const char* given = std::getenv(variable); given != nullptr && *given != '\0') return given;
#endif
  return std::string(built);
}

}  // namespace

PageServices pageServices() {
  using namespace build_config;
  return {
      .authUrl = setting(kAuthUrl, "MATHLOOM_AUTH_URL"),
      .authKey = setting(kAuthKey, "MATHLOOM_AUTH_KEY"),
      .apiBaseUrl = setting(kApiBaseUrl, "MATHLOOM_API_BASE"),
      .websiteUrl = setting(kWebsiteUrl, "MATHLOOM_WEBSITE_URL"),
  };
}

std::string withPageServices(std::string_view indexHtml, const PageServices& services) {
  std::string page(indexHtml);
  // Each step works on the page the step before returned, so passing indexHtml again would lose
  // the earlier elements. Values go through attributeText before they enter the markup.
  page = withHeadMeta(page, "mathloom-auth-url", attributeText(services.authUrl));
  page = withHeadMeta(page, "mathloom-auth-key", attributeText(services.authKey));
  page = withHeadMeta(page, "mathloom-api-url", attributeText(services.apiBaseUrl));
  return withHeadMeta(page, "mathloom-website-url", attributeText(services.websiteUrl));
}

}  // namespace mathloom
