// Options "9" and "A": one of the CSV files of \QV\LOG (or \QV\MOV) under the
// data root, picked from a list, copied to C:\QV\TMP\LOG.CSV (MOV.CSV) and
// opened in the program configured for CSV files.
//
// The settings are checked first, with the option's own two messages. The
// folder scan ignores letter case, lists names upper-cased in the order of
// the names, leaves folders out, and stops at the first empty file or at the
// 361st name. A pick is taken only when it equals a row listed and passes
// the name check; the copy is made from the entry's real name (ENTRADA.CSV
// listed, entrada.csv copied), by its whole path. A copy that fails says why
// and starts nothing; so does a failed pick call.
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/data_paths.h"
#include "common/viewer/viewer.h"
#include "maintenance/lists/lists.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"

namespace qvman15 {

namespace {

constexpr char kNoSettings[] = "Arquivo de padrões não foi criado ";
constexpr char kNoProgram[] = "Padrão para arquivo CSV não criado";
constexpr char kFileGone[] = "Arquivo não localizado";
constexpr char kCopyFailed[] = "Erro na gravação do arquivo";

}  // namespace

void Lists::ViewCsvFolder(std::string_view folder, std::string_view copy) {
  qv::common::ViewerRequest request;
  request.file_path = copy;
  request.message = kNoProgram;
  request.message_no_settings = kNoSettings;
  if (!qv::common::ViewerConfigured(d_, request)) {
    s_.return_code = d_.return_code();
    return;
  }

  const std::string root(s_.data_root, qv::common::DataRootLength(s_.data_root));
  const std::string win_folder = root + std::string(folder);
  char* list = db() + kFileList;
  std::memset(list, ' ', kFileRows * kFileNameWidth);
  std::vector<std::string> real_names;
  for (const qv::sys::FolderEntry& e : qv::sys::ScanFolder(win_folder, "*.CSV")) {
    if (e.is_folder) continue;
    if (e.size == 0) break;
    if (static_cast<int>(real_names.size()) == kFileRows) break;
    std::string upper = e.upper_name;
    upper.resize(kFileNameWidth, ' ');
    std::memcpy(list + real_names.size() * kFileNameWidth, upper.data(), kFileNameWidth);
    real_names.push_back(e.name);
  }
  if (real_names.empty()) return;
  const std::string count = std::to_string(1000 + real_names.size()).substr(1);
  std::memcpy(db() + kFileCount, count.data(), 3);
  if (!Call("INI-TELA") || !Call("FIM-TELA")) return;

  const std::string_view chosen(db() + kChosenFile, kFileNameWidth);
  if (db()[kOption] == 'N' || chosen.find_first_not_of(' ') == std::string_view::npos) return;
  int row = -1;
  for (std::size_t r = 0; r < real_names.size(); ++r) {
    if (std::memcmp(list + r * kFileNameWidth, chosen.data(), kFileNameWidth) == 0) {
      row = static_cast<int>(r);
      break;
    }
  }
  std::string why;
  if (row < 0) {
    why = "Nome de arquivo inválido: " + qv::sys::ToUtf8(qv::sys::TrimRight(chosen));
  } else {
    qv::sys::CheckDataName(real_names[row], &why);
  }
  if (!why.empty()) {
    Message(why);
    return;
  }
  qv::sys::DeleteFile(copy);
  const int rc = qv::sys::CopyFile(win_folder + real_names[row], copy);
  if (rc != 0) {
    Message(rc == ENOENT ? kFileGone : kCopyFailed);
    return;
  }
  qv::common::OpenInViewer(d_, request);
  s_.return_code = d_.return_code();
}

}  // namespace qvman15
