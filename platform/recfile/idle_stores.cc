#include "platform/recfile/idle_stores.h"

#include <pthread.h>
#include <stdlib.h>
#include <unistd.h>

#include <list>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/recfile/log_write_back.h"

namespace qv::rf {
namespace {

class ProcessStores final : public IdleStores {
 public:
  std::unique_ptr<IndexedStore> Take(const std::string& host_path) override {
    std::lock_guard<std::mutex> lock(mu_);
    ForgetParentsStores();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->first == host_path) {
        std::unique_ptr<IndexedStore> store = std::move(it->second);
        kept_.erase(it);
        return store;
      }
    }
    return nullptr;
  }

  void Keep(const std::string& host_path, std::unique_ptr<IndexedStore> store) override {
    std::vector<std::unique_ptr<IndexedStore>> ending;  // ended outside the lock
    std::unique_ptr<IndexedStore> evicted;
    {
      std::lock_guard<std::mutex> lock(mu_);
      ForgetParentsStores();
      if (exited_) {
        ending.push_back(std::move(store));
      } else {
        if (!hooks_) {
          hooks_ = true;
          // After the write-back thread's handlers, so that before a fork
          // this one runs first: the kept connections' closes wait for their
          // files' write-backs, which the thread's own handler then no
          // longer serves (log_write_back.h).
          InstallWriteBackHandlers();
          ::atexit(&EndAtExit);
          ::pthread_atfork(&EndBeforeFork, nullptr, nullptr);
        }
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
          if (it->first == host_path) {
            ending.push_back(std::move(it->second));
            kept_.erase(it);
            break;
          }
        }
        kept_.emplace_front(host_path, std::move(store));
        if (kept_.size() > kMostKept) {
          evicted = std::move(kept_.back().second);
          kept_.pop_back();
        }
      }
    }
    // Making room writes back only a log over the bound: a posting that opens
    // more files than are kept pays no disk sync for it.
    LetGoKeptStore(std::move(evicted));
  }

  void End(const std::string& host_path) override { Take(host_path).reset(); }

  void EndAll() override {
    std::list<std::pair<std::string, std::unique_ptr<IndexedStore>>> ending;
    {
      std::lock_guard<std::mutex> lock(mu_);
      ForgetParentsStores();
      ending.swap(kept_);
    }
  }

 private:
  static void EndAtExit() {
    ProcessStores& self = Instance();
    {
      std::lock_guard<std::mutex> lock(self.mu_);
      self.ForgetParentsStores();
      self.exited_ = true;  // stores closed from here on are ended at once
    }
    self.EndAll();
  }

  // A child made by fork() inherits SQLite's record of the parent's
  // connections and their locks, and would open the same files on that
  // false record; so the connections go before the fork, as if every file
  // had been closed. (posix_spawn, which starts the run units, runs no fork
  // handlers and needs none: the child runs another program at once.)
  static void EndBeforeFork() { Instance().EndAll(); }

  // Called with mu_ held.
  void ForgetParentsStores() {
    const pid_t me = ::getpid();
    if (me == owner_) return;
    for (auto& entry : kept_) entry.second.release();  // the parent's: neither used nor ended
    kept_.clear();
    owner_ = me;
  }

 public:
  static ProcessStores& Instance() {
    // Never destroyed: stores may be closed by destructors that run late in
    // the process's exit.
    static ProcessStores* stores = new ProcessStores;
    return *stores;
  }

 private:
  std::mutex mu_;
  pid_t owner_ = ::getpid();
  bool hooks_ = false;  // the exit and fork handlers are in place
  bool exited_ = false;
  // The most recently kept first.
  std::list<std::pair<std::string, std::unique_ptr<IndexedStore>>> kept_;
};

}  // namespace

IdleStores& ProcessIdleStores() { return ProcessStores::Instance(); }

}  // namespace qv::rf
