// The general screen (action "D", and the end of every routine): the item
// screen with no item shown.
#include "registers/items/register.h"

namespace qvman02 {

void ItemRegister::General(char state) {
  s_.maintenance.Forget();
  SetState(state);
  Call("SHOW-GERAL");
}

}  // namespace qvman02
