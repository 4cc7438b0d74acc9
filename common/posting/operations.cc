/*
 * Finds the operations of a vehicle open on a date and later checks the slot codes of a posting
 * against them. The search walks the operations file in key order and fills up to three slots,
 * both in the dialog data and in FoundOperations. The check compares the codes with that result
 * position by position before opening a file, then confirms that the account of each filled slot
 * is on file. The search must therefore come first, and its FoundOperations must be kept for the
 * check.
 */
#include "common/posting/operations.h"

#include <cstring>
#include <string>

#include "common/file_status/file_status.h"
#include "common/records/operation_account_record.h"
#include "common/records/vehicle_operation_record.h"
#include "platform/sys/dates.h"
#include "platform/sys/digits.h"

namespace qv::posting {

namespace {

namespace op = records::operation;
namespace ac = records::account;

bool IsEmptySlot(const char* code) { return std::memcmp(code, "000000", kSlotCodeWidth) == 0; }

// Reads the account of `code` into the account file's record area.
rf::Status ReadAccount(rf::RecordFile& accounts, const char* code) {
  accounts.set_key_of_reference(0);
  std::memset(accounts.record(), ' ', records::kOperationAccountRecordLength);
  std::memcpy(accounts.record(), code, kSlotCodeWidth);
  return accounts.ReadKey();
}

std::string SlotText(int slot, const char* what) {
  return "Operação " + std::to_string(slot) + " " + what;
}

}  // namespace

// Counts up to the first empty slot only: "000123", "000000", "000456" gives 1, and the third code
// is not considered.
int FilledSlots(const char* codes18) {
  int n = 0;
  while (n < kSlots && !IsEmptySlot(codes18 + kSlotCodeWidth * n)) ++n;
  return n;
}

void FindVehicleOperations(rf::RecordFile& accounts, rf::RecordFile& operations,
                           dialog::Dialog& dialog, const OperationSlotPlaces& places,
                           FoundOperations* found) {
  char* data = dialog.data();
  for (int i = 0; i < kSlots; ++i) {
    // Cleared before the files are opened, so a search that fails or finds nothing leaves no codes
    // of an earlier vehicle in the dialog or in found.
    std::memcpy(data + places.codes + kSlotCodeWidth * i, "000000", kSlotCodeWidth);
    std::memset(data + places.descriptions + kSlotDescriptionWidth * i, ' ',
                kSlotDescriptionWidth);
    found->code[i] = "000000";
  }
  const char* d = data + places.date;  // DDMMYYYY
  // Turns "15032024" into "20240315", the form in which the date is handed to OperationOpenAt.
  const std::string reference = qv::sys::YyyymmddOfDdmmyyyy(std::string_view(d, 8));

  rf::Status failure;
  bool failed = false;
  const rf::Status a = accounts.Open(rf::OpenMode::kInput, rf::LockMode::kManual);
  const rf::Status o = operations.Open(rf::OpenMode::kInput, rf::LockMode::kManual);
  if (!o.ok()) {
    // A file that is not there holds no operation; any other failure says so.
    if (!o.is(rf::st::kMissingFile)) failed = true, failure = o;
  } else {
    operations.set_key_of_reference(0);
    char* rec = operations.record();
    std::memset(rec, ' ', records::kVehicleOperationRecordLength);
    std::memcpy(rec, data + places.plate, 9);
    // Zeros behind the plate make a key at the low end of the vehicle's records, and kGreater
    // positions on the first record above it.
    std::memset(rec + op::kCode, '0', 14);
    rf::Status s = operations.Start(rf::Relation::kGreater, op::kPrimeKeyWidth);
    if (s.error()) failed = true, failure = s;
    int filled = 0;
    while (s.ok()) {
      s = operations.ReadNext();
      if (s.error()) {
        failed = true, failure = s;
        break;
      }
      // The plate leads the key, so the first record with another plate means the vehicle has no
      // more.
      if (!s.ok() || std::memcmp(rec, data + places.plate, 9) != 0) break;
      // Once three slots are filled, the vehicle's remaining records are read but not taken; a
      // read error among them still reaches the message.
      if (!records::OperationOpenAt(rec, reference) || filled == kSlots) continue;
      const int i = filled++;
      std::memcpy(data + places.codes + kSlotCodeWidth * i, rec + op::kCode, kSlotCodeWidth);
      found->code[i] = std::string(rec + op::kCode, kSlotCodeWidth);
      std::int64_t share = 0;
      sys::ReadDigits(rec + op::kShare, op::kShareWidth).ToInt64(&share);
      found->share[i] = static_cast<int>(share);
      // Without the account file the slot keeps its code and share, and its description stays
      // blank.
      if (!a.ok()) continue;
      const rf::Status r = ReadAccount(accounts, rec + op::kCode);
      if (r.ok()) {
        std::memcpy(data + places.descriptions + kSlotDescriptionWidth * i,
                    accounts.record() + ac::kDescription, kSlotDescriptionWidth);
      } else if (r.error()) {
        failed = true, failure = r;
        break;
      }
    }
  }
  operations.Close();
  accounts.Close();
  // Shown after both files are closed. Slots filled before the failure keep their contents.
  if (failed) dialog.ShowMessage(common::FileFailureText(failure, common::FileStep::kRead));
}

// An emptied slot passes, but a code must stand in the slot where it was found. With "000123" and
// "000456" found, the codes "000123", "000000" are accepted, while "000456" in slot 1 is refused.
OperationCheck CheckSlotCodes(const char* codes, const FoundOperations& found,
                              bool* needs_accounts) {
  *needs_accounts = false;
  for (int i = 0; i < kSlots; ++i) {
    const char* code = codes + kSlotCodeWidth * i;
    if (!IsEmptySlot(code) &&
        std::memcmp(code, found.code[i].data(), kSlotCodeWidth) != 0) {
      return {true, SlotText(i + 1, "inválida")};
    }
  }
  *needs_accounts = !IsEmptySlot(codes);
  return {};
}

OperationCheck CheckPostingOperations(rf::RecordFile& accounts, const char* codes,
                                      const FoundOperations& found) {
  bool needs_accounts = false;
  OperationCheck out = CheckSlotCodes(codes, found, &needs_accounts);
  // needs_accounts is false when the first slot is empty; FilledSlots would then be 0, so the
  // account file is not opened at all.
  if (!out.refused && needs_accounts) {
    const rf::Status opened = accounts.Open(rf::OpenMode::kInput, rf::LockMode::kManual);
    // Here a missing account file refuses the posting, whereas in the search it only costs the
    // descriptions.
    if (!opened.ok()) {
      out = {true, common::FileFailureText(opened, common::FileStep::kRead)};
    } else {
      for (int i = 0; i < FilledSlots(codes); ++i) {
        const rf::Status r = ReadAccount(accounts, codes + kSlotCodeWidth * i);
        // An account not on file is reported with its slot number, any other failed read with the
        // text of its status; the first one found ends the check.
        if (r.invalid_key()) {
          out = {true, SlotText(i + 1, "não localizada")};
          break;
        }
        if (!r.ok()) {
          out = {true, common::FileFailureText(r, common::FileStep::kRead)};
          break;
        }
      }
    }
    accounts.Close();
  }
  return out;
}

}  // namespace qv::posting
