#pragma once
// A bare TCP server on 127.0.0.1 that answers every connection with the same bytes and
// closes it: for answers a well-behaved HTTP library will not give (a 200 to a range
// request, a body shorter than its declared length).

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace trevanquil::test {

class RawServer {
 public:
  explicit RawServer(std::string response);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  std::string url(const std::string& path) const;
  // The head of the last request received.
  std::string last_request() const;

 private:
  void serve();

  std::string response_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::string last_request_;
  std::thread thread_;
};

}  // namespace trevanquil::test
