/*
 * Turns one queue entry into an HTTP POST and maps the answer to success or an error text. It
 * neither retries nor changes the entry; that is left to the caller. sendReportEntry puts
 * "/report" straight after the base address, which is why reportingBaseUrl strips trailing
 * slashes.
 */
#include "report/report_sender.h"

#include <cstdlib>

#include "build_config.h"
#include "core/uuid.h"
#include "net/http_client.h"
#include "report/fingerprint.h"

namespace mathloom {

namespace {

std::string environment(const char* name) {
  // getenv gives null for an unset variable, which must not reach trimSpace. Unset and blank both
  // come back empty, so callers test for that alone.
  const char* value = std::getenv(name);
  return value ? std::string(trimSpace(value)) : std::string();
}

}  // namespace

std::string reportingBaseUrl() {
  std::string base(build_config::kApiBaseUrl);
  if constexpr (build_config::kServiceAddressesFromEnvironment) {
    if (std::string fromEnv = environment("MATHLOOM_API_BASE"); !fromEnv.empty()) base = std::move(fromEnv);
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

std::string releaseChannel() {
  std::string channel = environment("MATHLOOM_CHANNEL");
  return channel.empty() ? "stable" : channel;
}

std::expected<void, std::string> sendReportEntry(const ReportEntry& entry, const ReportOrigin& origin,
                                                 const ReportEndpoint& endpoint, std::stop_token cancel) {
  const std::string body = buildReportBody(entry, origin, newUUID());
  // Measured on the finished JSON because escaping can outgrow the entry's own cuts: 2000 "<"
  // characters in a stack become 12000 bytes.
  if (body.size() > kReportBodyLimit)
    return std::unexpected("report body too large (" + std::to_string(body.size()) + " bytes)");
  net::HttpRequest request{.method = "POST", .url = endpoint.baseUrl + "/report", .body = body};
  request.headers.emplace_back("Content-Type", "application/json");
  if (!entry.token.empty()) request.headers.emplace_back("Authorization", "Bearer " + entry.token);
  request.timeout = endpoint.timeout;
  request.cancel = std::move(cancel);
  // The answer is read to its end but nobody needs its text.
  request.onBody = [](std::string_view) { return true; };
  auto response = net::httpRequest(request);
  if (!response) return std::unexpected(response.error().message);
  if (response->status != 200 && response->status != 204)
    return std::unexpected("report rejected: " + std::to_string(response->status));
  return {};
}

}  // namespace mathloom
