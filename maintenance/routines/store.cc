// "A", "B" and "C": the line on the image written new, rewritten or deleted
// through the maintenance routine, which reads the line with lock before a
// rewrite or a delete, says why a store did not take effect ("Registro já
// existe", "Registro inexistente", "Registro bloqueado", the file-status
// text) and hands the audit line over only after the store: the insertion's
// and the change's from the line as stored, the deletion's from the line as
// read. Then the general screen.
#include "maintenance/routines/routines.h"

namespace qvman04 {

void RoutineRegister::IncludeRoutineLine() {
  s_.maintenance.Insert(user());
  if (!failed()) ResetRoutineScreen();
}

void RoutineRegister::AlterRoutineLine() {
  s_.maintenance.Change(user());
  if (!failed()) ResetRoutineScreen();
}

void RoutineRegister::DeleteRoutineLine() {
  s_.maintenance.Delete(user());
  if (!failed()) ResetRoutineScreen();
}

}  // namespace qvman04
