// QVMAN81, the operation posting: a vehicle's financing record (its rates
// and open period), kept through a form, and the posting of the open
// period as one credit movement of the operation's account and into the
// vehicle's monthly totals, after which the record rolls forward.
//
// Called by the operation register QVMAN41 ("L") with
// OperationPostingParameters: item 1 the vehicle (its first 9 bytes, the
// plate, read), item 2 the operation code (6 digits), item 3 the start date
// (DDMMYYYY) of a record the vehicle does not have yet. Without
// C:\QV\PRG\QVMAN.INI (or with an empty one) it returns at once.
//
// Files in the order of the close-all:
//   C:\QV\PRG\QVMAN.INI  the data root, read once at start
//   BANCO    operating accounts (QVMAN09.DTA), input; created empty when
//            missing
//   TAXA     vehicle rates (QVMAN19.DTA), input; created empty when missing
//   FINAN    vehicle financing (QVMAN17.DTA), update; the record held under
//            its lock across the screens of a pass
//   CAIXA    the account's movements (MN<code>.DTA), update, opened (so
//            created) only once the account is found
//   ACUMULA  monthly totals (QVMAN23.DTA), only for the posting's step
//            (common/posting)
//
// Sources in run order: main.cc (entry, start-up, the account check),
// financing_dialog.cc (the passes, the stored- and new-record loops),
// post_period.cc (PostFinancingPeriod, WriteOperationMovement,
// AddToMonthlyTotals), posting_rules.cc (the checks, the amount, the roll
// forward).
#pragma once

#include <string>

#include "common/dialog/dialog.h"
#include "common/frame.h"
#include "common/maintenance/register_screen.h"
#include "finance/operation_posting/layout.h"
#include "finance/operation_posting/posting_rules.h"
#include "platform/recfile/recfile.h"

namespace qvman81 {

struct PostingState : qv::frame::ProgramState {
  PostingState();

  char data[kSize];
  qv::dialog::Dialog dialog;

  char data_root[50];
  char account_path[100];
  char rate_path[100];
  char financing_path[100];
  char totals_path[100];
  char movement_path[100];

  qv::rf::RecordFile ini;
  qv::rf::RecordFile accounts;
  qv::rf::RecordFile rates;
  qv::rf::RecordFile financing;
  qv::rf::RecordFile movements;
  qv::rf::RecordFile totals;

  std::string account;  // the operation's account record, once read
};

class OperationPosting : qv::common::RegisterScreen {
 public:
  OperationPosting(PostingState& s, qv::frame::Params& p)
      : RegisterScreen(s.dialog, s.return_code, 1), s_(s), p_(p) {}

  void Run();

 private:
  enum class Pass { kAgain, kEnd };
  // kRefused: a check failed, the loop shows the record again; kNewPass: a
  // new record another workstation wrote meanwhile; kEnd: the call ends.
  enum class Posted { kRefused, kNewPass, kEnd };

  char* image() { return s_.data + kImage; }
  std::string_view plate() const { return {p_.item(1), 9}; }
  std::string_view code() const { return {p_.item(2), 6}; }
  std::string_view start() const { return {p_.item(3), 8}; }

  // main.cc
  bool AccountFound();
  void Terminate(std::string_view utf8);
  // financing_dialog.cc
  void FinancingDialog();
  Pass StoredRecordLoop(const std::string& read);
  Pass NewRecordLoop(const std::string& proposed);
  // The key written is always the vehicle's, whatever the form returned.
  void ImageToRecord();
  // post_period.cc
  Posted PostFinancingPeriod(bool new_record);
  // Empty when written; otherwise the reason.
  std::string WriteOperationMovement(const qv::sys::Wide& amount);
  bool AddToMonthlyTotals(const qv::sys::Wide& amount);

  PostingState& s_;
  qv::frame::Params& p_;
};

void SetStartingValues(char* data);

}  // namespace qvman81
