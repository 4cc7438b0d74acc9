// SQLite's own page cache, with one change in how it files a page that a
// B-tree balance moves out of the way for a moment.
//
// When a balance gives the new pages of a split or a merge their numbers in
// ascending order, SQLite swaps two pages through a spare number, the page
// of the file's lock bytes (offset 1 GB, page 262,145 for 4 KB pages). The
// default cache remembers that number as the highest it has held, and at
// the end of the transaction, when it drops every page above the file's
// size, a highest number that far above the size makes it walk its whole
// table instead of the few slots above the end: a walk of every cached page
// at every commit that followed a split, a tenth of a write of one record
// with a page cache of 64 MB, and more the larger the cache.
//
// This cache hands every call to the default one, except that a page moved
// to a number above every page the cache holds is filed under the number
// just above them instead, for as long as it stays there; anything else
// that meets such a page (a look-up of its spare number, a release, a drop
// of pages) first files it back under its own number, so what SQLite sees
// is the default cache's behaviour throughout.
#pragma once

#include <cstdint>

namespace qv::rf {

// Installs the cache for the process's SQLite connections, and turns off
// SQLite's counting of its memory; only before SQLite is first used in the
// process (later both are left as they are). Returns whether the cache is
// installed. Safe to call from several threads and more than once.
bool InstallPageCache();

// How many times a page was filed under another number, in this process.
std::uint64_t PagesFiledApart();

}  // namespace qv::rf
