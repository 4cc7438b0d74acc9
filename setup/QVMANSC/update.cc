// The update: one attempt per call of DownloadUpdateBatch, for the batch and
// the value file after the working numbers, over the FTP client of
// platform/net; and the installation of a batch that arrived.
//
// Rules that hold over the whole run:
//   * both working numbers advance on every attempt (9999 is followed by
//     0000); the value-file number is never stored here;
//   * the check date is written as soon as the update folder is entered,
//     before any fetch, so the next attempt comes on another day;
//   * a failure to reach the server or its folder ends the run as a missing
//     batch does, and writes its log line; a missing batch writes none;
//   * no batch is unpacked unless its signature verifies and its number is
//     above the highest that the same key installed (the counter wraps); a
//     batch that fails (no signature, no key, a bad signature, a number
//     installed before, an unpacking refused or failed) writes "Erro
//     gravação da atualização", still counts as arrived, and is then removed
//     from C:\QV\TMP with its signature, so that a server cannot fill the
//     folder;
//   * a fetch has the time and size limits of its kind (a batch, or a
//     signature or value file); one start fetches at most the settings'
//     number of batches;
//   * nothing here stops the start: the stop flag is never set.
#include <vector>

#include "platform/loader/loader.h"
#include "platform/net/ftp_transfer.h"
#include "platform/sys/files.h"
#include "platform/unpack/unpack.h"
#include "setup/QVMANSC/batch_check.h"
#include "setup/QVMANSC/rules.h"
#include "setup/QVMANSC/setup.h"

namespace qvmansc {
namespace {

void DeleteWhenPresent(const std::string& win_path) {
  if (qv::sys::FileExists(win_path) == 0) qv::sys::DeleteFile(win_path);
}

// The attempt's numbers and names, as InstallUpdateBatch needs them.
AttemptNames CurrentNames(const SetupState& s, const std::string& folder_path) {
  return NamesOf(folder_path, std::string_view(s.batch, 4), std::string_view(s.value_file, 6));
}

// True when the batch was checked and unpacked whole; `key` is the key that
// verified it.
bool CheckAndUnpack(const AttemptNames& n, std::string_view batch4, std::size_t max_bytes,
                    const std::string& key) {
  if (!VerifyBatch(n.local_batch, n.signed_name, n.local_sig, max_bytes) ||
      InstalledBefore(batch4, key)) {
    return false;
  }
  const std::vector<std::string> words = SplitAtBlanks(UnpackCommandLine(n.local_batch));
  const std::vector<std::string> args(words.begin() + 1, words.end());
  const qv::loader::RunResult r = qv::loader::RunUnit(words[0], args, true);
  return r.started == 0 && r.exit_code == 0;
}

void Install(SetupState& s, const AttemptNames& n, std::size_t max_bytes) {
  if (qv::sys::FileExists(n.local_batch) != 0) return;
  const std::string_view batch4(s.batch, 4);
  // Read before the unpacking: the batch may bring the publisher's next key.
  const std::string key = InstalledKey();
  if (!CheckAndUnpack(n, batch4, max_bytes, key)) {
    WriteLogLine(s, kInstallFailed);
    DeleteWhenPresent(n.local_batch);
    DeleteWhenPresent(n.local_sig);
    return;
  }
  RecordInstalled(batch4, key);
  qv::sys::DeleteFile(n.local_batch);
  qv::sys::DeleteFile(n.local_sig);
  qv::sys::DeleteFile(n.batch_in_prg);
}

std::size_t BatchLimit() {
  qv::net::UpdateServerSettings limits;
  qv::net::ReadUpdateLimits(&limits);
  return static_cast<std::size_t>(limits.batch_max_bytes);
}

}  // namespace

bool DownloadUpdateBatch(SetupState& s) {
  qv::net::FtpTransfer ftp(qv::net::ReadUpdateServerSettings());
  ftp.set_transfer_failed('0');
  const std::string batch = NextNumber(std::string_view(s.batch, 4));
  const std::string value = NextNumber(std::string_view(s.value_file, 6));
  batch.copy(s.batch, 4);
  value.copy(s.value_file, 6);
  const AttemptNames n = CurrentNames(s, ftp.folder_path());

  DeleteWhenPresent(n.local_batch);
  DeleteWhenPresent(n.local_sig);
  DeleteWhenPresent(n.local_value);
  // The main program makes its local folders only after the set-up; a fetch
  // into no folder would spend the day's check for nothing.
  qv::sys::MakeFolder("C:\\QV\\TMP");

  if (!ftp.LoadInternetLibrary() || !ftp.OpenInternetSession()) {
    WriteLogLine(s, kNoInternet);
    return false;
  }
  if (!ftp.ConnectUpdateServer() || !ftp.EnterUpdateFolder()) {
    WriteLogLine(s, kNoFtp);
    ftp.CloseInternetHandles();
    return false;
  }
  StoreCheckDate(s);
  ftp.FetchServerFile(n.remote_batch, n.local_batch);
  const bool arrived = ftp.transfer_failed() != '1';
  // The signature travels beside the batch, on the same connection; one that
  // does not arrive fails the check.
  if (arrived) ftp.FetchServerFile(n.remote_sig, n.local_sig, qv::net::FetchKind::kControl);
  ftp.FetchServerFile(n.remote_value, n.local_value, qv::net::FetchKind::kControl);
  ftp.CloseInternetHandles();
  if (arrived) InstallUpdateBatch(s);
  return arrived;
}

void InstallUpdateBatch(SetupState& s) {
  // Only the local names are used here, which name no server folder.
  Install(s, CurrentNames(s, ""), BatchLimit());
}

void RemoveStagingFiles() {
  const std::string prg = "C:\\QV\\PRG";
  const std::string pattern = std::string(qv::unpack::kStagingPrefix) + "*";
  for (const qv::sys::FolderEntry& e : qv::sys::ScanFolder(prg, pattern)) {
    if (!e.is_folder) qv::sys::DeleteFile(prg + "\\" + e.name);
  }
}

}  // namespace qvmansc
