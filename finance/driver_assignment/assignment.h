// QVMAN71, the driver assignment: a vehicle's rate record (four amounts the
// operation posting proposes its rates from, the assigned driver's code,
// three further values), edited on the form and stored on confirmation.
//
// Entered from the vehicle screen (option "T") with one item: the vehicle,
// of which only the 9-byte plate is read. Without C:\QV\PRG\QVMAN.INI (or
// with an empty one) it returns at once: no screen, no file.
//
// Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   FUNCI   employees (QVMAN20.DTA), input, read without lock; created
//           empty when missing
//   TAXA    vehicle rates (QVMAN19.DTA), update (its open creates it); the
//           vehicle's record held under its lock while it is edited
//
// Sources: main.cc (entry, start-up, the assignment dialogue, the driver's
// name, the store).
#pragma once

#include <string>

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/register_screen.h"
#include "finance/driver_assignment/layout.h"
#include "platform/recfile/recfile.h"

namespace qvman71 {

struct AssignmentState : qv::frame::ProgramState {
  AssignmentState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char employee_path[100];
  char rate_path[100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile employees;
  qv::rf::RecordFile rates;
};

class DriverAssignment : qv::common::RegisterScreen {
 public:
  DriverAssignment(AssignmentState& s, qv::frame::Params& p)
      : RegisterScreen(s.dialog, s.return_code, 1), s_(s), p_(p) {}

  void Run();

 private:
  char* image() { return s_.data + kImage; }
  std::string_view plate() const { return {p_.item(1), 9}; }

  void AssignmentDialogue();
  // The driver's name for the code on the form; false (after its message)
  // when the code is not an employee's or the employee file is not read.
  bool DriverName(std::string* name40);
  // Writes (new) or rewrites the image under the vehicle's own key.
  void Store(bool existing);

  AssignmentState& s_;
  qv::frame::Params& p_;
};

void SetStartingValues(char* data);

}  // namespace qvman71
