// ShowRoutineLine (action "3"): the routine step. The service on the image is
// checked against the services file, its routine lines listed (again while
// the sequence is "00"), the line of the sequence read into the image (a new
// line when it is not on file), then the table type and the six code lists.
// A line read that is neither found nor missing (held elsewhere, a failed
// read) is no line: its text, and the general screen. A failed form call
// ends the step where it stands.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/routine_record.h"
#include "common/records/service_record.h"
#include "maintenance/routines/routines.h"
#include "maintenance/routines/rules.h"
#include "platform/sys/digits.h"

namespace qvman04 {

namespace rec = qv::records;
namespace rt = qv::records::routine;

namespace {
bool Blank(const char* p, int n) {
  return std::string_view(p, n).find_first_not_of(' ') == std::string_view::npos;
}
}  // namespace

void RoutineRegister::ShowRoutineLine() {
  s_.maintenance.Forget();
  s_.routines.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  RoutineStep();
  s_.routines.Close();
}

// False when the step ended early (a failed call, "D", no service).
bool RoutineRegister::RoutineStep() {
  char* image = db() + kImage;
  for (;;) {
    ClearRoutineRows();
    if (Blank(image + rt::kService, rt::kServiceWidth)) {
      d_.set_action('D');
      return false;
    }
    if (ReadServiceForRoutine()) break;
    if (failed()) return false;
  }
  do {
    ListServiceRoutines();
    if (failed() || d_.action() == 'D') return false;
  } while (std::memcmp(image + rt::kSequence, "00", 2) == 0);

  qv::rf::RecordFile& f = s_.routines;
  char* buffer = f.record();
  rec::InitNewRoutineLine(buffer, image + rt::kService, image + rt::kSequence);
  f.set_key_of_reference(rec::kRoutineKeyLine);
  const qv::rf::Status read = f.is_open() ? f.ReadKey() : f.status();
  if (!read.ok() && !read.invalid_key()) {
    if (Message(qv::common::FileFailureText(read, qv::common::FileStep::kRead))) {
      ResetRoutineScreen();
    }
    return false;
  }
  db()[kMode] = read.ok() ? kModeStoredLine : kModeNewLine;
  if (!read.ok()) rec::InitNewRoutineLine(buffer, image + rt::kService, image + rt::kSequence);
  std::memcpy(image, buffer, rec::kRoutineRecordLength);
  const char stored_type = buffer[rt::kTableType];
  s_.maintenance.Shown();

  auto stops = [this] {
    const char a = d_.action();
    return failed() || a == 'A' || a == 'B' || a == 'C' || a == 'D';
  };
  if (!Call("SHOW-GERAL") || stops()) return false;
  if (!Call("HAB-MODELO") || stops()) return false;
  ResetCodesOnTypeChange(image, stored_type);
  ClearCodeLists();
  const char type = image[rt::kTableType];
  if (type >= '1' && type <= '3') {
    LoadRoutineCodeTable(type);
    if (failed()) return false;
    LocateRoutineCodes(type);
  }
  if (!Call("CONTINUA")) return false;
  ResetCodesAboveTables(image);
  return true;
}

bool RoutineRegister::ReadServiceForRoutine() {
  qv::rf::RecordFile& f = s_.services;
  const qv::rf::Status opened = f.Open(qv::rf::OpenMode::kInput, qv::rf::LockMode::kManual);
  std::memset(f.record(), ' ', rec::kServiceRecordLength);
  std::memcpy(f.record(), db() + kImage + rt::kService, rt::kServiceWidth);
  f.set_key_of_reference(rec::kServiceKeyCode);
  const qv::rf::Status read = opened.ok() ? f.ReadKey() : opened;
  bool found = read.ok();
  if (!found) {
    // Not on file, or no record read: nothing of the record area is shown.
    std::memset(f.record(), ' ', rec::kServiceRecordLength);
    std::memset(db() + kImage + rt::kService, ' ', rt::kServiceWidth);
  }
  std::memcpy(db() + kServiceDescription, f.record() + rec::service::kDescription,
              rec::service::kDescriptionWidth);
  f.Close();
  if (!found) {
    Message(read.invalid_key() ? std::string("Serviço não cadastrado")
                               : qv::common::FileFailureText(read, qv::common::FileStep::kRead));
  }
  return found;
}

void RoutineRegister::ListServiceRoutines() {
  std::memcpy(db() + kRowCount, "000", 3);
  qv::rf::RecordFile& f = s_.routines;
  char* rec = f.record();
  std::memset(rec, ' ', rec::kRoutineRecordLength);
  std::memcpy(rec, db() + kImage + rt::kService, rt::kServiceWidth);
  std::memcpy(rec + rt::kSequence, "00", 2);
  f.set_key_of_reference(rec::kRoutineKeyLine);
  qv::rf::Status s = f.is_open() ? f.Start(qv::rf::Relation::kNotLess) : f.status();
  int rows = 0;
  std::string failure;
  if (s.error()) failure = qv::common::FileFailureText(s, qv::common::FileStep::kRead);
  while (s.ok()) {
    s = f.ReadNext();
    if (s.error()) failure = qv::common::FileFailureText(s, qv::common::FileStep::kRead);
    if (!s.ok() || std::memcmp(rec, db() + kImage + rt::kService, rt::kServiceWidth) != 0) break;
    if (rows == kRowCountMax) break;
    FillRoutineRow(db() + kRows + kRowWidth * rows, rec);
    ++rows;
    qv::sys::StoreLast(db() + kRowCount, 3, rows);
  }
  if (!failure.empty() && !Message(failure)) return;
  db()[kMode] = rows == 0 ? kModeNoRoutine : kModeRoutineRows;
  Call("SHOW-GERAL");
}

}  // namespace qvman04
