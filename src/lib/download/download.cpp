#include "lib/download/download.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "lib/create_dirs.h"
#include "lib/download/http_client.h"
#include "lib/download/http_headers.h"
#include "lib/download/http_status.h"
#include "lib/os_error.h"
#include "lib/unique_fd.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::lib::download";
constexpr long RECEIVE_BUFFER_SIZE = 256 * 1024;

struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_api().slist_free_all(list); }
};

// What the body callback decided and met.
struct Transfer {
  CURL* curl = nullptr;
  int fd = -1;
  bool resuming = false;
  bool decided = false;
  long status = 0;
  bool status_refused = false;  // not 2xx: the body is not read
  int write_errno = 0;
  std::string response_headers;
};

void log_response(const Transfer& transfer, const std::string& url) {
  if (!log_enabled(logging::Level::Debug, LOG_TARGET)) return;
  char* effective = nullptr;
  curl_api().easy_getinfo(transfer.curl, CURLINFO_EFFECTIVE_URL, &effective);
  log_debug(LOG_TARGET, "url {} Response: Response {{ url: \"{}\", status: {}, headers: {:?} }}", url,
            effective ? effective : url.c_str(), transfer.status, transfer.response_headers);
}

// Called once the final response's status is known, before any of its body is written.
bool decide_on_status(Transfer& transfer) {
  transfer.decided = true;
  curl_api().easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &transfer.status);
  if (transfer.status < 200 || transfer.status > 299) {
    transfer.status_refused = true;
    return false;
  }
  // A server that ignores the range sends the whole file: start it over rather than
  // appending a second copy behind the part we had.
  if (transfer.resuming && transfer.status == 200) {
    log_info(LOG_TARGET, "The server sent the whole file instead of the range; starting it over");
    if (::ftruncate(transfer.fd, 0) != 0 || ::lseek(transfer.fd, 0, SEEK_SET) < 0) {
      transfer.write_errno = errno;
      return false;
    }
  }
  return true;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (!transfer.decided && !decide_on_status(transfer)) return 0;
  size_t left = size * count;
  while (left > 0) {
    const ssize_t written = ::write(transfer.fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      transfer.write_errno = errno;
      return 0;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return size * count;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // A new status line starts the headers of the next response (after a redirect).
  if (line.substr(0, 5) == "HTTP/") transfer.response_headers.clear();
  else if (line != "\r\n") transfer.response_headers.append(line.substr(0, line.find_last_not_of("\r\n") + 1)).append("; ");
  return size * count;
}

// Steps before the request: the file is removed, created or kept for appending.
Result<int> prepare_output(const DownloadRequest& request, uint64_t& start) {
  struct stat info;
  if (::stat(request.output_path.c_str(), &info) == 0) {
    if (request.resume) {
      start = static_cast<uint64_t>(info.st_size);
    } else if (::unlink(request.output_path.c_str()) != 0) {
      return os_error(errno);
    }
  } else if (const auto slash = request.output_path.rfind('/'); slash != std::string::npos && slash > 0) {
    if (auto made = create_dir_all(request.output_path.substr(0, slash)); !made) {
      log_error(LOG_TARGET, "Failed to create parent directory: {}", made.message());
      return make_error("Failed to create parent directory: " + made.message());
    }
  }
  log_debug(LOG_TARGET, "file open");
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (request.resume ? O_APPEND : 0);
  const int fd = ::open(request.output_path.c_str(), flags, 0666);
  if (fd < 0) return os_error(errno);
  log_debug(LOG_TARGET, "file seek to start: {}", start);
  if (::lseek(fd, static_cast<off_t>(start), SEEK_SET) < 0) {
    const int error = errno;
    ::close(fd);
    return os_error(error);
  }
  return fd;
}

Result<std::unique_ptr<curl_slist, HeaderListDeleter>> request_headers(const DownloadRequest& request,
                                                                      uint64_t start) {
  std::unique_ptr<curl_slist, HeaderListDeleter> list;
  const auto append = [&list](const std::string& line) {
    list.reset(curl_api().slist_append(list.release(), line.c_str()));
  };
  for (const auto& [name, value] : request.headers) {
    if (!is_valid_header_name(name)) return make_error("invalid HTTP header name");
    if (!is_valid_header_value(value)) return make_error("failed to parse header value");
    // "Name:" with nothing after it would tell the client to drop the header instead.
    append(value.empty() ? name + ";" : name + ": " + value);
  }
  if (request.resume) append("Range: bytes=" + std::to_string(start) + "-");
  return list;
}

}  // namespace

Status download_file(const DownloadRequest& request) {
  log_info(LOG_TARGET, "Downloading file from {} to {}", request.url, request.output_path);
  if (auto checked = check_url_text(request.url); !checked) return checked;
  // Before the output is opened: without the client nothing may be touched.
  if (const auto& library = curl_library(); !library) return library.error();
  uint64_t start = 0;
  auto fd = prepare_output(request, start);
  if (!fd) return std::move(fd).error();
  UniqueFd file(*fd);

  auto headers = request_headers(request, start);
  if (!headers) return std::move(headers).error();

  char error_text[CURL_ERROR_SIZE];
  auto client = make_http_client(request.url, error_text);
  if (!client) return std::move(client).error();
  CurlHandle curl = std::move(*client);
  Transfer transfer;
  transfer.curl = curl.get();
  transfer.fd = file.get();
  transfer.resuming = request.resume && start > 0;

  curl_api().easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers->get());
  curl_api().easy_setopt(curl.get(), CURLOPT_BUFFERSIZE, RECEIVE_BUFFER_SIZE);
  curl_api().easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_body);
  curl_api().easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
  curl_api().easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, on_header);
  curl_api().easy_setopt(curl.get(), CURLOPT_HEADERDATA, &transfer);

  log_debug(LOG_TARGET, "request send");
  const CURLcode code = curl_api().easy_perform(curl.get());
  if (!transfer.decided && code == CURLE_OK) decide_on_status(transfer);
  if (transfer.decided) log_response(transfer, request.url);

  if (transfer.write_errno != 0) return os_error(transfer.write_errno);
  if (transfer.status == 416) {
    log_info(LOG_TARGET, "File already downloaded");
    return {};
  }
  if (transfer.status_refused) {
    const std::string text = "Error downloading file: " + status_with_reason(transfer.status) + ". URL: " + request.url;
    log_error(LOG_TARGET, "{}", text);
    return make_error(text);
  }
  if (code != CURLE_OK) return make_error(http_client_error(code, error_text));
  log_debug(LOG_TARGET, "Downloaded file: {}", request.output_path);
  return {};
}

}  // namespace trevanquil
