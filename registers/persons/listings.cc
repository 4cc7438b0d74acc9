// "I", ListPersons, and "O", ListPersonAccounts: not built yet; the dialogue
// starts its next cycle.
#include "registers/persons/register.h"

namespace qvmap20 {

void PersonRegister::ListPersons() {}
void PersonRegister::ListPersonAccounts() {}

}  // namespace qvmap20
