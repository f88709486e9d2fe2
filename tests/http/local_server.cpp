/*
 * Runs an httplib server on a loopback port in a background thread. The constructor installs a
 * hook that stores each request's headers. start binds the port and begins listening, and the
 * destructor stops the server and joins the thread.
 */
#include "http/local_server.h"

namespace trevanquil::test {

LocalServer::LocalServer() {
  // Recorded before the answer is sent, so a test sees it once its download returned.
  server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    std::multimap<std::string, std::string> headers(request.headers.begin(), request.headers.end());
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(headers));
    // Returning Unhandled lets the request go on to the registered routes.
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

void LocalServer::start() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  // The loop after this waits until the server reports it is running, so start returns only once
  // requests can be answered.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalServer::~LocalServer() {
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

std::string LocalServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::multimap<std::string, std::string>> LocalServer::requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace trevanquil::test
