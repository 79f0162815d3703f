#pragma once
// The hosted services the page talks to itself (sign-in, the cloud API, the
// website the sign-in redirects through): build settings, which test builds
// let the environment replace (MATHLOOM_AUTH_URL, MATHLOOM_AUTH_KEY,
// MATHLOOM_API_BASE, MATHLOOM_WEBSITE_URL) so tests use local doubles. The
// page learns them from meta elements in its entry page, and the content
// policy lets it connect to exactly these.

#include <string>
#include <string_view>

namespace mathloom {

struct PageServices {
  std::string authUrl;
  std::string authKey;
  std::string apiBaseUrl;
  std::string websiteUrl;
};

// The addresses in force for this run.
PageServices pageServices();

// The entry page with the addresses written into its head as
// mathloom-auth-url, mathloom-auth-key, mathloom-api-url and mathloom-website-url.
std::string withPageServices(std::string_view indexHtml, const PageServices& services);

}  // namespace mathloom
