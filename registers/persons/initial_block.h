#pragma once

namespace qvmap20 {

// The data block at start: blanks, counter "000", every pick-list row code
// 000000 and 50 blanks, zeros in the person's code, CPF/CNPJ number, postal
// code and the digits from 206 to 224 (person type included).
void SetStartingValues(char* data);

}  // namespace qvmap20
