#include "platform/recfile/log_write_back.h"

#include <pthread.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/recfile/log_files.h"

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
//
// A log cut to nothing is started again by the next commit to the file,
// which writes the log's header and syncs it (and, on a connection's first
// sync of its log, the folder). So that these syncs too are paid here and
// not by the program that writes next, a cut log is started at once with
// one commit that leaves what the file holds as it was (the stored layout,
// changed and put back): the next commit adds to a started log and syncs
// nothing, and the next first open reads one page of log.
void WriteBackNow(const std::string& host_path, bool cut) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(host_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                      LogFilesName()) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 0);
    // The statement, not sqlite3_wal_checkpoint_v2: a connection that has
    // read nothing yet has not opened the log, and only a statement opens it.
    // Its row begins with 1 when a reader or writer stopped the write-back.
    const auto write_back = [db](const char* statement) {
      sqlite3_stmt* s = nullptr;
      bool whole = false;
      if (sqlite3_prepare_v2(db, statement, -1, &s, nullptr) == SQLITE_OK &&
          sqlite3_step(s) == SQLITE_ROW) {
        whole = sqlite3_column_int(s, 0) == 0;
      }
      sqlite3_finalize(s);
      return whole;
    };
    // A cut holds the file's writers off while it lasts, so the pages go
    // back first without it, and the cut then finds little or nothing left.
    bool whole = write_back("PRAGMA wal_checkpoint(PASSIVE)");
    if (cut) whole = write_back("PRAGMA wal_checkpoint(TRUNCATE)");
    if (cut && whole) {
      // SQLite writes nothing for an update that leaves the value as it was,
      // so the value is changed and put back inside the one transaction.
      sqlite3_exec(db,
                   "PRAGMA synchronous=NORMAL;BEGIN IMMEDIATE;"
                   "UPDATE qv_meta SET value=value||'.' WHERE name='layout';"
                   "UPDATE qv_meta SET value=substr(value,1,length(value)-1) WHERE name='layout';"
                   "COMMIT",
                   nullptr, nullptr, nullptr);
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  sqlite3_close_v2(db);
}

// What is asked of the thread for one file, served in the order of who
// asked. A writer's write-back keeps its log from growing without end, so
// it comes first. A close's handing over comes next: the next open of the
// file in the process waits for it. A cut asked by a let-go only saves the
// next connection the reading of the log, so it comes last, and one that
// finds every place taken takes the place of the last request of a later
// rank (a let-go's cut, whose log just stays).
enum class Asker { kWriter, kClose, kLetGo };

struct Request {
  std::string host_path;
  bool cut = false;  // cut the log and start it again once it is all back
  Asker by = Asker::kLetGo;
  std::vector<std::shared_ptr<HandedWriteBack>> handed;  // filled in when it is done
};

// Fills in what waits for a request once it is done (`found`: with the
// file's identity as it stands now) or dropped.
void FillIn(Request& r, bool found) {
  FileIdentity now;
  bool is_dir = false;
  if (!found || !Identify(r.host_path, &now, &is_dir) || is_dir) now = FileIdentity{};
  for (const std::shared_ptr<HandedWriteBack>& h : r.handed) {
    h->done = true;
    h->after = now;
  }
  r.handed.clear();
}

class Writer {
 public:
  static Writer& Instance() { return *Current(); }

  // `handed`: for a close's handing over (HandOverWriteBacks), which asks
  // for no write-back of its own unless it cuts, the record of it, made
  // once it has something to wait for.
  bool Ask(const std::string& host_path, bool cut,
           std::shared_ptr<HandedWriteBack>* handed = nullptr) {
    std::lock_guard<std::mutex> lock(mu_);
    if (ending_) return false;
    const Asker by = handed != nullptr ? Asker::kClose : cut ? Asker::kLetGo : Asker::kWriter;
    const auto hand_over_to = [handed](Request& r) {
      if (handed == nullptr) return;
      *handed = std::make_shared<HandedWriteBack>();
      r.handed.push_back(*handed);
    };
    // A file already waiting is written back once, cut if either asked so,
    // in the place of the earlier of the two askers; one being written back
    // now is asked again only to be cut.
    for (auto a = waiting_.begin(); a != waiting_.end(); ++a) {
      if (a->host_path != host_path) continue;
      a->cut = a->cut || cut;
      hand_over_to(*a);
      if (by < a->by) {
        Request r = std::move(*a);
        r.by = by;
        waiting_.erase(a);
        waiting_.insert(FirstAfter(by), std::move(r));
      }
      return true;
    }
    if (running_ && current_.host_path == host_path && (current_.cut || !cut)) {
      hand_over_to(current_);
      return true;
    }
    if (handed != nullptr && !cut) return false;
    if (waiting_.size() >= kMostWaiting) {
      if (waiting_.back().by <= by) return false;
      FillIn(waiting_.back(), /*found=*/false);
      waiting_.pop_back();
      done_.notify_all();
    }
    if (!started_) {
      started_ = true;
      std::thread([this] { Loop(); }).detach();
      InstallHandlers();
    }
    Request r{host_path, cut, by, {}};
    hand_over_to(r);
    waiting_.insert(FirstAfter(by), std::move(r));
    wake_.notify_one();
    return true;
  }

  static void InstallHandlers() {
    static std::once_flag hooks;
    std::call_once(hooks, [] {
      ::pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild);
      ::atexit(&AtExit);
    });
  }

  void Await(const std::string* host_path) {
    std::unique_lock<std::mutex> lock(mu_);
    done_.wait(lock, [&] { return host_path != nullptr ? !Asked(*host_path) : Idle(); });
  }

  bool Done(const HandedWriteBack& handed) {
    std::lock_guard<std::mutex> lock(mu_);
    return handed.done;
  }

  FileIdentity Await(const HandedWriteBack& handed) {
    std::unique_lock<std::mutex> lock(mu_);
    done_.wait(lock, [&] { return handed.done; });
    return handed.after;
  }

 private:
  bool Asked(const std::string& host_path) const {
    return (running_ && current_.host_path == host_path) ||
           std::any_of(waiting_.begin(), waiting_.end(),
                       [&](const Request& a) { return a.host_path == host_path; });
  }
  bool Idle() const { return !running_ && waiting_.empty(); }
  // Where the requests of a later rank than `by` begin (a request of that
  // rank goes before them, after those of its own).
  std::deque<Request>::iterator FirstAfter(Asker by) {
    return std::find_if(waiting_.begin(), waiting_.end(),
                        [by](const Request& r) { return r.by > by; });
  }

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
      FillIn(current_, /*found=*/true);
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
  // The parent's writer (its lock, its waits) is left as the fork found it,
  // where the child can still reach it.
  static void AfterForkInChild() {
    static auto* parents = new std::vector<Writer*>;
    parents->push_back(Current());
    Current() = new Writer;
  }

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

std::shared_ptr<HandedWriteBack> HandOverWriteBacks(const std::string& host_path, bool cut) {
  std::shared_ptr<HandedWriteBack> handed;
  if (!Writer::Instance().Ask(host_path, cut, &handed)) return nullptr;
  return handed;
}

bool HandedWriteBacksDone(const HandedWriteBack& handed) { return Writer::Instance().Done(handed); }

FileIdentity AwaitHandedWriteBacks(const HandedWriteBack& handed) {
  return Writer::Instance().Await(handed);
}

void AwaitWriteBack(const std::string& host_path) { Writer::Instance().Await(&host_path); }

void AwaitWriteBacks() { Writer::Instance().Await(nullptr); }

void InstallWriteBackHandlers() { Writer::InstallHandlers(); }

}  // namespace qv::rf
