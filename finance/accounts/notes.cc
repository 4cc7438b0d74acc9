// "H", EditAccountNotes: the notes of the account whose code is on the form,
// on file or not, in \QV\DTA\HC<code>.TXT under the data root.
//
// The file is created empty when it is missing, and kept as it stands when
// it exists. The editor is the workstation's (account_rules.h NotesEditor),
// started without a shell with the file's host path as its one argument,
// and the register waits until it ends; an editor that cannot be started,
// or that ends with an error, is passed over without a message. A code that
// is not six digits names no file: it is refused with a message and nothing
// is created or started.
#include <string>

#include "finance/accounts/account_rules.h"
#include "finance/accounts/register.h"
#include "platform/loader/loader.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace qvmap21 {

void AccountRegister::EditAccountNotes() {
  if (!BuildNotesPath(s_.data_root, std::string_view(form_code(), 6), s_.notes_path)) {
    Message(kBadCodeText);
    if (!failed()) d_.set_action(' ');
    return;
  }
  std::string path(s_.notes_path, kPathWidth);
  path.erase(path.find_last_not_of(' ') + 1);
  const std::string host = qv::sys::MapPath(path);
  if (qv::sys::FileExists(path) != 0) {
    // Appending nothing creates a missing file and never empties one that
    // another workstation created (and the user filled) since the test.
    qv::sys::AppendHostFile(host, "", /*sync=*/true);
  }
  qv::loader::StartHostProgram(NotesEditor(), {host}, /*wait=*/true);
  d_.set_action(' ');
}

}  // namespace qvmap21
