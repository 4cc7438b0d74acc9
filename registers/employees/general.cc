// "A", the initial state, and "J", the lock released: no employee in hand.
#include "registers/employees/register.h"

namespace qvmap19 {

void EmployeeRegister::Initial() { Show(kStateGeneral); }

void EmployeeRegister::Release() {
  s_.employees.Unlock();
  s_.maintenance.Forget();
  Show(kStateGeneral);
}

}  // namespace qvmap19
