/*
 * Builds the workstation that tests of QVMAN01 run in. Fixtures become fixed-width records and go
 * into the data files through the record descriptors; a dialog script then drives the program, and
 * the readers take results from the transcript, the logs and the same data files. The constructor
 * sets the clock, installs the programs and sends file errors to one process-wide list, which the
 * destructor disconnects. LockHolder adds a second process, with one pipe that reports the lock
 * and another whose closing tells it to end.
 */
#include "tests/vehicles/vehicles_home.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/vehicle_record.h"
#include "platform/loader/loader.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"
#include "tests/support/text_files.h"

extern char** environ;

namespace qvman01::testing {
namespace {

// One list for the whole process, since the report function set in the constructor captures no
// object. Two homes alive at once would share it.
std::vector<std::string>& TheFileErrors() {
  static std::vector<std::string> errors;
  return errors;
}

}  // namespace

VehiclesHome::VehiclesHome() : TempWorkstation("vehicles") {
  FixClock(kToday, "103000");
  // Drops what an earlier test in the same process left, so FileErrors() starts empty for each
  // home.
  TheFileErrors().clear();
  qv::rf::SetErrorReport([](const qv::rf::RecordFile& file, qv::rf::Status status) {
    TheFileErrors().push_back(file.descriptor().select_name + " " + status.text());
  });
  for (const char* name : {"QVMAN01.so", "QVMAN01.qvf", "QVMANAU.so"}) Install(name);
}

// An empty report function replaces the one set in the constructor, so file errors after this test
// no longer reach the shared list.
VehiclesHome::~VehiclesHome() { qv::rf::SetErrorReport({}); }

void VehiclesHome::InstallTestProgram(const std::string& name) const {
  Install(name, QV_TEST_VEHICLES_DIR);
}

// Passes two ten-byte areas to the program. The user is cut or blank-filled, so "JOAO" goes over
// with six blanks behind it; the factor goes as it is, so the caller must supply all ten
// characters, as kFactorOne does. Both are copied because the call takes pointers to writable
// text.
int VehiclesHome::Run(const std::string& script, const std::string& user,
                      const std::string& factor) {
  UseScript(script);
  std::string u = user;
  u.resize(10, ' ');
  std::string f = factor;
  return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN01", {{u.data(), 10}, {f.data(), 10}});
}

std::vector<std::string> VehiclesHome::Failures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    // Two kinds of line count: those that begin with FAILED, and those that carry an error field
    // anywhere.
    if (line.rfind("FAILED", 0) == 0 || line.find(" error=") != std::string::npos) {
      out.push_back(line);
    }
  }
  return out;
}

std::vector<std::string> VehiclesHome::Procedures() const {
  return TempWorkstation::Procedures("QVMAN01");
}

std::vector<std::string> VehiclesHome::Messages() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("QVMAN01 MENSAGEM ", 0) != 0) continue;
    // The 9 skips message=" itself, leaving the position on the first character of the text. The
    // text ends at the next double quote, so a message that holds a quote is cut there.
    const std::size_t at = line.find("message=\"") + 9;
    out.push_back(line.substr(at, line.find('"', at) - at));
  }
  return out;
}

std::vector<std::string> VehiclesHome::AuditLog() const {
  return qv::testing::LinesWithoutCr(Read("C/QV/LOG/QVMANAU.LOG"));
}

std::vector<std::string> VehiclesHome::SubmoduleCalls() const {
  return qv::testing::LinesWithoutCr(Read("C/QV/TMP/SUBMODULES.TXT"));
}

const std::vector<std::string>& VehiclesHome::FileErrors() const { return TheFileErrors(); }

void VehiclesHome::PutVehicles(const std::vector<std::string>& records) const {
  qv::testing::PutRecords(qv::records::VehicleFileDescriptor(), kVehicleFile, records);
}

std::vector<std::string> VehiclesHome::Vehicles() const {
  return qv::testing::ReadRecords(qv::records::VehicleFileDescriptor(), kVehicleFile);
}

void VehiclesHome::PutItems(const std::vector<std::string>& records) const {
  qv::testing::PutRecords(qv::records::ItemFileDescriptor(), kItemFile, records);
}

void VehiclesHome::PutPostings(const std::vector<std::string>& records) const {
  qv::testing::PutRecords(qv::records::PostingFileDescriptor(), kPostingFile, records);
}

bool VehiclesHome::PutVehicleFileOfAnotherShape() const {
  qv::rf::FileDescriptor other = qv::records::VehicleFileDescriptor();
  // The real record has 542 bytes and three keys. Only the prime key stays, and its bytes 0 to 8
  // still fit in a record of 100.
  other.record_length = 100;
  other.keys.resize(1);
  qv::rf::RecordFile f(other);
  f.set_path(kVehicleFile);
  if (!f.Open(qv::rf::OpenMode::kUpdate).ok()) return false;
  f.Close();
  return true;
}

// The name has a fixed zero before the number, so n is a single digit: 3 gives TAB03.INI.
void VehiclesHome::PutTable(int n, const std::vector<std::string>& lines) const {
  std::string text;
  for (const std::string& l : lines) text += W(l) + "\r\n";
  Write("C/QV/DTA/TAB0" + std::to_string(n) + ".INI", text);
}

void VehiclesHome::PutAllTables() const {
  PutTable(1, {"001 DIESEL", "002 FLEX"});
  PutTable(2, {"001 MARCA UM", "002 MARCA DOIS"});
  PutTable(3, {"001 MODELO UM", "002 MODELO DOIS", "003 MODELO TRÊS"});
  PutTable(4, {"010 OBSERVAÇÃO A"});
  PutTable(5, {"020 OBSERVAÇÃO B"});
}

std::string NewVehicle(std::string_view plate, std::string_view fleet,
                       std::string_view description) {
  namespace vf = qv::records::vehicle;
  std::string rec(qv::records::kVehicleRecordLength, ' ');
  // Must come before the fields are put: it fills the whole record, blanks in the text and zeros
  // in the digits, and would wipe a plate set earlier.
  qv::records::InitNewVehicle(rec.data());
  Put(rec, vf::kPlate.offset, vf::kPlate.width, plate);
  Put(rec, vf::kFleetNumber.offset, vf::kFleetNumber.width, fleet);
  Put(rec, vf::kDescription.offset, vf::kDescription.width, description);
  return rec;
}

// Writes in place and never lengthens the record, which must already reach offset plus width.
void Put(std::string& rec, int offset, int width, std::string_view utf8) {
  qv::sys::PutText(rec.data() + offset, width, utf8);
}

std::string NewItem(std::string_view code, char fuel_flag) {
  std::string rec(qv::records::kItemRecordLength, ' ');
  qv::records::InitNewItem(rec.data());
  Put(rec, 0, 20, code);
  rec[qv::records::item::kFuelKind.offset] = fuel_flag;
  return rec;
}

// Starts from a record full of the digit zero, so number fields not set here still hold digits.
// Reading and quantity come as whole numbers with implied decimals: 1234 tenths stand for 123.4,
// and 15000 ten-thousandths for 1.5.
std::string NewPosting(std::string_view plate, std::string_view item, std::string_view yyyymmdd,
                       std::string_view sequence, char type, long long reading_tenths,
                       long long quantity_ten_thousandths) {
  namespace pf = qv::records::posting;
  std::string rec(qv::records::kPostingRecordLength, '0');
  Put(rec, pf::kPlate.offset, pf::kPlate.width, plate);
  Put(rec, pf::kItemCode.offset, pf::kItemCode.width, item);
  Put(rec, pf::kDate.offset, 8, yyyymmdd);
  Put(rec, pf::kDaySequence.offset, 2, sequence);
  rec[pf::kType.offset] = type;
  Put(rec, pf::kReading.offset, 8, Digits(reading_tenths, 8));
  Put(rec, pf::kQuantity.offset, 10, Digits(quantity_ten_thousandths, 10));
  Put(rec, pf::kUnitValue.offset, 10, Digits(12345, 10));
  // Text fields without a value must be blanked here, or they would keep the zeros the record
  // started with.
  Put(rec, pf::kThirdPartyName.offset, 30, "");
  Put(rec, pf::kFreeText.offset, 30, "");
  Put(rec, pf::kUser.offset, 10, "ADMIN");
  return rec;
}

std::string W(std::string_view utf8) { return qv::sys::FromUtf8(utf8); }

// Returns only after the child has answered or ended, so the caller knows the state of the lock at
// once. When a pipe or the process cannot be made, the answer stays empty, and a test that expects
// "locked" fails there.
LockHolder::LockHolder(const std::string& plate) {
  int in[2], out[2];
  // Close-on-exec keeps the child from inheriting the parent's ends. With its own copy of the
  // writing end of its input, it would never see end of file there. The copies made below as
  // descriptors 0 and 1 do stay open in the child.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  std::string program = std::string(QV_TEST_VEHICLES_DIR) + "/LOCKHOLDER";
  std::string file = kVehicleFile;
  std::string key = plate;
  char* argv[] = {program.data(), file.data(), key.data(), nullptr};
  // A pid of -1 tells the destructor that there is no process to wait for.
  if (posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv, environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&fa);
  ::close(in[0]);
  ::close(out[1]);
  to_child_ = in[1];
  char buf[64];
  // Blocks until the child writes. The parent has closed its own copy of the writing end by now,
  // so a child that ends without a word gives 0 bytes here instead of an endless wait.
  const ssize_t n = ::read(out[0], buf, sizeof buf);
  ::close(out[0]);
  if (n > 0) answer_.assign(buf, static_cast<std::size_t>(n));
  if (!answer_.empty() && answer_.back() == '\n') answer_.pop_back();
}

// Closing the pipe gives the child end of file on its input, its sign to finish. The close must
// precede the wait, or parent and child would wait for each other. After the wait the process is
// gone, so a test can go on to store the vehicle.
LockHolder::~LockHolder() {
  if (to_child_ >= 0) ::close(to_child_);
  if (pid_ > 0) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

}  // namespace qvman01::testing
