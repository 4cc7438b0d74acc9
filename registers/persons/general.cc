// "LIMPAR": the form clears itself; the screen shows no person, so no store
// acts until the next read step.
#include "registers/persons/register.h"

namespace qvmap20 {

void PersonRegister::Clear() {
  s_.maintenance.Forget();
  s_.read_found = false;
  Call("LIMPAR");
}

}  // namespace qvmap20
