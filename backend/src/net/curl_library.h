#pragma once
// libcurl's entry points, loaded at the first HTTP exchange rather than at
// process start: libcurl and the libraries it brings (TLS, LDAP, SSH, RTMP
// and theirs, about fifteen) would otherwise be bound by the loader before
// every start, while most runs send nothing until the update check.

#include <curl/curl.h>

#include <expected>
#include <string>

namespace mathloom::net {

struct CurlLibrary {
  decltype(&curl_easy_init) easyInit;
  decltype(&curl_easy_setopt) easySetopt;
  decltype(&curl_easy_perform) easyPerform;
  decltype(&curl_easy_getinfo) easyGetinfo;
  decltype(&curl_easy_cleanup) easyCleanup;
  decltype(&curl_easy_strerror) easyStrerror;
  decltype(&curl_slist_append) slistAppend;
  decltype(&curl_slist_free_all) slistFreeAll;
};

// The library, opened and initialised (curl_global_init) by the first
// caller; later callers get the same answer, a failure included.
const std::expected<CurlLibrary, std::string>& curlLibrary();

}  // namespace mathloom::net
