// The set-up library's rules as functions over plain values: the numbers of
// an update attempt, the names it uses, the unpack command line, the value
// files it takes and the texts of the path prompt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvmansc {

// Adds one to a field of digits, keeping its width: "9999" -> "0000".
std::string NextNumber(std::string_view digits);

// The names of one attempt, for batch nnnn and value file nnnnnn.
struct AttemptNames {
  std::string remote_batch;   // "/" + folder + "/LOTE" + nnnn + ".TXT"
  std::string remote_sig;     // "/" + folder + "/LOTE" + nnnn + ".SIG"
  std::string remote_value;   // "/" + folder + "/RI" + nnnnnn + ".TXT"
  std::string local_batch;    // C:\QV\TMP\LOTEnnnn.RAR
  std::string local_sig;      // C:\QV\TMP\LOTEnnnn.SIG
  std::string local_value;    // C:\QV\TMP\RInnnnnn.TXT
  std::string batch_in_prg;   // C:\QV\PRG\LOTEnnnn.TXT, removed after a good unpack
  std::string signed_name;    // "LOTE" + nnnn + ".TXT": the name the signature covers
};
AttemptNames NamesOf(std::string_view folder_path, std::string_view batch4,
                     std::string_view value6);

// The 80-character unpack command line for a local archive name: the fixed
// start (35 characters), the name up to its first blank, one blank,
// "C:\QV\PRG\", blanks to 80; what does not fit is cut.
std::string UnpackCommandLine(std::string_view local_archive);

// The words of a command line, split at blanks; the first is the program.
std::vector<std::string> SplitAtBlanks(std::string_view line);

// A value file the import takes: an upper-cased name RI + 6 digits + ".TXT"
// (12 characters), and a first line of exactly 10 digits.
bool IsValueFileName(std::string_view upper_name);
bool IsValueFileLine(std::string_view line);

// "Caminho inválido, tentativa " + the attempt digit + " de 5".
std::string InvalidPathMessage(int attempt);
inline constexpr char kAskPathMessage[] = "Digite o caminho do SERVIDOR DE ARQUIVOS";
inline constexpr int kPathAttempts = 5;

// YYYYMMDD to DDMMYYYY.
std::string DdMmYyyy(std::string_view yyyymmdd);

}  // namespace qvmansc
