/*
 * Runs a small threaded HTTP server whose answers a test can change while requests are in flight.
 * One acceptor thread takes connections and gives each its own thread, which reads a single
 * request, records it, waits while hanging is on, then sends the status and body in force at that
 * moment and closes. The mutex guards the mode, the answer and the recorded requests, and the
 * condition variable wakes held connections when the answer changes or the server stops.
 */
#pragma once
// A small HTTP server on 127.0.0.1 standing in for the reporting endpoint
// (and any other host) in tests. It records every request and answers as it
// is told: a status with a body, or hang (hold the connection open without
// answering until the server stops or the mode changes).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mathloom::testing {

// A listening socket on 127.0.0.1 at a port the system picks; `port` is set to it.
inline int listenOnLoopback(int& port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero from this initialisation, which asks the system for a free one, so servers
  // running at once do not collide.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listener, 16);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  // The system reports the port in network byte order.
  port = ntohs(addr.sin_port);
  return listener;
}

struct RecordedRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

class FixtureHttpServer {
 public:
  FixtureHttpServer() {
    // The socket and port are set before the acceptor starts, so that thread and baseUrl() read
    // them without the lock.
    listener_ = listenOnLoopback(port_);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~FixtureHttpServer() {
    {
      std::lock_guard lock(mu_);
      // Set under the lock, so a connection between testing its condition and going to sleep
      // cannot miss the wake-up below.
      stopping_ = true;
    }
    changed_.notify_all();
    // Once the acceptor has ended, the vector can no longer grow while the loop below walks it.
    // Held connections still send their reply before they finish.
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listener_);
  }

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

  void answer(int status, std::string body = {}) {
    std::lock_guard lock(mu_);
    hang_ = false;
    status_ = status;
    body_ = std::move(body);
    // Requests held by hang() wake here and send this new answer, not the one set when they
    // arrived.
    changed_.notify_all();
  }
  void hang() {
    std::lock_guard lock(mu_);
    hang_ = true;
  }

  // Returns a copy, because connection threads may append at the same time. A request is recorded
  // before its reply is sent, so a client that has its answer will find its request here.
  std::vector<RecordedRequest> requests() const {
    std::lock_guard lock(mu_);
    return requests_;
  }

 private:
  void acceptLoop() {
    while (true) {
      // The 20 ms limit lets the loop look at stopping_ regularly; a plain blocking accept would
      // keep the destructor waiting for a client.
      pollfd p{listener_, POLLIN, 0};
      ::poll(&p, 1, 20);
      {
        std::lock_guard lock(mu_);
        if (stopping_) return;
      }
      if (!(p.revents & POLLIN)) continue;
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      connections_.emplace_back([this, fd] { serve(fd); });
    }
  }

  static std::string lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF.
    std::ranges::transform(s, s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  }

  void serve(int fd) {
    std::string data;
    char buf[4096];
    std::size_t headerEnd;
    // The header block may arrive in several pieces, so reading goes on until the blank line is
    // found.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      // A client that leaves before its headers are complete is not recorded.
      if (n <= 0) return (void)::close(fd);
      data.append(buf, static_cast<std::size_t>(n));
    }
    RecordedRequest request;
    std::size_t lineEnd = data.find("\r\n");
    const std::string first = data.substr(0, lineEnd);
    request.method = first.substr(0, first.find(' '));
    // The path lies between the first and last space: in "GET /a HTTP/1.1" these are at 3 and 6,
    // so two characters are taken from 4.
    request.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
    std::size_t contentLength = 0;
    // The last header's line break is also the start of the blank line, so after it `at` is
    // headerEnd + 2 and the loop ends.
    for (std::size_t at = lineEnd + 2; at < headerEnd;) {
      const std::size_t end = data.find("\r\n", at);
      const std::string line = data.substr(at, end - at);
      const std::size_t colon = line.find(':');
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(' '));
      request.headers[lower(line.substr(0, colon))] = value;
      at = end + 2;
    }
    if (auto it = request.headers.find("content-length"); it != request.headers.end())
      contentLength = std::stoul(it->second);
    // The reads above may already have taken some or all of the body; only the rest is fetched
    // below. Without a Content-Length, this is all that is kept.
    request.body = data.substr(headerEnd + 4);
    while (request.body.size() < contentLength) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.body.append(buf, static_cast<std::size_t>(n));
    }
    std::unique_lock lock(mu_);
    // Recorded before the wait, so a test can see a request that is being held.
    requests_.push_back(request);
    changed_.wait(lock, [&] { return stopping_ || !hang_; });
    // Built under the lock so status and body belong to the same answer; the lock is then released
    // so a slow client does not block the others.
    const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Fixture\r\nContent-Length: " +
                              std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
    lock.unlock();
    for (std::size_t sent = 0; sent < reply.size();) {
      // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and could end
      // the whole test process.
      const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor only, joined after it

  mutable std::mutex mu_;
  std::condition_variable changed_;
  bool stopping_ = false;
  bool hang_ = false;
  int status_ = 204;
  std::string body_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace mathloom::testing
