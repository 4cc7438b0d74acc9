// The main menu: what each option code does, and the start of a module
// library by its letter.
//
//   letter  library  items passed         right needed
//   A       QVMAN01  user, value factor   flag 1
//   B       QVMAN02  user                 flag 2
//   C       QVMAN03  user                 flag 3
//   D       QVMAN04  user                 flag 4
//   E       QVMAN05  user, value factor   flag 5
//   F       QVMAN06  user, value factor   flag 6
//   G       QVMAN07  user                 flag 7
//   H       QVMAN08  user, value factor   flag 8
//   I       QVMAN09  user                 flag 9
//   J       QVMAN10  user, value factor   flag 10
//   K       QVMAN11  user                 flag 11
//   L       QVMAN12  value factor         flag 12
//   M       QVMAN13  value factor         flag 13
//   N       QVMAN14  value factor         flag 14
//   O       QVMAN15  none                 flag 15
//   P       QVMAN20  none                 flag 16
//   Q       QVMAN16  none                 flag 17
//   R       QVMAN17  none                 administrator flag
//
// "P" and "Q" do not follow the library numbers. The items are the main
// program's own signed-on user (10) and value factor (10), by reference.
#pragma once

#include "launcher/QVMAN00/main_state.h"

namespace qvman00 {

// Letter k of the table (1 for "A" to 18 for "R"): the right, then
// common/module_launch's CheckModuleAndCall (file test, load, call, unload,
// the main screen again).
void RunModuleOption(MainState& s, int k);

// The main loop on the option code until "Z". A code no step knows shows the
// main screen again with kind "1", so the loop never turns without a form call.
void RunMenuLoop(MainState& s);

}  // namespace qvman00
