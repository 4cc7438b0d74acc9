// The indexed-file stores of this process whose open has ended, kept for the
// next open of the same file (sqlite_store.cc says why and when one may
// serve again). One process-wide set, at most kMostKept stores: keeping one
// more lets go of the store idle longest, which waits for no write-back of
// its log (sqlite_store.cc says what becomes of the log). Every other store
// ends through its destructor.
//
// The stores kept are ended before the process forks (a child made by
// fork() must not inherit SQLite connections), and when it exits, so that
// each file's log is written back as the last close always did. A child
// that still finds stores of its parent forgets them, never using or ending
// them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/recfile/backend.h"

namespace qv::rf {

class IdleStores {
 public:
  static constexpr std::size_t kMostKept = 16;

  // The store kept for this host path, or nullptr.
  virtual std::unique_ptr<IndexedStore> Take(const std::string& host_path) = 0;
  // Keeps a store whose open ended (ending the one kept for the same path).
  virtual void Keep(const std::string& host_path, std::unique_ptr<IndexedStore> store) = 0;
  // Ends the store kept for this host path / every store kept.
  virtual void End(const std::string& host_path) = 0;
  virtual void EndAll() = 0;

 protected:
  ~IdleStores() = default;
};

IdleStores& ProcessIdleStores();

}  // namespace qv::rf
