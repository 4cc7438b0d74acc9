/*
 * Builds fixed-width records for the history tests and runs the programs on them in a temporary
 * workstation. The record builders lay out a complete record and then overwrite byte ranges, so
 * widths and offsets here must match the record layouts. HistoryHome fixes the clock, installs the
 * programs, stores records, runs a program under a script, and reads results back from the
 * transcript and the print folder. Records go in before Run; the reading methods are useful after
 * it.
 */
#include "tests/histories/history_home.h"

#include <filesystem>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_record.h"
#include "platform/loader/loader.h"
#include "platform/sys/paths.h"
#include "tests/support/test_records.h"

namespace history::testing {

namespace rec = qv::records;
using qv::testing::Digits;

// Gives exactly n bytes: shorter text is filled with blanks, longer text is cut, so a long name
// cannot shift the fields behind it.
std::string Pad(std::string_view s, std::size_t n) {
  std::string out(s);
  out.resize(n, ' ');
  return out;
}

std::string Vehicle(std::string_view plate, std::string_view fleet, std::string_view name) {
  std::string v(rec::kVehicleRecordLength, ' ');
  // The defaults go in first; run after the replacements, they could overwrite them.
  rec::InitNewVehicle(v.data());
  v.replace(0, 9, Pad(plate, 9));
  v.replace(9, 9, Pad(fleet, 9));
  v.replace(18, 20, Pad(name, 20));
  return v;
}

std::string Item(std::string_view code, std::string_view name, char fuel_kind,
                 std::string_view similar) {
  std::string r(rec::kItemRecordLength, ' ');
  rec::InitNewItem(r.data());
  r.replace(0, 20, Pad(code, 20));
  r.replace(20, 10, Pad(similar, 10));
  r.replace(30, 50, Pad(name, 50));
  r[94] = fuel_kind;
  return r;
}

std::string Service(std::string_view code, std::string_view name) {
  // Bytes not set below stay '0', not blank as in the vehicle and item builders.
  std::string r(rec::kServiceRecordLength, '0');
  r.replace(0, 20, Pad(code, 20));
  r.replace(20, 50, Pad(name, 50));
  return r;
}

std::string Posting(const PostingSpec& p) {
  std::string r(rec::kPostingRecordLength, '0');
  // The first 39 bytes are 9 of plate, 20 of code and 10 for date and sequence together. The last
  // two are not padded, so the caller must supply their full width.
  r.replace(0, 39, Pad(p.plate, 9) + Pad(p.code, 20) + p.date + p.sequence);
  r[39] = '1';
  r[40] = p.type;
  r[41] = p.garage;
  r[42] = p.warranty_kind;
  r.replace(43, 8, Digits(p.reading, 8));
  r.replace(51, 8, Digits(p.final_reading, 8));
  // Copied as given, so it must be exactly eight characters, or the fields after it move.
  r.replace(59, 8, p.warranty);
  r.replace(70, 10, Digits(p.quantity, 10));
  r.replace(80, 10, Digits(p.unit_value, 10));
  r.replace(90, 10, Digits(p.unit_value, 10));
  r.replace(100, 10, Digits(p.reference, 10));
  r.replace(110, 10, Digits(p.reference, 10));
  r.replace(182, 30, Pad(p.third_party, 30));
  r.replace(212, 30, Pad(p.text, 30));
  r.replace(242, 10, Pad("JOAO", 10));
  return r;
}

// Builds an expected print line by placing texts at zero-based columns; a later part overwrites an
// earlier one where they overlap. Trailing blanks are cut, and with no parts the result is an
// empty line, because npos + 1 is 0.
std::string Line(const std::vector<std::pair<int, std::string>>& parts) {
  std::string line(132, ' ');
  for (const auto& [column, text] : parts) line.replace(column, text.size(), text);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

HistoryHome::HistoryHome() : TempWorkstation("history") {
  // A fixed date and time, 25 March 2024 at 10:30, keep output that depends on the clock
  // repeatable.
  FixClock("20240325", "103000");
  // Files absent from the build folder are skipped, so the home can be set up when just some of
  // the programs are built.
  for (const char* f : {"QVMAN12.so", "QVMAN12.qvf", "QVMAN14.so", "QVMAN14.qvf", "QVIMP.so"}) {
    if (std::filesystem::exists(qv::testing::BuildProgramFolder() / f)) Install(f);
  }
}

void HistoryHome::Put(const qv::rf::FileDescriptor& d, std::string_view path,
                      const std::vector<std::string>& records) const {
  // The file holds exactly these records afterwards.
  qv::testing::ReplaceRecords(d, path, records);
}

int HistoryHome::Run(std::string_view program, const std::string& script,
                     const std::string& factor) {
  UseScript(script);
  // The program gets a writable pointer to ten bytes, so it works on a copy and factor must hold
  // at least ten characters.
  std::string f = factor;
  return qv::loader::CallProgram(std::string("C:\\QV\\PRG\\") + std::string(program),
                                 {{f.data(), 10}});
}

std::vector<std::string> HistoryHome::Failures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    // Searching backwards from position 0 can match just at the start of the line, so this is a
    // prefix test.
    if (line.rfind("FAILED", 0) == 0) out.push_back(line);
  }
  return out;
}

std::vector<std::string> HistoryHome::Messages(std::string_view program) const {
  std::vector<std::string> out;
  const std::string head = std::string(program) + " MENSAGEM ";
  for (const std::string& line : Transcript()) {
    if (line.rfind(head, 0) != 0) continue;
    const std::size_t at = line.find("message=\"");
    if (at == std::string::npos) continue;
    // Nine is the length of message=" with its opening quote; from message="Oi" the text taken is
    // Oi.
    const std::size_t from = at + 9;
    out.push_back(line.substr(from, line.find('"', from) - from));
  }
  return out;
}

std::vector<std::string> HistoryHome::Printed() const {
  std::vector<std::string> out;
  for (const std::string& f : Files()) {
    if (f.rfind("C/QV/TMP/IMPRESSOS/", 0) == 0) out.push_back(Read(f));
  }
  return out;
}

}  // namespace history::testing
