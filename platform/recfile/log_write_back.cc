#include "platform/recfile/log_write_back.h"

#include <pthread.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/recfile/page_cache.h"

namespace qv::rf {
namespace {

// More files than this waiting means the thread falls behind the writers:
// they write back themselves.
constexpr std::size_t kMostWaiting = 16;

// One write-back: as far as no reader or writer of the file stops it (it
// never waits on them), through a connection that neither creates the file
// nor, at its close, writes back or removes anything. A write-back that cuts
// the log also cuts it to nothing once all of it is back and nobody reads
// it; otherwise the log keeps its size for the writes that go on.
void WriteBackNow(const std::string& host_path, bool cut) {
  sqlite3* db = nullptr;
  InstallPageCache();
  if (sqlite3_open_v2(host_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      nullptr) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 0);
    sqlite3_exec(db, cut ? "PRAGMA wal_checkpoint(TRUNCATE)" : "PRAGMA wal_checkpoint(PASSIVE)",
                 nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
}

struct Request {
  std::string host_path;
  bool cut = false;
};

class Writer {
 public:
  static Writer& Instance() { return *Current(); }

  bool Ask(const std::string& host_path, bool cut) {
    std::lock_guard<std::mutex> lock(mu_);
    if (ending_) return false;
    // A file already waiting is written back once, cut if either asked so;
    // one being written back now is asked again only to be cut.
    for (Request& a : waiting_) {
      if (a.host_path == host_path) {
        a.cut = a.cut || cut;
        return true;
      }
    }
    if (running_ && current_.host_path == host_path && (current_.cut || !cut)) return true;
    if (waiting_.size() >= kMostWaiting) return false;
    if (!started_) {
      started_ = true;
      std::thread([this] { Loop(); }).detach();
      static std::once_flag hooks;
      std::call_once(hooks, [] {
        ::pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild);
        ::atexit(&AtExit);
      });
    }
    waiting_.push_back(Request{host_path, cut});
    wake_.notify_one();
    return true;
  }

  void Await(const std::string* host_path) {
    std::unique_lock<std::mutex> lock(mu_);
    done_.wait(lock, [&] { return host_path != nullptr ? !Asked(*host_path) : Idle(); });
  }

 private:
  bool Asked(const std::string& host_path) const {
    return (running_ && current_.host_path == host_path) ||
           std::any_of(waiting_.begin(), waiting_.end(),
                       [&](const Request& a) { return a.host_path == host_path; });
  }
  bool Idle() const { return !running_ && waiting_.empty(); }

  void Loop() {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
      wake_.wait(lock, [&] { return !waiting_.empty(); });
      current_ = std::move(waiting_.front());
      waiting_.pop_front();
      running_ = true;
      lock.unlock();
      WriteBackNow(current_.host_path, current_.cut);
      lock.lock();
      running_ = false;
      done_.notify_all();
    }
  }

  // Before a fork the thread finishes what is asked and the lock is held
  // across the fork, so that the child finds no write-back half made and no
  // lock held by a thread it does not have; the child then starts afresh.
  static void BeforeFork() {
    Writer& w = Instance();
    std::unique_lock<std::mutex> lock(w.mu_);
    w.done_.wait(lock, [&] { return w.Idle(); });
    lock.release();
  }
  static void AfterForkInParent() { Instance().mu_.unlock(); }
  // The parent's writer (its lock, its waits) is left as the fork found it.
  static void AfterForkInChild() { Current() = new Writer; }

  // At exit the write-backs asked for are made, and no more are taken.
  static void AtExit() {
    Writer& w = Instance();
    std::unique_lock<std::mutex> lock(w.mu_);
    w.ending_ = true;
    w.done_.wait(lock, [&] { return w.Idle(); });
  }

  // Never destroyed: closes that run late in the process's exit may ask.
  static Writer*& Current() {
    static Writer* writer = new Writer;
    return writer;
  }

  std::mutex mu_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Request> waiting_;
  Request current_;
  bool running_ = false;
  bool started_ = false;
  bool ending_ = false;
};

}  // namespace

bool WriteBackSoon(const std::string& host_path) {
  return Writer::Instance().Ask(host_path, false);
}

bool CutLogSoon(const std::string& host_path) { return Writer::Instance().Ask(host_path, true); }

void AwaitWriteBack(const std::string& host_path) { Writer::Instance().Await(&host_path); }

void AwaitWriteBacks() { Writer::Instance().Await(nullptr); }

}  // namespace qv::rf
