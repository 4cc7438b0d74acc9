// QVMAN04's entry, start-up and dispatch; the general screen and the service
// search (action "1").
#include <cstring>

#include "common/code_tables/code_tables.h"
#include "common/data_paths.h"
#include "common/dialog/dispatch.h"
#include "common/file_status/file_status.h"
#include "common/missing_files.h"
#include "common/records/routine_record.h"
#include "common/records/service_record.h"
#include "common/service_search/service_search.h"
#include "maintenance/routines/rules.h"
#include "maintenance/routines/routines.h"

namespace qvman04 {

namespace rec = qv::records;

namespace {

// Image and key share offset 242, because the key starts the routine record. The two refusal texts
// depend on the Shown and Forget calls made by the routine step and the screen handlers.
const qv::common::MaintainedRecord kRoutineMaintenance = {
    {kImage, kImage},
    {"Informe o serviço e a sequência antes de incluir, alterar ou excluir",
     "Serviço ou sequência difere da rotina exibida"},
    {kInsertPrefix, kChangePrefix, kDeletePrefix, RoutineAuditFields}};

constexpr const char* kTableSuffix[3] = {"\\QV\\DTA\\TAB01.INI", "\\QV\\DTA\\TAB02.INI",
                                         "\\QV\\DTA\\TAB03.INI"};

// Empties the list area without touching the code lists behind it: row 99 starts at 398 + 82 * 99
// = 8516 and ends at 8597, one byte before kCodeLists. Sequences become "00" rather than blanks,
// and the count returns to "000" so that it agrees with the empty rows.
void BlankRows(char* d) {
  for (int r = 0; r < kRowCountMax; ++r) {
    char* row = d + kRows + kRowWidth * r;
    std::memset(row, ' ', kRowWidth);
    std::memcpy(row + 20, "00", 2);
  }
  std::memcpy(d + kRowCount, "000", 3);
}

}  // namespace

// Runs from the constructor and is also handed to StartDialog, so it must build the whole block
// from any earlier content. The blank fill comes first because the later steps overlay it.
// Sequence "00" is the value that keeps RoutineStep listing until a line is chosen.
void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  const char blank_service[20] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                  ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  rec::InitNewRoutineLine(d + kImage, blank_service, "00");
  BlankRows(d);
  // Runs through the six lists as one array of 1200 entries; the last starts at 8598 + 33 * 1199 =
  // 48165 and ends just before kPositions.
  for (int e = 0; e < kCodeListCount * 200; ++e) std::memcpy(d + kCodeLists + 33 * e, "000", 3);
  // Six positions and one count of 3 digits make 21 bytes, which end exactly at kSize (48198 + 21
  // = 48219).
  std::memset(d + kPositions, '0', 21);  // positions and the table count
}

// The maintenance member is given the routine file and the dialog, so it must stay declared after
// both in RoutineState.
RoutineState::RoutineState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      services(rec::ServiceFileDescriptor()),
      routines(rec::RoutineFileDescriptor()),
      tab1(qv::common::CodeTableDescriptor("TAB1")),
      tab2(qv::common::CodeTableDescriptor("TAB2")),
      tab3(qv::common::CodeTableDescriptor("TAB3")),
      maintenance(kRoutineMaintenance, routines, dialog, return_code) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &services, &routines, &tab1, &tab2, &tab3});
}

// The result comes from the dialog's error code, not from the return code stored here; on false
// the caller must make no further form call.
bool RoutineRegister::Call(std::string_view procedure) {
  s_.return_code = d_.CallDialog(procedure);
  return !failed();
}

bool RoutineRegister::Message(std::string_view utf8) {
  s_.return_code = d_.ShowMessage(utf8);
  return !failed();
}

// The data root must be read before any path is built from it, and the paths set before the
// missing files are created.
void RoutineRegister::Run() {
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  qv::common::BuildDataPaths(s_.data_root, s_.service_path, rec::kServiceFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.routine_path, rec::kRoutineFileSuffix);
  s_.services.set_path(std::string_view(s_.service_path, 100));
  s_.routines.set_path(std::string_view(s_.routine_path, 100));
  for (int t = 0; t < 3; ++t) {
    qv::common::BuildDataPaths(s_.data_root, s_.table_path[t], kTableSuffix[t]);
    s_.table(t).set_path(std::string_view(s_.table_path[t], 100));
  }
  // The routine file first, then the services: before the first form call.
  qv::common::CreateMissingFiles({&s_.routines, &s_.services});
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  d_.set_action('D');
  qv::dialog::DispatchLoop(d_,
                           {{'1', [&] { SearchServiceRows(); }},
                            {'3', [&] { ShowRoutineLine(); }},
                            {'A', [&] { IncludeRoutineLine(); }},
                            {'B', [&] { AlterRoutineLine(); }},
                            {'C', [&] { DeleteRoutineLine(); }},
                            {'D', [&] { ResetRoutineScreen(); }}},
                           // An unknown code shows the general screen again.
                           [&] { ResetRoutineScreen(); });
}

// Forgetting the shown line means a store needs a new routine step first. The image itself is left
// as it stands.
void RoutineRegister::ResetRoutineScreen() {
  s_.maintenance.Forget();
  db()[kMode] = kModeGeneral;
  Call("SHOW-GERAL");
}

void RoutineRegister::ClearRoutineRows() { BlankRows(db()); }

void RoutineRegister::SearchServiceRows() {
  ClearRoutineRows();
  s_.maintenance.Forget();
  const qv::search::ServiceSearchResult found =
      qv::search::SearchService(s_.services, db(), qv::search::kRoutineServiceRows);
  // A failed search still shows the screen once its message has been displayed; only a failed
  // message call ends the handler here.
  if (found.failed &&
      !Message(qv::common::FileFailureText(found.failure, qv::common::FileStep::kRead))) {
    return;
  }
  db()[kMode] = found.rows == 0 ? kModeGeneral : kModeServices;
  Call("SHOW-GERAL");
}

}  // namespace qvman04

namespace {

void RoutineRegisterMain(qvman04::RoutineState& s, qv::frame::Params& p) {
  qvman04::RoutineRegister(s, p).Run();
}

// One parameter of 10 characters, the user, which user() reads as item 1 and the store handlers
// pass on.
constexpr qv::frame::ItemDecl kItems[] = {{10}};

}  // namespace

QV_MODULE(QVMAN04, qvman04::RoutineState, RoutineRegisterMain, kItems)
