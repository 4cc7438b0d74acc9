// The invoice payables import's screen data block, as QVMAP05 and its screen
// definition QVMAP05.qvf share it (the definition test holds the two
// together). Offsets from 0; X fields are characters, the others unsigned
// decimal digits.
#pragma once

#include <cstdint>

namespace qvmap05::block {

struct Field {
  int offset;
  int width;
};

inline constexpr char kDefinition[] = "C:\\QV\\PRG\\QVMAP05";
inline constexpr std::uint32_t kVersion = 70;
inline constexpr int kLength = 95764;
inline constexpr char kLeaveCode = 'F';
inline constexpr char kAgain = 'C';          // "LEITURA" and "LE-NOME": start the cycle again
inline constexpr char kToggleCancelled = 'G';  // "LEITURA": the cancellation of CANCELA-*
inline constexpr char kRegisterIssuer = 'I';   // "TESTA-CAD": a new supplier
inline constexpr char kGiveUp = 'N';           // "TESTA-CAD": the document given up

inline constexpr Field kAction{0, 1};
inline constexpr Field kMessage{1, 100};
inline constexpr Field kChosenName{101, 90};     // NOME-ESCOLHIDO
inline constexpr Field kReserved1{191, 18};      // X, blanks
inline constexpr Field kDateFrom{209, 8};        // DATA-INICIAL: typed DDMMYYYY, rewritten YYYYMMDD
inline constexpr Field kSupplierCode{217, 6};    // COD-FORNECEDOR
inline constexpr Field kIssuerKind{223, 1};      // TIPO-EMITENTE: "1" CNPJ, "2" CPF
inline constexpr Field kReserved2{224, 7};       // zeros
inline constexpr Field kNumberFilter{231, 6};    // NUMERO-FILTRO: 000000 all
inline constexpr Field kCancelNumber{237, 6};    // CANCELA-NUMERO
inline constexpr Field kCancelIssuer{243, 14};   // CANCELA-CNPJ
inline constexpr Field kReserved3{257, 4};       // zeros
inline constexpr Field kListed{261, 3};          // QTDE-LISTADOS
inline constexpr int kList = 264;                // LISTA-DOCUMENTOS: 500 rows of 191
inline constexpr int kListRows = 500;

}  // namespace qvmap05::block
