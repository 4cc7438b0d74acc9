#include "launcher/user_registers/user_register.h"

#include <cstring>
#include <optional>
#include <string>

#include "common/data_paths.h"
#include "common/dialog/dispatch.h"
#include "launcher/user_registers/user_rules.h"

namespace user_registers {
namespace {

using qv::rf::Status;

class Register {
 public:
  explicit Register(UserRegisterState& s) : s_(s), d_(s.dialog), t_(s.twin) {}

  void Run() {
    const qv::common::DataRootSource root = qv::common::ReadDataRoot(s_.ini, s_.data_root);
    if (t_.needs_data_root && root != qv::common::DataRootSource::kFromFile) return;
    qv::common::BuildDataPaths(s_.data_root, s_.user_file, t_.file_suffix);
    s_.users.set_path(std::string_view(s_.user_file, sizeof s_.user_file));

    const bool started =
        d_.StartDialog([this](char* b) { SetStartingValues(t_, b); });
    s_.return_code = d_.return_code();
    if (!started) return;

    // A missing file is created empty by the open.
    ReportStatus(s_.users.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual));
    qv::dialog::DispatchLoop(d_,
                             {{'A', [this] { ShowUserScreen(); }},
                              {'D', [this] { ReadUser(); }},
                              {'F', [this] { InsertUser(); }},
                              {'G', [this] { ChangeUser(); }},
                              {'H', [this] { DeleteUser(); }},
                              {'J', [this] { UnlockUser(); }}},
                             [this] { ShowUserScreen(); });
    // The close releases the lock still held. Its screen's answer is not used.
    if (s_.users.is_open()) ReportStatus(s_.users.Close());
    s_.held.held = false;
  }

 private:
  char* b() { return s_.block; }
  void SetKind(char kind) { b()[block::kKind] = kind; }
  void Call() { s_.return_code = d_.CallDialog("SHOW-GERAL"); }

  // The operation's own screen, unless a failed screen call is ending the run.
  void Show(char kind) {
    SetKind(kind);
    if (!d_.leaving()) Call();
  }

  // A message of kind "X"; the operation's screen follows.
  void Say(const std::string& text) {
    d_.PutMessage(text);
    SetKind('X');
    Call();
  }

  // ShowReadError for the open and the close (QVMAN17 only): the message
  // field blanked, then the text for a class "9" status other than 065 and
  // 068. The screen's answer after the open is the first action code.
  void ReportStatus(Status status) {
    if (!t_.shows_read_error || status.ok()) return;
    d_.PutMessage("");
    if (auto text = ShowReadErrorText(t_, status)) Say(*text);
  }

  void ShowUserScreen() { Show('1'); }

  void ReadUser() {
    std::memcpy(s_.user_key, b() + block::kUser, 10);
    const Status read = ReadHeldUser(t_, s_.users, s_.user_key, s_.held);
    if (read.ok()) {
      UserToScreen(t_, s_.held.record, b());
      return Show('4');
    }
    if (read.invalid_key()) {
      std::memcpy(b() + block::kPassword, "0000000000", 10);
      return Show('3');
    }
    // Nothing of the record reaches the block, and the name counts as not read.
    if (auto text = ReadRefusalText(t_, read)) Say(*text);
    Show('1');
  }

  void Store(Status status) {
    if (!status.ok()) Say(StoreRefusalText(t_, status));
    Show('1');
  }

  void InsertUser() {
    ApplyProtectedRule(t_, b());
    Store(InsertUserRecord(t_, s_.users, b()));
  }

  void ChangeUser() {
    ApplyProtectedRule(t_, b());
    Store(ChangeUserRecord(t_, s_.users, b(), s_.held));
  }

  void DeleteUser() {
    if (IsProtectedAccount(b() + block::kUser)) return Show('1');
    Store(DeleteUserRecord(t_, s_.users, b(), s_.held));
  }

  // The status is not tested.
  void UnlockUser() {
    s_.users.Unlock();
    s_.held.held = false;
    Show('1');
  }

  UserRegisterState& s_;
  qv::dialog::Dialog& d_;
  const UserRegisterTwin& t_;
};

}  // namespace

UserRegisterState::UserRegisterState(const UserRegisterTwin& t)
    : twin(t),
      dialog({t.definition, t.version, 'S', block::kLeaveCode, block::kAction, block::kMessage,
              block::kMessageWidth},
             block, t.block_size),
      ini(qv::common::DataRootDescriptor()),
      users(t.descriptor()) {
  SetStartingValues(t, block);
  qv::common::InitialDataRoot(data_root);
  std::memset(user_file, ' ', sizeof user_file);
  std::memset(user_key, ' ', sizeof user_key);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &users});
}

void RunUserRegister(UserRegisterState& s) { Register(s).Run(); }

}  // namespace user_registers
