// The rules of storing a payable title and of its voucher: the checks of a
// title on the form in their order, the cost centres without a share, the
// audit texts and the voucher's 13 lines. Functions over title images and
// plain values; no form call and no data-block offset.
#pragma once

#include <string>
#include <vector>

#include "common/audit/audit_log.h"

namespace qvmap01 {

// The refusals, in the order they are tested (UTF-8; trailing blanks are
// part of the texts).
inline constexpr char kWrongValues[] = "Valores incorretos";
inline constexpr char kWrongPayment[] = "Valor pagamento incorreto ";
inline constexpr char kWrongPaymentData[] = "Dados pagamento incorretos";
inline constexpr char kNotAllowed[] = "Usuário não autorizado";
inline constexpr char kWrongDates[] = "Datas inválidas   ";

// The checks of an insertion on the form's image (dates DDMMYYYY): the
// refusal's text, or "" when it passes.
std::string InsertionCheck(const char* image);
// The checks of an alteration: `stored` is the title as read (its
// PaymentDate set refuses); then the values and the dates of the image, the
// dates checked once turned into YYYYMMDD.
std::string AlterationCheck(const char* image, const char* stored);

// Sets to zeros the code of every cost centre whose amount is zero.
void ClearUnchargedCostCentres(char* image);

enum class AuditKind { kInsertion, kAlteration, kDeletion };
// The audit text of a title (as written, or as read for a deletion).
void TitleAuditText(qv::common::AuditText& text, AuditKind kind, const char* record);

// The voucher's 13 lines (80 characters each, Windows-1252) and their line
// advances, from the form's image (dates DDMMYYYY), the supplier's name and
// CPF/CNPJ text (blank when none was read) and the three note lines.
struct VoucherLine {
  std::string text;
  int advances;
};
std::vector<VoucherLine> VoucherLines(const char* image, const char* supplier_name40,
                                      const char* supplier_document18, const char* notes90);

// An amount 9(9)V99 in the picture ZZZ.ZZZ.ZZZ.ZZ9,99 (18 characters).
std::string EditedAmount(const char* amount11);
// A form date DDMMYYYY as DD/MM/YYYY.
std::string EditedFormDate(const char* ddmmyyyy);

}  // namespace qvmap01
