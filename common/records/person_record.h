// PersonRecord: one party of the company (a client or a supplier), physical
// (CPF) or legal (CNPJ), in \QV\DTA\QVMAN12.DTA under the data root (select
// name FORNECE). The person register QVMAP20 keeps it; the invoice payables
// import adds the issuers it meets; the operating-account register, the
// movement entry and the statements read it by code (and by name).
//
// 320 bytes, indexed; keys:
//   0 person code (0, 6) unique, prime: 6 digits; 000000 stands for no person
//   1 CPF/CNPJ number (6, 14) duplicates: the digits of the CPF/CNPJ text at
//     165, right-aligned and zero-filled (PersonDocumentDigits)
//   2 name (20, 40) duplicates
// Equal alternate keys come back in the order they were written. Fields the
// programs give no meaning are held for the register's form.
#pragma once

#include <string_view>

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kPersonRecordLength = 320;
inline constexpr char kPersonFileSuffix[] = "\\QV\\DTA\\QVMAN12.DTA";
inline constexpr char kPersonSelectName[] = "FORNECE";

namespace person {
struct Field {
  int offset;
  int width;
};
inline constexpr Field kCode{0, 6};              // 9(6)
inline constexpr Field kDocumentNumber{6, 14};   // 9(14), from kDocumentText
inline constexpr Field kName{20, 40};
inline constexpr Field kAddress{60, 30};
inline constexpr Field kAddressMore{90, 20};     // held for the form
inline constexpr Field kCity{110, 30};
inline constexpr Field kState{140, 2};           // UF
inline constexpr Field kPostalCode{142, 8};      // 9(8), CEP
inline constexpr Field kTelephone{150, 15};
inline constexpr Field kDocumentText{165, 18};   // as typed, with punctuation
inline constexpr Field kRegistration{183, 18};   // IE
inline constexpr Field kListed5{201, 5};         // printed after the address
inline constexpr Field kDigits206{206, 8};       // 9(8), held for the form
inline constexpr Field kPersonType{214, 1};      // "1" physical, "2" legal
inline constexpr Field kDigit215{215, 1};        // "1" in a new person
inline constexpr Field kDigits216{216, 8};       // 9(8), held for the form
inline constexpr Field kDigit224{224, 1};        // "0" in a new person
inline constexpr Field kRest{225, 95};           // held for the form
inline constexpr char kNoPerson[] = "000000";
}  // namespace person

rf::FileDescriptor PersonFileDescriptor();

// A new person as the register prepares it for a code not on file: the code,
// zeros in the CPF/CNPJ number, the postal code and the digits at 206 and
// 216, person type "2", "1" at 215, "0" at 224, blanks elsewhere.
void NewPersonRecord(char* rec, std::string_view code6);

// The CPF/CNPJ number of a CPF/CNPJ text: its digits taken from the last
// character towards the first, every other byte skipped, into 14 digits
// filled from the right and zero-filled; only the last 14 digits count.
void PersonDocumentDigits(std::string_view text, char* out14);

}  // namespace qv::records
