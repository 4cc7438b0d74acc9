// QVMAP19's entry, its start-up and its dispatch.
#include <cstring>
#include <string>

#include "common/dialog/dispatch.h"
#include "common/missing_files.h"
#include "common/records/employee_record.h"
#include "platform/recfile/run.h"
#include "registers/employees/initial_block.h"
#include "registers/employees/register.h"

namespace qvmap19 {

namespace rec = qv::records;

RegisterState::RegisterState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, qv::dialog::kNoMessageField, 100},
             data, kSize),
      ini(qv::common::DataRootDescriptor()),
      employees(rec::EmployeeFileDescriptor()),
      maintenance(kEmployeeMaintenance, employees, dialog, return_code,
                  {/*file_held_open=*/true, {},
                   [this](const char* deleted) {
                     // The photo goes only once the delete is on file: a
                     // delete rolled back keeps the employee and the photo.
                     const std::string code(deleted, rec::employee::kCode.width);
                     qv::rf::OnCommit([this, code] { RemovePhoto(*this, code.data()); });
                   }}) {
  qv::common::InitialDataRoot(data_root);
  SetStartingValues(data, data_root);
  std::memset(employee_path, ' ', kPathWidth);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &employees});
}

void EmployeeRegister::Show(char state) {
  SetState(state);
  if (!failed()) Call("SHOW-GERAL");
}

void EmployeeRegister::Run() {
  s_.user = p_.item(1);
  // Without QVMAN.INI the register goes on with the data root "C:".
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  qv::common::BuildDataPaths(s_.data_root, s_.employee_path, rec::kEmployeeFileSuffix);
  s_.employees.set_path(std::string_view(s_.employee_path, kPathWidth));
  qv::common::CreateMissingFiles({&s_.employees});

  const bool started =
      d_.StartDialog([this](char* data) { SetStartingValues(data, s_.data_root); });
  return_code_ = d_.return_code();
  if (!started) return;

  // Open for the whole run. A file that did not open answers every read and
  // store with its status.
  s_.employees.Open(qv::rf::OpenMode::kUpdate, qv::rf::LockMode::kManual);
  Dispatch();
  if (s_.employees.is_open()) s_.employees.Close();
}

void EmployeeRegister::Dispatch() {
  qv::dialog::DispatchLoop(d_,
                           {{'A', [this] { Initial(); }},
                            {'B', [this] { NextCode(); }},
                            {'C', [this] { FindNames(); }},
                            {'D', [this] { ReadEmployee(); }},
                            {'E', [this] { ReadEmployee(); }},
                            {'F', [this] { IncludeEmployee(); }},
                            {'G', [this] { AlterEmployee(); }},
                            {'H', [this] { DeleteEmployee(); }},
                            {'I', [this] { ListEmployees(); }},
                            {'J', [this] { Release(); }},
                            {'K', [this] { ShowPhoto(); }},
                            {'L', [this] { OpenDocuments(); }}},
                           // An unknown code, and the first call's answer,
                           // show the screen again in its current state.
                           [this] { Show(db()[kState]); });
}

}  // namespace qvmap19

namespace {

void EmployeeRegisterMain(qvmap19::RegisterState& s, qv::frame::Params& p) {
  qvmap19::EmployeeRegister(s, p).Run();
}

// Item 1: the signed-on user (10 characters), used only in the audit lines.
constexpr qv::frame::ItemDecl kItems[] = {{10}};

}  // namespace

QV_MODULE(QVMAP19, qvmap19::RegisterState, EmployeeRegisterMain, kItems)
