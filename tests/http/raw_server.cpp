/*
 * Serves one fixed reply over raw sockets. The constructor listens on a kernel-chosen loopback
 * port and starts serve on a thread. serve answers one connection at a time until the destructor
 * sets stopping_ and joins it.
 */
#include "http/raw_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace trevanquil::test {

RawServer::RawServer(std::string response) : response_(std::move(response)) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Port zero in the zeroed address lets the kernel choose a port; getsockname then reads back the
  // port it chose.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_fd_, 8) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("raw server could not listen");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawServer::~RawServer() {
  stopping_ = true;
  thread_.join();
  ::close(listen_fd_);
}

std::string RawServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string RawServer::last_request() const {
  std::lock_guard lock(mutex_);
  return last_request_;
}

void RawServer::serve() {
  while (!stopping_) {
    pollfd waiting{listen_fd_, POLLIN, 0};
    // The 20 ms poll timeout lets the loop recheck stopping_, so the destructor's join waits at
    // most about that long.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::string request;
    char buffer[4096];
    // Reading stops at the blank line that ends the head, or when the peer closes. A request body
    // is never read.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = ::read(client, buffer, sizeof buffer);
      if (got <= 0) break;
      request.append(buffer, static_cast<size_t>(got));
    }
    {
      std::lock_guard lock(mutex_);
      last_request_ = request;
    }
    size_t sent = 0;
    while (sent < response_.size()) {
      // MSG_NOSIGNAL keeps a client that has already closed from raising SIGPIPE. A failed send
      // just ends the reply.
      const ssize_t wrote = ::send(client, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
      if (wrote <= 0) break;
      sent += static_cast<size_t>(wrote);
    }
    ::close(client);
  }
}

}  // namespace trevanquil::test
