#include "platform/recfile/page_cache.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>

#include <sqlite3.h>

namespace qv::rf {
namespace {

// The default methods the caches hand their calls to (one set a process).
const sqlite3_pcache_methods2* g_inner = nullptr;
std::atomic<std::uint64_t> g_filed_apart{0};

struct Cache {
  sqlite3_pcache* inner = nullptr;
  // No page of the inner cache has a number above this one.
  unsigned highest = 0;
  // The page filed under `filed_as` instead of its own number `parked_at`
  // (nullptr when there is none).
  sqlite3_pcache_page* parked = nullptr;
  unsigned parked_at = 0;
  unsigned filed_as = 0;
};

Cache* Of(sqlite3_pcache* p) { return reinterpret_cast<Cache*>(p); }

// Files the parked page back under its own number.
void Unpark(Cache* c) {
  if (c->parked == nullptr) return;
  g_inner->xRekey(c->inner, c->parked, c->filed_as, c->parked_at);
  c->highest = std::max(c->highest, c->parked_at);
  c->parked = nullptr;
}

int Init(void*) {
  return g_inner->xInit != nullptr ? g_inner->xInit(g_inner->pArg) : SQLITE_OK;
}
void Shutdown(void*) {
  if (g_inner->xShutdown != nullptr) g_inner->xShutdown(g_inner->pArg);
}

sqlite3_pcache* Create(int page_size, int extra, int purgeable) {
  sqlite3_pcache* inner = g_inner->xCreate(page_size, extra, purgeable);
  if (inner == nullptr) return nullptr;
  Cache* c = new (std::nothrow) Cache;
  if (c == nullptr) {
    g_inner->xDestroy(inner);
    return nullptr;
  }
  c->inner = inner;
  return reinterpret_cast<sqlite3_pcache*>(c);
}

void Cachesize(sqlite3_pcache* p, int pages) { g_inner->xCachesize(Of(p)->inner, pages); }
int Pagecount(sqlite3_pcache* p) { return g_inner->xPagecount(Of(p)->inner); }

sqlite3_pcache_page* Fetch(sqlite3_pcache* p, unsigned key, int create) {
  Cache* c = Of(p);
  if (c->parked != nullptr && (key == c->parked_at || key == c->filed_as)) Unpark(c);
  sqlite3_pcache_page* page = g_inner->xFetch(c->inner, key, create);
  if (page != nullptr) c->highest = std::max(c->highest, key);
  return page;
}

void Unpin(sqlite3_pcache* p, sqlite3_pcache_page* page, int discard) {
  Cache* c = Of(p);
  if (page == c->parked) Unpark(c);
  g_inner->xUnpin(c->inner, page, discard);
}

void Rekey(sqlite3_pcache* p, sqlite3_pcache_page* page, unsigned from, unsigned to) {
  Cache* c = Of(p);
  if (page == c->parked && from == c->parked_at) {
    // Off its spare number: under the number it now takes.
    c->parked = nullptr;
    g_inner->xRekey(c->inner, page, c->filed_as, to);
    c->highest = std::max(c->highest, to);
    return;
  }
  if (c->parked != nullptr && (to == c->filed_as || to == c->parked_at)) Unpark(c);
  if (c->parked == nullptr && to > c->highest + 1) {
    // Above every page held: filed just above them.
    c->parked = page;
    c->parked_at = to;
    c->filed_as = c->highest + 1;
    c->highest = c->filed_as;
    g_inner->xRekey(c->inner, page, from, c->filed_as);
    g_filed_apart.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  g_inner->xRekey(c->inner, page, from, to);
  c->highest = std::max(c->highest, to);
}

void Truncate(sqlite3_pcache* p, unsigned limit) {
  Cache* c = Of(p);
  Unpark(c);
  g_inner->xTruncate(c->inner, limit);
  if (limit <= c->highest) c->highest = limit > 0 ? limit - 1 : 0;
}

void Destroy(sqlite3_pcache* p) {
  Cache* c = Of(p);
  g_inner->xDestroy(c->inner);
  delete c;
}

void Shrink(sqlite3_pcache* p) {
  if (g_inner->xShrink != nullptr) g_inner->xShrink(Of(p)->inner);
}

sqlite3_pcache_methods2 Methods() {
  sqlite3_pcache_methods2 m{};
  m.iVersion = 2;
  m.xInit = &Init;
  m.xShutdown = &Shutdown;
  m.xCreate = &Create;
  m.xCachesize = &Cachesize;
  m.xPagecount = &Pagecount;
  m.xFetch = &Fetch;
  m.xUnpin = &Unpin;
  m.xRekey = &Rekey;
  m.xTruncate = &Truncate;
  m.xDestroy = &Destroy;
  m.xShrink = &Shrink;
  return m;
}

}  // namespace

std::uint64_t PagesFiledApart() { return g_filed_apart.load(std::memory_order_relaxed); }

bool InstallPageCache() {
  static bool installed = false;
  static std::once_flag once;
  std::call_once(once, [] {
    // Made here too, since it also must precede SQLite's first use: no
    // counting of SQLite's memory, which nothing here reads and which takes a
    // process-wide lock around every allocation SQLite makes (several a read).
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    static sqlite3_pcache_methods2 defaults{};
    if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &defaults) != SQLITE_OK) return;
    if (defaults.xCreate == nullptr || defaults.xRekey == nullptr) return;
    g_inner = &defaults;
    static const sqlite3_pcache_methods2 mine = Methods();
    installed = sqlite3_config(SQLITE_CONFIG_PCACHE2, &mine) == SQLITE_OK;
  });
  return installed;
}

}  // namespace qv::rf
