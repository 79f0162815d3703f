/*
 * Runs one blocking HTTP exchange on a libcurl easy handle. httpRequest builds the handle, the
 * header list and a Transfer on its own stack, then easyPerform calls onData and onProgress on the
 * same thread until the exchange ends. The callbacks can only tell libcurl to stop, so they note
 * the reason in the Transfer, and httpRequest turns that note into the error kind afterwards.
 */
#include "net/http_client.h"

#include <memory>

#include "net/curl_library.h"

namespace mathloom::net {

namespace {

// State of one exchange, shared by httpRequest and both callbacks. It refers to the caller's
// request instead of copying it, so that request must stay alive and unchanged until easyPerform
// returns.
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
  // The count includes the current chunk before it is delivered. With a limit of 10 and chunks of
  // 6 and 6 bytes, the second makes 12 and is dropped whole, so the receiver has seen 6 bytes; a
  // body of exactly 10 passes.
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
    // Any value but 0 makes easyPerform return an error.
    return 1;
  }
  if (t->request.onProgress) t->request.onProgress(static_cast<std::uint64_t>(now), static_cast<std::uint64_t>(total));
  return 0;
}

bool isSafeHeaderText(std::string_view text) {
  // The explicit length 3 keeps the NUL in the searched set; built from the bare literal, the view
  // would end before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

struct CurlDeleter {
  const CurlLibrary* curl;
  void operator()(CURL* c) const { curl->easyCleanup(c); }
};
struct SlistDeleter {
  const CurlLibrary* curl;
  void operator()(curl_slist* l) const { curl->slistFreeAll(l); }
};

}  // namespace

std::expected<HttpResponse, HttpError> httpRequest(const HttpRequest& request) {
  // A stop requested beforehand is answered before libcurl is even looked up.
  if (request.cancel.stop_requested()) return std::unexpected(HttpError{HttpError::Kind::Cancelled, "cancelled"});
  const auto& library = curlLibrary();
  if (!library) return std::unexpected(HttpError{HttpError::Kind::Network, library.error()});
  const CurlLibrary& lib = *library;
  std::unique_ptr<CURL, CurlDeleter> curl(lib.easyInit(), CurlDeleter{&lib});
  if (!curl) return std::unexpected(HttpError{HttpError::Kind::Network, "cannot start an HTTP request"});
  CURL* c = curl.get();

  // Appending keeps the list's head once it has one, so the owner stays valid.
  std::unique_ptr<curl_slist, SlistDeleter> headers(nullptr, SlistDeleter{&lib});
  for (const auto& [name, value] : request.headers) {
    // A value is sent as one line as it stands: a line break in it (a token
    // from a queue file, say) would start a header of its own.
    if (!isSafeHeaderText(name) || !isSafeHeaderText(value)) {
      return std::unexpected(HttpError{HttpError::Kind::Network, "invalid header \"" + name + "\": it contains a line break or NUL"});
    }
    // libcurl copies the string, so the temporary may go. On failure the entries added so far
    // still belong to `headers` and are freed with it.
    curl_slist* head = lib.slistAppend(headers.get(), (name + ": " + value).c_str());
    if (!head) return std::unexpected(HttpError{HttpError::Kind::Network, "out of memory"});
    if (!headers) headers.reset(head);
  }

  Transfer transfer{.request = request};
  char errorText[CURL_ERROR_SIZE] = {};
  lib.easySetopt(c, CURLOPT_URL, request.url.c_str());
  lib.easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // libcurl reads these options from variadic arguments as long, hence 1L and the casts below
  // instead of plain int values.
  lib.easySetopt(c, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
  lib.easySetopt(c, CURLOPT_MAXREDIRS, 5L);
  lib.easySetopt(c, CURLOPT_NOSIGNAL, 1L);  // threads: no SIGALRM for name lookups
  lib.easySetopt(c, CURLOPT_ERRORBUFFER, errorText);
  lib.easySetopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  // CUSTOMREQUEST changes only the method word; without NOBODY libcurl would wait for a body that
  // a HEAD response never carries.
  if (request.method == "HEAD") lib.easySetopt(c, CURLOPT_NOBODY, 1L);
  if (!request.body.empty() || request.method == "POST" || request.method == "PUT") {
    // libcurl does not copy these bytes but reads them from the request during the transfer. The
    // explicit size lets a body contain NUL bytes and lets an empty POST go out with length 0.
    lib.easySetopt(c, CURLOPT_POSTFIELDS, request.body.data());
    lib.easySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  lib.easySetopt(c, CURLOPT_HTTPHEADER, headers.get());
  lib.easySetopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  lib.easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
  lib.easySetopt(c, CURLOPT_WRITEFUNCTION, onData);
  lib.easySetopt(c, CURLOPT_WRITEDATA, &transfer);
  lib.easySetopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  lib.easySetopt(c, CURLOPT_XFERINFODATA, &transfer);
  // libcurl leaves progress calls off by default; without this line onProgress would never run and
  // a stop request would go unnoticed.
  lib.easySetopt(c, CURLOPT_NOPROGRESS, 0L);
  if (request.receiveBufferBytes > 0)
    lib.easySetopt(c, CURLOPT_BUFFERSIZE, static_cast<long>(request.receiveBufferBytes));

  const CURLcode code = lib.easyPerform(c);
  if (code != CURLE_OK) {
    using Kind = HttpError::Kind;
    // The flags come before the code, which for a stop by a callback names only a write error or
    // an abort.
    if (transfer.cancelled) return std::unexpected(HttpError{Kind::Cancelled, "cancelled"});
    if (transfer.tooLarge)
      return std::unexpected(HttpError{Kind::TooLarge, "response body larger than " +
                                                           std::to_string(request.maxBodyBytes) + " bytes"});
    if (transfer.aborted) return std::unexpected(HttpError{Kind::Aborted, "aborted by the receiver"});
    // The buffer starts out empty and stays so when libcurl has no details to give; the general
    // text for the code then stands in.
    const std::string text = errorText[0] ? errorText : lib.easyStrerror(code);
    return std::unexpected(HttpError{code == CURLE_OPERATION_TIMEDOUT ? Kind::Timeout : Kind::Network, text});
  }
  HttpResponse response;
  lib.easyGetinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
  response.body = std::move(transfer.body);
  return response;
}

}  // namespace mathloom::net
