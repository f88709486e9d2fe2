#pragma once
// A real HTTP server on 127.0.0.1 for the download tests, running on its own thread for
// the object's lifetime, remembering the headers of every request it saw.

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace trevanquil::test {

class LocalServer {
 public:
  LocalServer();
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Handlers are added before start(); the server answers once start() returns.
  httplib::Server& routes() { return server_; }
  void start();

  int port() const { return port_; }
  std::string url(const std::string& path) const;

  // Headers of each request in arrival order (name as sent; repeated names kept).
  std::vector<std::multimap<std::string, std::string>> requests();

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::multimap<std::string, std::string>> requests_;
};

}  // namespace trevanquil::test
