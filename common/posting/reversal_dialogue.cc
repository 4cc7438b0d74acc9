/*
 * Drives the reversal conversation as two nested loops: the outer one settles a vehicle, the inner
 * one takes codes for it until the user goes back or a form call fails. File work is left to the
 * callbacks in ReversalSteps. Since those may call forms too, the dialog's error code is tested
 * after them as well as after the calls made here.
 */
#include "common/posting/reversal_dialogue.h"

#include <cstring>
#include <string_view>

#include "common/posting/posting_vehicle.h"
#include "platform/loader/loader.h"

namespace qv::posting {

namespace {

class Dialogue {
 public:
  Dialogue(dialog::Dialog& d, rf::RecordFile& vehicles, char* vehicle, const ReversalSteps& steps,
           int* rc)
      : d_(d), vehicles_(vehicles), vehicle_(vehicle), steps_(steps), rc_(rc) {}

  void Run() {
    for (;;) {
      // The false asks for no repair of the number fields.
      switch (ChooseVehicle(vehicles_, d_, VehicleStepPlaces(), vehicle_, false, rc_)) {
        case VehicleChoice::kLeave:
        case VehicleChoice::kFailed: return;
        case VehicleChoice::kAgain: continue;
        // This leaves only the switch, on to "ROTINA1", while the `continue` above restarts the
        // outer loop.
        case VehicleChoice::kRead: break;
      }
      if (!Call("ROTINA1") || !CodeSteps()) return;
    }
  }

 private:
  bool Call(std::string_view procedure) {
    *rc_ = d_.CallDialog(procedure);
    return !Failed();
  }
  bool Failed() const { return d_.error_code() != 0; }
  char action() const { return d_.action(); }
  bool Blank(int at, int n) const {
    return std::string_view(d_.data() + at, n).find_first_not_of(' ') == std::string_view::npos;
  }

  // From "ROTINA2" on; true when the dialogue goes back to the vehicle.
  bool CodeSteps() {
    for (;;) {
      if (!Call("ROTINA2")) return false;
      if (action() == 'D') return true;
      const bool blank = Blank(kReversalCodeOffset, 20);
      // Action "3" counts only with a blank code; a typed code is read whatever the action.
      if (blank && action() == '3') {
        steps_.clear();
      } else {
        if (blank) {
          if (!Call("ROTINA3")) return false;
          steps_.search();
          if (Failed()) return false;
          if (action() == 'D') continue;
        }
        const bool read = steps_.read();
        // Tested before `read`, because a failed form call must end the dialogue while a code not
        // found only asks again.
        if (Failed()) return false;
        if (!read) continue;
        std::memcpy(d_.data() + kReversalDescription, steps_.description(), 50);
      }
      if (!Call("ROTINA4")) return false;
      steps_.build();
      if (Failed()) return false;
      *rc_ = loader::CallProgram("C:\\QV\\PRG\\QVMAN19.DLL", {});
      if (!Call("ESTORNAR")) return false;
      if (action() == 'D') continue;
      steps_.run();
      if (Failed()) return false;
      // Looks at the screen as it stands after the run: with no code there the next step is
      // another vehicle, otherwise another code for the same one.
      if (Blank(kReversalCodeOffset, 20)) return true;
    }
  }

  dialog::Dialog& d_;
  rf::RecordFile& vehicles_;
  char* vehicle_;
  const ReversalSteps& steps_;
  int* rc_;
};

}  // namespace

void ReversalDialogue(dialog::Dialog& dialog, rf::RecordFile& vehicles, char* vehicle542,
                      const ReversalSteps& steps, int* return_code) {
  Dialogue(dialog, vehicles, vehicle542, steps, return_code).Run();
}

}  // namespace qv::posting
