#include "launcher/QVMAN00/sign_on.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/data_log/data_log.h"

#include "common/passwords/passwords.h"
#include "common/records/menu_user_record.h"
#include "common/records/report_user_record.h"
#include "launcher/QVMAN00/file_messages.h"
#include "launcher/QVMAN00/screen_calls.h"
#include "platform/loader/loader.h"
#include "platform/recfile/run.h"
#include "platform/sys/fields.h"
#include "platform/sys/files.h"
#include "platform/sys/dates.h"
#include "platform/sys/env.h"
#include "platform/sys/paths.h"

namespace qvman00 {
namespace {

namespace mu = qv::records::menu_user;
namespace ru = qv::records::report_user;
using qv::rf::LockMode;
using qv::rf::OpenMode;

constexpr char kLauncher[] = "C:\\QV\\PRG\\QVMAP00.EXE";
constexpr int kCommandLineWidth = 80;

void WriteSeed(qv::rf::RecordFile& file, const char* name, int rights_at, int rights) {
  char* r = file.record();
  qv::sys::PutBytes(r, 0, 10, name);
  std::memcpy(r + 10, qv::passwords::kUnset, 10);
  std::memset(r + rights_at, '1', rights);
  file.Write();
}

void LoadUserRights(MainState& s) {
  std::memcpy(s.screen + screen::kRights, s.menu_users.record() + mu::kRights, mu::kRightCount);
  s.screen[screen::kAdmin] = IsAdministratorName(s.screen + screen::kUser) ? '1' : '0';
}

void InstallCodeTables(MainState& s) {
  if (qv::sys::FileExists(std::string_view(s.table_paths[0], kPathWidth)) == 0) return;
  for (int t = 0; t < kTableCount; ++t) {
    const std::string shipped = "C:\\QV\\PRG\\TAB0" + std::to_string(t + 1) + ".INI";
    qv::sys::CopyFile(shipped, std::string_view(s.table_paths[t], kPathWidth));
  }
}

void StartReportLauncher(MainState& s) {
  const std::string program = qv::sys::MapExecutablePath(kLauncher);
  if (qv::sys::FileExists(program) != 0) return;
  // "C:\QV\PRG\QVMAP00.EXE ", the user, blanks to 80. The program path is the
  // run unit itself; the rest of the line is its one argument, kept whole
  // (trailing blanks included) and never seen by a shell.
  std::string line = std::string(kLauncher) + ' ';
  line.append(s.signed_on_user, sizeof s.signed_on_user);
  line.resize(kCommandLineWidth, ' ');
  const std::vector<std::string> args = {line.substr(sizeof kLauncher)};
  if (!s.channel.running()) s.channel.Start();
  // Whether it starts is not reported: the sign-on goes on at once.
  s.channel.StartAsker([&] { return qv::loader::RunUnit(kLauncher, args, false).pid; });
}

void GoodSignOn(MainState& s) {
  LoadUserRights(s);
  SetSignedOnUser(s, s.screen + screen::kUser);
  if (s.screen[screen::kAdmin] == '1') InstallCodeTables(s);
  StartReportLauncher(s);
}

// The first password of an account that has none. The user file is closed by
// the caller before the dialogue. A store that did not take effect leaves
// nobody signed on: the account would otherwise stay open with no password
// while the user believes one was set.
void FirstPassword(MainState& s) {
  char entry[10];
  if (!AskNewPassword(s, entry)) {
    ClearUserRights(s);
    return;
  }
  if (std::memcmp(entry, qv::passwords::kUnset, 10) == 0) {
    ShowError(s, "Senha inválida");
    ClearUserRights(s);
    return;
  }
  char user[10];
  std::memcpy(user, s.screen + screen::kUser, 10);
  std::string why;
  if (!StorePassword(s, user, entry, &why)) {
    ShowError(s, why);
    ClearUserRights(s);
    return;
  }
  // The record StorePassword read is in the record area: its rights are
  // what the sign-on loads.
  GoodSignOn(s);
}

// The user files are not the other accounts' business: a stored form of a
// short password can be guessed off line by whoever can read it.
void KeepUserFilesFromOthers(const MainState& s) {
  qv::sys::KeepFromOthers(std::string_view(s.menu_user_path, kPathWidth));
  qv::sys::KeepFromOthers(std::string_view(s.report_user_path, kPathWidth));
}

void LogWrongPassword(MainState& s, const char* user10, int wrong, long long next_wait_ms) {
  std::string line = qv::sys::Today() + " " + qv::sys::NowTime() + " ";
  line.append(user10, 10);
  line += " senha incorreta (" + std::to_string(wrong) + " seguidas)";
  if (next_wait_ms > 0) line += "; espera de " + std::to_string(next_wait_ms) + " ms na seguinte";
  qv::common::AppendDataLog(s.ini, s.data_root, "\\QV\\LOG", "\\QV\\LOG\\QVMAN00.LOG",
                            line + "\r\n", false);
}

long long BaseDelayMs() { return qv::sys::PositiveSetting("QV_SIGNON_DELAY_MS", 1000); }

}  // namespace

bool IsAdministratorName(const char* user10) {
  return std::memcmp(user10, "ADMIN     ", 10) == 0 || std::memcmp(user10, "SUPERVISOR", 10) == 0;
}

long long SignOnDelayMs(int wrong, long long base_ms) {
  if (wrong < 3) return 0;
  const int doublings = wrong - 3;
  return doublings >= 3 ? 5 * base_ms : std::min(base_ms << doublings, 5 * base_ms);
}

void CreateUserFiles(MainState& s) {
  // Statuses are not looked at: a name already on file is refused as a
  // duplicate and its record stays.
  s.menu_users.set_path(std::string_view(s.menu_user_path, kPathWidth));
  s.menu_users.Open(OpenMode::kUpdate, LockMode::kManual);
  WriteSeed(s.menu_users, "ADMIN", mu::kRights, mu::kRightCount);
  WriteSeed(s.menu_users, "SUPERVISOR", mu::kRights, mu::kRightCount);
  if (s.menu_users.is_open()) s.menu_users.Close();
  s.report_users.set_path(std::string_view(s.report_user_path, kPathWidth));
  s.report_users.Open(OpenMode::kUpdate, LockMode::kManual);
  WriteSeed(s.report_users, "ADMIN", ru::kRights, ru::kRightCount);
  WriteSeed(s.report_users, "SUPERVISOR", ru::kRights, ru::kRightCount);
  if (s.report_users.is_open()) s.report_users.Close();
  KeepUserFilesFromOthers(s);
}

void ClearUserRights(MainState& s) {
  std::memset(s.screen + screen::kRights, '0', screen::kRightCount);
  s.screen[screen::kAdmin] = '0';
  static const char kNobody[10] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  SetSignedOnUser(s, kNobody);
}

void SignOn(MainState& s) {
  KeepUserFilesFromOthers(s);
  const std::string user(s.screen + screen::kUser, 10);
  int& wrong = s.wrong_passwords[user];
  if (const long long wait = SignOnDelayMs(wrong, BaseDelayMs())) {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
  s.menu_users.set_path(std::string_view(s.menu_user_path, kPathWidth));
  s.menu_users.Open(OpenMode::kUpdate, LockMode::kManual);
  std::memcpy(s.menu_users.record() + mu::kUser, s.screen + screen::kUser, mu::kUserWidth);
  s.menu_users.set_key_of_reference(0);
  // A failed open shows in the read's status.
  const qv::rf::Status read = s.menu_users.ReadKey(false);
  const char* typed = s.screen + screen::kPassword;
  const char* stored = s.menu_users.record() + mu::kPassword;

  if (read.invalid_key()) {
    ClearUserRights(s);
    ShowError(s, "Usuário não cadastrado");
  } else if (!read.ok()) {
    ClearUserRights(s);
    ShowError(s, FileFailureText(read, FileStep::kRead, std::string_view(s.menu_user_path, kPathWidth)));
  } else if (qv::passwords::IsUnset(stored) &&
             std::memcmp(typed, qv::passwords::kUnset, 10) == 0) {
    s.menu_users.Close();
    FirstPassword(s);
  } else if (qv::passwords::PasswordMatches(s.screen + screen::kUser, typed, stored)) {
    wrong = 0;
    GoodSignOn(s);
  } else {
    ++wrong;
    if (s.menu_users.is_open()) s.menu_users.Close();
    LogWrongPassword(s, user.data(), wrong, SignOnDelayMs(wrong, BaseDelayMs()));
    ClearUserRights(s);
    ShowError(s, "Senha incorreta");
  }
  if (s.menu_users.is_open()) s.menu_users.Close();
  ShowMain(s);
}

bool AskNewPassword(MainState& s, char* entry10) {
  // The option codes these two calls bring back are not looked at. A call
  // that failed brought no entry at all: the field still holds what it held
  // before, which must never be stored as a new password.
  Call(s, "SENHA1");
  if (FormsFailed(s)) return false;
  char first[10];
  std::memcpy(first, s.screen + screen::kPassword, 10);
  Call(s, "SENHA2");
  if (FormsFailed(s)) return false;
  std::memcpy(entry10, s.screen + screen::kPassword, 10);
  if (std::memcmp(first, entry10, 10) != 0) {
    ShowError(s, "Senha inválida");
    return false;
  }
  return true;
}

bool StorePassword(MainState& s, const char* user10, const char* entry10, std::string* why) {
  const std::string_view main_path(s.menu_user_path, kPathWidth);
  const std::string_view report_path(s.report_user_path, kPathWidth);
  char stored[10];
  if (!qv::passwords::EncodePassword(user10, entry10, stored)) {
    *why = FileFailureText(qv::rf::Status::Of(qv::rf::st::kIoError), FileStep::kStore, main_path);
    return false;
  }

  // The records are read without a lock and rewritten: a user register that
  // rewrites the same record later wins, as between any two workstations.
  // Both rewrites are one run; leaving it without the commit puts the old
  // password back in the main-menu record.
  qv::rf::Run run;
  s.menu_users.set_path(main_path);
  s.menu_users.Open(OpenMode::kUpdate, LockMode::kManual);
  std::memcpy(s.menu_users.record() + mu::kUser, user10, mu::kUserWidth);
  s.menu_users.set_key_of_reference(0);
  qv::rf::Status st = s.menu_users.ReadKey(false);
  if (st.ok()) {
    std::memcpy(s.menu_users.record() + mu::kPassword, stored, 10);
    st = s.menu_users.Rewrite();
    if (!st.ok()) *why = FileFailureText(st, FileStep::kStore, main_path);
  } else {
    // Gone since the sign-on read it, or unreadable.
    *why = FileFailureText(st, FileStep::kRead, main_path);
  }
  if (s.menu_users.is_open()) s.menu_users.Close();
  if (!st.ok()) return false;

  s.report_users.set_path(report_path);
  s.report_users.Open(OpenMode::kUpdate, LockMode::kManual);
  std::memcpy(s.report_users.record() + ru::kUser, user10, ru::kUserWidth);
  s.report_users.set_key_of_reference(0);
  st = s.report_users.ReadKey(false);
  bool ok = true;
  if (st.ok()) {
    std::memcpy(s.report_users.record() + ru::kPassword, stored, 10);
    st = s.report_users.Rewrite();
    if (!st.ok()) {
      *why = FileFailureText(st, FileStep::kStore, report_path);
      ok = false;
    }
  } else if (!st.invalid_key()) {
    // "2" means no report account: nothing to store there.
    *why = FileFailureText(st, FileStep::kRead, report_path);
    ok = false;
  }
  if (s.report_users.is_open()) s.report_users.Close();
  if (!ok) return false;
  st = run.Commit();
  if (!st.ok()) {
    *why = FileFailureText(st, FileStep::kStore, main_path);
    return false;
  }
  return true;
}

}  // namespace qvman00
