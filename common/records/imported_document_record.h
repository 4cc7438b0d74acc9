// ImportedDocumentRecord: one fiscal document that the invoice payables
// import QVMAP05 brought into payables, or that the user recorded as
// cancelled by its issuer, in \QV\DTA\QVMAN22.DTA under the data root
// (select name CANCE). Only QVMAP05 reads and writes it; every workstation
// shares it. Opening it for update creates it empty.
//
// 21 bytes, indexed, prime key (0, 20) unique (number and issuer), no
// alternate key:
//   0   9(6)  document number (six low-order digits of nNF or nCT)
//   6   9(14) issuer's CNPJ, or CPF, right-aligned, zero-filled
//   20  X     situation: "0" imported, "1" cancelled by the issuer
#pragma once

#include "platform/recfile/recfile.h"

namespace qv::records {

inline constexpr int kImportedDocumentLength = 21;
inline constexpr char kImportedDocumentSuffix[] = "\\QV\\DTA\\QVMAN22.DTA";

namespace imported_document {
inline constexpr int kNumber = 0;
inline constexpr int kIssuer = 6;
inline constexpr int kKeyWidth = 20;
inline constexpr int kSituation = 20;
inline constexpr char kImported = '0';
inline constexpr char kCancelled = '1';
}  // namespace imported_document

rf::FileDescriptor ImportedDocumentDescriptor();

}  // namespace qv::records
