#pragma once
// The backend's HTTP client (libcurl), shared by error reporting and the
// update machinery. One call makes one exchange and blocks its thread until
// it ends; run it on a background task.
//
//   HttpRequest request{.method = "POST", .url = base + "/report", .body = json};
//   request.headers.emplace_back("Content-Type", "application/json");
//   request.timeout = std::chrono::seconds(8);
//   auto response = httpRequest(request);   // HttpResponse or HttpError
//
// - Time limits: `timeout` bounds the whole exchange (connect, send, the
//   complete response), `connectTimeout` only the connection. Zero means none.
// - Cancellation: pass a std::stop_token; requesting a stop ends the exchange
//   within about a tenth of a second with HttpError::Kind::Cancelled.
// - Bodies: without `onBody` the response body is collected into
//   HttpResponse::body. With `onBody` each chunk is handed over as it
//   arrives (a download writes it to a file) and nothing is collected;
//   returning false from it ends the exchange (Kind::Aborted).
// - Size cut: a response body longer than `maxBodyBytes` ends the exchange
//   with Kind::TooLarge, whether collected or streamed.
// - `onProgress` is told the bytes received so far and the announced total
//   (0 when unknown).
// - Only http and https are spoken; redirects are followed (at most 5, again
//   only to http or https) when `followRedirects` is set.
// - A status other than 2xx is not an error here: callers judge the status.

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <limits>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mathloom::net {

struct HttpRequest {
  std::string method = "GET";
  std::string url = {};
  std::vector<std::pair<std::string, std::string>> headers = {};
  std::string body = {};  // sent when not empty, or always for POST and PUT
  std::chrono::milliseconds timeout{0};
  std::chrono::milliseconds connectTimeout{0};
  std::stop_token cancel = {};
  std::size_t maxBodyBytes = std::numeric_limits<std::size_t>::max();
  std::function<bool(std::string_view chunk)> onBody = {};
  std::function<void(std::uint64_t received, std::uint64_t total)> onProgress = {};
  bool followRedirects = false;
  // The size of the pieces onBody receives at most; 0 leaves libcurl's default.
  std::size_t receiveBufferBytes = 0;
};

struct HttpResponse {
  long status = 0;
  std::string body = {};  // empty when the request streamed it through onBody
};

struct HttpError {
  enum class Kind { Network, Timeout, Cancelled, TooLarge, Aborted };
  Kind kind = Kind::Network;
  std::string message = {};  // libcurl's own text for network failures
};

std::expected<HttpResponse, HttpError> httpRequest(const HttpRequest& request);

}  // namespace mathloom::net
