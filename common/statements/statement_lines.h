// The lines the account statements share (QVMAP08's statement and summary,
// QVMAP07), each built on the spool's blank line area, 132 columns:
//
//   AccountLine     "Conta: " 0-6, the code 7-12, the description 15-44
//   BroughtForward  "Saldo anterior: " 0-15, the balance 16-33, its letter 35
//   ColumnTitles    "Data" 4, "Lan" 10, "Documento" 14, "Valor" 60,
//                   "Historico" 66, "Saldo" 112, "Cadastro" 118
//   MovementLine    the date DD/MM/YY 0-7, the entry 9-12, the document
//                   14-43, the value 45-62, the type 64, the history 66-95,
//                   the balance after it 97-114, its letter 116, the person's
//                   name 118-131
//   TotalsLine      the title from 0, then the debits, " - CREDITOS: ", the
//                   credits, " - SALDO: ", the balance, a blank and its
//                   letter, the debits starting at `debits_at` (29 in the
//                   single-account statement, 24 in the others)
// Amounts print in AmountEdit (balance.h).
#pragma once

#include <string>
#include <string_view>

#include "common/print_spool/page_header.h"
#include "common/print_spool/print_spool.h"
#include "common/statements/balance.h"
#include "platform/recfile/recfile.h"

namespace qv::statements {

void AccountLine(common::PrintLine& line, const char* account62);
void BroughtForward(common::PrintLine& line, const DebitCreditBalance& balance);
void ColumnTitles(common::PrintLine& line);
void MovementLine(common::PrintLine& line, const char* movement91,
                  const DebitCreditBalance& after, std::string_view name14);
void TotalsLine(common::PrintLine& line, std::string_view title, int debits_at,
                const sys::Wide& debits, const sys::Wide& credits,
                const DebitCreditBalance& balance);

// The movement's value (cents) and its effect on `balance`.
sys::Wide ApplyMovement(DebitCreditBalance& balance, const char* movement91);

// The first 14 characters of the name of the person `code6` on the person
// file (open for input), read without a lock; blanks for "000000", for a
// person not on file, or for a read that fails.
std::string PersonName14(rf::RecordFile& persons, const char* code6);

// A listing's page header items at its start: page 0, today as DDMMYYYY.
common::PageHeaderItems StartOfListing();

}  // namespace qv::statements
