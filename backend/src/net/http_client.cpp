#include "net/http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace mathloom::net {

namespace {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  const HttpRequest& request;
  std::string body = {};
  std::size_t received = 0;
  bool tooLarge = false;
  bool aborted = false;
  bool cancelled = false;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  t->received += n;
  if (t->received > t->request.maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // any other count than n ends the transfer
  }
  if (t->request.onBody) {
    if (!t->request.onBody(std::string_view(data, n))) {
      t->aborted = true;
      return 0;
    }
  } else {
    t->body.append(data, n);
  }
  return n;
}

// Called by libcurl about ten times a second even while nothing arrives,
// which is what makes cancellation prompt.
int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->request.cancel.stop_requested()) {
    t->cancelled = true;
    return 1;
  }
  if (t->request.onProgress) t->request.onProgress(static_cast<std::uint64_t>(now), static_cast<std::uint64_t>(total));
  return 0;
}

bool isSafeHeaderText(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

std::expected<HttpResponse, HttpError> httpRequest(const HttpRequest& request) {
  initCurlOnce();
  if (request.cancel.stop_requested()) return std::unexpected(HttpError{HttpError::Kind::Cancelled, "cancelled"});
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return std::unexpected(HttpError{HttpError::Kind::Network, "cannot start an HTTP request"});
  CURL* c = curl.get();

  // Appending keeps the list's head once it has one, so the owner stays valid.
  std::unique_ptr<curl_slist, SlistDeleter> headers;
  for (const auto& [name, value] : request.headers) {
    // A value is sent as one line as it stands: a line break in it (a token
    // from a queue file, say) would start a header of its own.
    if (!isSafeHeaderText(name) || !isSafeHeaderText(value)) {
      return std::unexpected(HttpError{HttpError::Kind::Network, "invalid header \"" + name + "\": it contains a line break or NUL"});
    }
    curl_slist* head = curl_slist_append(headers.get(), (name + ": " + value).c_str());
    if (!head) return std::unexpected(HttpError{HttpError::Kind::Network, "out of memory"});
    if (!headers) headers.reset(head);
  }

  Transfer transfer{.request = request};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // threads: no SIGALRM for name lookups
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.method == "HEAD") curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  if (request.receiveBufferBytes > 0)
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, static_cast<long>(request.receiveBufferBytes));

  const CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK) {
    using Kind = HttpError::Kind;
    if (transfer.cancelled) return std::unexpected(HttpError{Kind::Cancelled, "cancelled"});
    if (transfer.tooLarge)
      return std::unexpected(HttpError{Kind::TooLarge, "response body larger than " +
                                                           std::to_string(request.maxBodyBytes) + " bytes"});
    if (transfer.aborted) return std::unexpected(HttpError{Kind::Aborted, "aborted by the receiver"});
    const std::string text = errorText[0] ? errorText : curl_easy_strerror(code);
    return std::unexpected(HttpError{code == CURLE_OPERATION_TIMEDOUT ? Kind::Timeout : Kind::Network, text});
  }
  HttpResponse response;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
  response.body = std::move(transfer.body);
  return response;
}

}  // namespace mathloom::net
