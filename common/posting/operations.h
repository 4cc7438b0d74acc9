// The operations a posting charges: the vehicle's open operations shown in
// the screen's three slots (FindVehicleOperations), and the check at
// confirmation (CheckPostingOperations). The parts and the services posting
// share both; their slots lie at other offsets (OperationSlotPlaces).
//
// FindVehicleOperations empties the slots (codes and found codes "000000",
// descriptions blank), then reads the vehicle's operation records in key
// order (plate, code, start date) from the first key above plate + fourteen
// "0". Each record open at the posting date (end date "00000000" or not
// before it; the start date is not looked at) takes the lowest empty slot:
// its code, its share, and the first 20 characters of its account's
// description (blank when the account is not on file). A fourth open
// operation is passed over. Both files are opened for input and closed again,
// the operations first. A read of either file that fails with a status above
// "2" ends the scan there with the file-failure text.
//
// CheckPostingOperations, among the checks of a posting run, before its
// first write:
//   1. each slot whose code is neither "000000" nor its found code refuses
//      with "Operação n inválida" (all three tested, slot 1 first);
//   2. an empty slot 1 passes with nothing further checked;
//   3. from slot 1 up to the first empty slot, a code not on the account
//      file refuses with "Operação n não localizada"; a read that fails
//      otherwise refuses with its file-failure text.
// It shows nothing: the run says the refusal once its files are closed, so
// that no message waits for the user while the run holds a record.
#pragma once

#include <string>

#include "common/dialog/dialog.h"
#include "platform/recfile/recfile.h"

namespace qv::posting {

inline constexpr int kSlots = 3;
inline constexpr int kSlotCodeWidth = 6;
inline constexpr int kSlotDescriptionWidth = 20;

struct OperationSlotPlaces {
  int plate = 10115;
  int date = 10246;          // DDMMYYYY
  int codes = 10310;         // three codes of 6
  int descriptions = 10328;  // three descriptions of 20
};

// What the look-up put into each slot, kept beside the screen.
struct FoundOperations {
  std::string code[kSlots] = {"000000", "000000", "000000"};
  int share[kSlots] = {0, 0, 0};  // thousandths
};

void FindVehicleOperations(rf::RecordFile& accounts, rf::RecordFile& operations,
                           dialog::Dialog& dialog, const OperationSlotPlaces& places,
                           FoundOperations* found);

struct OperationCheck {
  bool refused = false;
  std::string message;  // UTF-8, when refused
};

// Steps 1 and 2 alone, over the 18 bytes of the slot codes: the first
// refusal, or `needs_accounts` when slots from 1 on must be found on file.
OperationCheck CheckSlotCodes(const char* codes18, const FoundOperations& found,
                              bool* needs_accounts);

// `codes18` are the slot codes as the user left them.
OperationCheck CheckPostingOperations(rf::RecordFile& accounts, const char* codes18,
                                      const FoundOperations& found);

// The slots from 1 up to the first empty one, at most 3.
int FilledSlots(const char* codes18);

}  // namespace qv::posting
