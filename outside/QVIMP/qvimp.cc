// QVIMP: the print program every listing is handed to, with one item, the
// 22-character name of the spool file (C:\QV\TMP\QVIMP.LSP). It is done
// with the spool when its call returns, so the listing's program may write
// the next one at once.
//
// Interactively (the screens are Qt windows) it reads the whole spool and
// opens a print preview of the listing, from which the user prints it or
// saves it as PDF, and returns while the preview stays open. Unattended
// (scripted screens, no display) it keeps a numbered copy of the spool
// (spool_copy.h), so that tests and scripts can read what was printed,
// copied a piece at a time.
//
// Return code: 0; 1 when the spool cannot be read; 2 when the copy cannot be
// kept. Each failure writes one line on the standard output.
#include <cstdio>
#include <string>

#include "common/frame.h"
#include "outside/QVIMP/spool_copy.h"
#include "platform/forms/front_end_registry.h"
#include "platform/loader/loader.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {

struct PrintState : qv::frame::ProgramState {};

constexpr qv::frame::ItemDecl kItems[] = {{22}};

bool ReadSpool(const std::string& host, std::string* bytes) {
  return qv::sys::ReadHostFile(host, bytes) == 0;
}

// Opens the preview through the Qt part, which lies beside this library and
// is loaded only now: an unattended run never loads Qt. The Qt part stays
// loaded, since its window outlives this call and Qt cannot be unloaded.
bool Preview(const std::string& bytes, const std::string& title, std::string* why) {
  static qv::loader::Library* const qt = new qv::loader::Library;
  const std::string path =
      qv::loader::FolderOfCode(reinterpret_cast<const void*>(&Preview)) + "/QVIMPQT.so";
  if (!qt->loaded() && qt->LoadHost(path, /*keep_loaded=*/true, why) != 0) return false;
  using Show = int (*)(const char*, int, const char*, char*, int);
  auto show = reinterpret_cast<Show>(qt->Symbol("qvimp_show"));
  if (show == nullptr) {
    *why = path + " has no qvimp_show";
    return false;
  }
  char reason[512] = {};
  if (show(bytes.data(), static_cast<int>(bytes.size()), title.c_str(), reason,
           sizeof reason) != 0) {
    *why = reason;
    return false;
  }
  return true;
}

void SpoolUnreadable(PrintState& s, const std::string& host) {
  std::printf("QVIMP: cannot read the spool %s\n", host.c_str());
  std::fflush(stdout);
  s.return_code = 1;
}

void Print(PrintState& s, qv::frame::Params& p) {
  const std::string name(qv::sys::TrimRight(std::string_view(p.item(1), 22)));
  const std::string host = qv::sys::MapPath(name);
  std::string why, kept;
  bool kept_ok = false;
  if (qv::forms::FrontEndName() == "qt") {
    std::string bytes;
    if (!ReadSpool(host, &bytes)) return SpoolUnreadable(s, host);
    if (Preview(bytes, name, &why)) return;
    std::printf("QVIMP: no print preview (%s); the listing is kept instead\n", why.c_str());
    kept_ok = qvimp::KeepCopy(bytes, &kept, &why);
  } else {
    // Unattended the spool is only copied: it is passed on a piece at a
    // time, never held whole (a listing of 100 MB would take as much fresh
    // memory).
    bool unreadable = false;
    kept_ok = qvimp::KeepCopyOfFile(host, &kept, &why, &unreadable);
    if (unreadable) return SpoolUnreadable(s, host);
  }
  if (!kept_ok) {
    std::printf("QVIMP: %s\n", why.c_str());
    s.return_code = 2;
  }
  std::fflush(stdout);
}

}  // namespace

QV_MODULE(QVIMP, PrintState, Print, kItems)
