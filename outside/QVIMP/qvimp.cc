// QVIMP: the print program every listing is handed to, with one item, the
// 22-character name of the spool file (C:\QV\TMP\QVIMP.LSP). It reads the
// whole spool at the start of its call, so the listing's program may write
// the next one as soon as this call returns.
//
// Interactively (the screens are Qt windows) it opens a print preview of the
// listing, from which the user prints it or saves it as PDF, and returns
// while the preview stays open. Unattended (scripted screens, no display) it
// keeps a numbered copy of the spool (spool_copy.h), so that tests and
// scripts can read what was printed.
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

void Print(PrintState& s, qv::frame::Params& p) {
  const std::string name(qv::sys::TrimRight(std::string_view(p.item(1), 22)));
  const std::string host = qv::sys::MapPath(name);
  std::string bytes;
  if (!ReadSpool(host, &bytes)) {
    std::printf("QVIMP: cannot read the spool %s\n", host.c_str());
    std::fflush(stdout);
    s.return_code = 1;
    return;
  }
  std::string why;
  if (qv::forms::FrontEndName() == "qt") {
    if (Preview(bytes, name, &why)) return;
    std::printf("QVIMP: no print preview (%s); the listing is kept instead\n", why.c_str());
  }
  std::string kept;
  if (!qvimp::KeepCopy(bytes, &kept, &why)) {
    std::printf("QVIMP: %s\n", why.c_str());
    s.return_code = 2;
  }
  std::fflush(stdout);
}

}  // namespace

QV_MODULE(QVIMP, PrintState, Print, kItems)
