// The user registers' working storage, start-up, dispatch and end of a run.
#include <cstring>

#include "common/data_paths.h"
#include "common/dialog/dispatch.h"
#include "launcher/user_registers/initial_block.h"
#include "launcher/user_registers/register.h"

namespace user_registers {
namespace {

// The record image and its key on the form; no texts of the routine's own
// are needed (every store names the block's user) and nothing is audited.
const qv::common::MaintainedRecord kUserRecord = {
    {block::kImage, block::kImage}, {"", ""}, {"", "", "", nullptr}};

}  // namespace

RegisterState::RegisterState(const UserRegisterTwin& t)
    : twin(t),
      dialog({t.definition, t.version, 'S', block::kLeaveCode, block::kAction, block::kMessage,
              block::kMessageWidth},
             data, t.block_size),
      ini(qv::common::DataRootDescriptor()),
      users(t.descriptor()),
      maintenance(kUserRecord, users, dialog, return_code,
                  {/*file_held_open=*/true, [this](std::string_view text) { Say(*this, text); }}) {
  SetStartingValues(t, data);
  qv::common::InitialDataRoot(data_root);
  std::memset(user_path, ' ', sizeof user_path);
  std::memset(stored_password, '0', sizeof stored_password);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &users});
}

void Say(RegisterState& s, std::string_view utf8) {
  s.dialog.PutMessage(utf8);
  s.data[block::kKind] = block::kStateMessage;
  s.return_code = s.dialog.CallDialog("SHOW-GERAL");
}

void UserRegister::Show(char kind) {
  SetState(kind);
  if (!leaving()) Call("SHOW-GERAL");
}

void UserRegister::Run() {
  // QVMAP25 has no default data root; QVMAN17 goes on with "C:".
  const qv::common::DataRootSource root = qv::common::ReadDataRoot(s_.ini, s_.data_root);
  if (t_.needs_data_root && root != qv::common::DataRootSource::kFromFile) return;
  qv::common::BuildDataPaths(s_.data_root, s_.user_path, t_.file_suffix);
  s_.users.set_path(std::string_view(s_.user_path, sizeof s_.user_path));

  const bool started = d_.StartDialog([this](char* data) { SetStartingValues(t_, data); });
  return_code_ = d_.return_code();
  if (!started) return;

  // Open for the whole run; a missing file is created empty. After a
  // reported failure, that screen's answer is the first action code.
  ReportStatus(s_.users.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual));
  Dispatch();
  // The close releases the lock still held; its screen's answer is not used.
  if (s_.users.is_open()) ReportStatus(s_.users.Close());
}

void UserRegister::Dispatch() {
  qv::dialog::DispatchLoop(d_,
                           {{'A', [this] { General(); }},
                            {'D', [this] { ReadUser(); }},
                            {'F', [this] { InsertUser(); }},
                            {'G', [this] { ChangeUser(); }},
                            {'H', [this] { DeleteUser(); }},
                            {'J', [this] { UnlockUser(); }}},
                           // An unknown code shows the screen again.
                           [this] { General(); });
}

}  // namespace user_registers
