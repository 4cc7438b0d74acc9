// The main program's side of the sign-on channel: it answers a report
// launcher that asks whether the user named on its command line is the one
// signed on in the main program right now.
//
// A command line can be typed by anyone, so the answer rests on what the
// kernel says of the asking process, never on what it sends:
//   * the question comes over a local socket in the private channel folder
//     (channel_folder.h), named after this process's id;
//   * the asker's credentials (SO_PEERCRED) must show the same user as this
//     process, and a process that this program started through StartAsker
//     and that is still its child;
//   * the name asked about must equal the signed-on user over all ten bytes,
//     and somebody must be signed on.
// Anything else is answered "refused".
//
// The channel answers from a thread of its own, so that a launcher gets its
// answer while the main program waits in a screen or in a module. The
// signed-on user and the registered askers are the only state the two
// threads share.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

namespace qv::signon {

class ChannelServer {
 public:
  ChannelServer();
  ~ChannelServer();  // Stop
  ChannelServer(const ChannelServer&) = delete;
  ChannelServer& operator=(const ChannelServer&) = delete;

  // Opens the socket and starts answering. False, with one line on the
  // standard error naming the reason, when the folder is not private or the
  // socket cannot be opened; no question is answered then.
  bool Start();
  bool running() const;
  const std::string& socket_path() const;

  // The signed-on user (ten bytes); all blanks while nobody is signed on.
  void SetSignedOnUser(const char* user10);

  // Runs `spawn`, which starts a process and returns its id (0 or less when
  // nothing was started), and lets that process ask. No question is answered
  // while `spawn` runs, so the new process cannot ask before it is known.
  void StartAsker(const std::function<pid_t()>& spawn);

  // Stops answering and removes the socket.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qv::signon
