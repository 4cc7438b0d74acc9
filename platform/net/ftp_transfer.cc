/*
 * Fetches files from an FTP server with libcurl, on one easy handle that is kept from call to call
 * so that its connection can be reused. Logging in needs an open session, and entering the folder
 * or fetching a file needs the login. A step that fails sets failed_ and returns false. A fetch
 * streams through a size-limited Sink into a temporary file, which takes the target's name once it
 * is complete.
 */
#include "platform/net/ftp_transfer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "platform/sys/paths.h"

namespace qv::net {
namespace {

CURL* H(void* p) { return static_cast<CURL*>(p); }

size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

// Where a fetch writes, and how far it may go.
struct Sink {
  int fd = -1;
  long long written = 0;
  long long limit = 0;
};

size_t WriteToFd(char* data, size_t size, size_t n, void* sink_ptr) {
  Sink& sink = *static_cast<Sink*>(sink_ptr);
  // The limit is inclusive and tested before writing: with limit 100 and 90 written, a block of 10
  // passes, while one of 11 ends the transfer and none of it is written.
  const size_t total = size * n;
  // Returning less than was handed ends the transfer with an error.
  if (sink.written + static_cast<long long>(total) > sink.limit) return 0;
  size_t done = 0;
  while (done < total) {
    const ssize_t w = ::write(sink.fd, data + done, total - done);
    if (w <= 0) return 0;
    done += static_cast<size_t>(w);
  }
  sink.written += static_cast<long long>(total);
  return total;
}

bool UnreservedByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

// A host is a name or an address; anything that could change the URL's
// meaning (user parts, paths, blanks) makes it no host at all.
bool PlainHost(const std::string& host) {
  if (host.empty()) return false;
  for (unsigned char c : host) {
    // Colons and brackets let a literal IPv6 address such as [::1] through.
    if (!(UnreservedByte(c) || c == ':' || c == '[' || c == ']')) return false;
  }
  return true;
}

}  // namespace

std::string RemoteUrlPath(std::string_view remote_name) {
  static const char kHex[] = "0123456789ABCDEF";
  // An FTP URL's path is relative to the login folder; an encoded slash in front makes it start at
  // the root. Leading slashes of the name are dropped, so /upd/a b.txt becomes %2Fupd/a%20b.txt.
  std::string out = "%2F";
  std::size_t i = 0;
  while (i < remote_name.size() && remote_name[i] == '/') ++i;
  for (; i < remote_name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(remote_name[i]);
    if (c == '/' || UnreservedByte(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

FtpTransfer::FtpTransfer(UpdateServerSettings settings) : settings_(std::move(settings)) {}

FtpTransfer::~FtpTransfer() { CloseInternetHandles(); }

bool FtpTransfer::Fail() {
  failed_ = '1';
  return false;
}

bool FtpTransfer::LoadInternetLibrary() {
  static std::once_flag once;
  static CURLcode init = CURLE_FAILED_INIT;
  // The set-up runs once per process, and its stored result answers later calls, from other
  // objects too.
  std::call_once(once, [] { init = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return init == CURLE_OK ? true : Fail();
}

bool FtpTransfer::OpenInternetSession() {
  session_ = curl_easy_init();
  if (!session_) return Fail();
  CURL* c = H(session_);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "FTPprogram");
  // Direct access: no proxy, whatever the environment names.
  curl_easy_setopt(c, CURLOPT_PROXY, "");
  curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 0L);  // PASV: passive mode
  curl_easy_setopt(c, CURLOPT_FTP_USE_EPRT, 0L);
  curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);  // binary (TYPE I)
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, settings_.connect_timeout);
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, settings_.stall_timeout);
  // Less than 1 byte per second for stall_timeout seconds aborts a transfer, however much of its
  // total time is left.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, settings_.stall_timeout);
  switch (settings_.tls) {
    case TlsUse::kOff:
      curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
      break;
    case TlsUse::kWhenOffered:
      curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
      // Opportunistic: it hides the password from a passive listener; the
      // batch's signature, not the channel, carries its integrity.
      curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
      break;
    case TlsUse::kRequired:
      curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
      // Unlike the TRY case, the request fails when the server does not grant TLS.
      curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
      if (!settings_.ca_file.empty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, sys::MapPath(settings_.ca_file).c_str());
      }
      break;
  }
  curl_easy_setopt(c, CURLOPT_USERNAME, settings_.account.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, settings_.password.c_str());
  return true;
}

std::string FtpTransfer::ServerUrl() const {
  return "ftp://" + settings_.host + ":" + std::to_string(settings_.port) + "/";
}

bool FtpTransfer::Perform(const std::string& url, bool nobody, void* sink, long timeout) {
  CURL* c = H(session_);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_TIMEOUT, timeout);
  // This refuses a file whose announced size is over the limit; WriteToFd also stops one whose
  // size is not known beforehand. Without a sink, the value 0 means no limit.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(sink ? static_cast<Sink*>(sink)->limit : 0));
  curl_easy_setopt(c, CURLOPT_NOBODY, nobody ? 1L : 0L);
  if (sink) {
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteToFd);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, sink);
  } else {
    // Set again on each request, because the handle would otherwise keep the pointer to an earlier
    // fetch's Sink, a local variable that is gone.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
  }
  return curl_easy_perform(c) == CURLE_OK;
}

bool FtpTransfer::ConnectUpdateServer() {
  if (!session_ || !PlainHost(settings_.host)) return Fail();
  // A request without a transfer: the connection and the login.
  if (!Perform(ServerUrl(), true, nullptr, settings_.control_timeout)) return Fail();
  connected_ = true;
  return true;
}

bool FtpTransfer::EnterUpdateFolder() {
  if (!connected_) return Fail();
  CURL* c = H(session_);
  // The folder itself is entered (CWD), on the logged-in connection.
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  // The trailing slash marks the last name as a folder, so that libcurl changes into it instead of
  // taking it for a file.
  const bool ok = Perform(ServerUrl() + RemoteUrlPath(folder_path()) +
                              (settings_.folder.empty() ? "" : "/"),
                          true, nullptr, settings_.control_timeout);
  // Put back whether or not the request worked, since fetches share the handle and name their
  // files by full path.
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  return ok ? true : Fail();
}

bool FtpTransfer::FetchServerFile(std::string_view remote_name, std::string_view local_win_path,
                                  FetchKind kind) {
  if (!connected_) return Fail();
  const std::string target = sys::MapPath(local_win_path);
  if (target.empty()) return Fail();
  // The temporary file lies beside the target, so that the rename stays on one file system and a
  // failed fetch leaves the old target as it was.
  std::string temp = target + ".partXXXXXX";
  Sink sink;
  sink.fd = ::mkstemp(temp.data());
  if (sink.fd < 0) return Fail();
  const bool batch = kind == FetchKind::kBatch;
  sink.limit = batch ? settings_.batch_max_bytes : settings_.control_max_bytes;
  const bool fetched = Perform(ServerUrl() + RemoteUrlPath(remote_name), false, &sink,
                               batch ? settings_.batch_timeout : settings_.control_timeout);
  // close can report a write error that write did not, so its result counts too.
  const bool closed = ::close(sink.fd) == 0;
  if (fetched && closed && std::rename(temp.c_str(), target.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return Fail();
}

void FtpTransfer::CloseInternetHandles() {
  if (session_) curl_easy_cleanup(H(session_));
  // Both fields are reset, so that a second call, such as the destructor's, does nothing and a
  // later fetch needs a new login.
  session_ = nullptr;
  connected_ = false;
}

}  // namespace qv::net
