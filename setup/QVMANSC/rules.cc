/*
 * Builds the set-up's names, numbers and messages from the arguments alone, touching no file or
 * shared state. Numbers stay text of fixed width, leading zeros included, because they go straight
 * into file names. SplitAtBlanks can take apart the padded line UnpackCommandLine makes, without
 * yielding words for the padding.
 */
#include "setup/QVMANSC/rules.h"

namespace qvmansc {
namespace {

bool AllDigits(std::string_view s) {
  // The loop alone would accept an empty text.
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::string NextNumber(std::string_view digits) {
  std::string n(digits);
  // Works from the last digit: "0199" turns both nines to 0, then 1 to 2, giving "0200". The index
  // is tested before it is lowered, so it never wraps below zero.
  for (std::size_t i = n.size(); i-- > 0;) {
    if (n[i] >= '0' && n[i] < '9') {
      ++n[i];
      return n;
    }
    n[i] = '0';  // a 9 (or a stray non-digit) carries
  }
  return n;
}

AttemptNames NamesOf(std::string_view folder_path, std::string_view batch4,
                     std::string_view value6) {
  const std::string folder(folder_path);
  const std::string b(batch4), v(value6);
  AttemptNames n;
  n.remote_batch = folder + "/LOTE" + b + ".TXT";
  n.remote_sig = folder + "/LOTE" + b + ".SIG";
  n.remote_value = folder + "/RI" + v + ".TXT";
  n.local_batch = "C:\\QV\\TMP\\LOTE" + b + ".RAR";
  n.local_sig = "C:\\QV\\TMP\\LOTE" + b + ".SIG";
  n.local_value = "C:\\QV\\TMP\\RI" + v + ".TXT";
  n.batch_in_prg = "C:\\QV\\PRG\\LOTE" + b + ".TXT";
  // Carries no folder, so moving the batches to another server folder leaves their signatures
  // valid.
  n.signed_name = "LOTE" + b + ".TXT";
  return n;
}

std::string UnpackCommandLine(std::string_view local_archive) {
  std::string line = "C:\\QV\\PRG\\UNRAR e -ac -cu -inul -y ";
  // With no blank, find gives npos and the whole name is taken. A 22-character name makes 35 + 22
  // + 11 = 68, leaving 12 blanks of padding.
  line += local_archive.substr(0, local_archive.find(' '));
  line += " C:\\QV\\PRG\\";
  line.resize(80, ' ');
  return line;
}

std::vector<std::string> SplitAtBlanks(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

bool IsValueFileName(std::string_view n) {
  // The length is tested first, so the substr calls stay in range.
  return n.size() == 12 && n.substr(0, 2) == "RI" && AllDigits(n.substr(2, 6)) &&
         n.substr(8) == ".TXT";
}

bool IsValueFileLine(std::string_view line) { return line.size() == 10 && AllDigits(line); }

std::string InvalidPathMessage(int attempt) {
  return std::string("Caminho inválido, tentativa ") + static_cast<char>('0' + attempt % 10) +
         " de 5";
}

// "20240315" becomes "15032024"; a text under six characters makes substr throw.
std::string DdMmYyyy(std::string_view ymd) {
  std::string d(ymd.substr(6, 2));
  d += ymd.substr(4, 2);
  d += ymd.substr(0, 4);
  return d;
}

}  // namespace qvmansc
