/*
 * Builds data records as fixed-width strings, each field laid at its byte offset, and drives
 * QVMAN15 over them. A test makes records with the free functions, hands them to Put, which
 * replaces the contents of a data file, and then calls Run with a dialog script. What happened is
 * read back afterwards: Failures and Messages filter the transcript of the run, Printed returns
 * the spools. The offsets hold only while each field keeps its width, so texts of free length go
 * through Pad first.
 */
#include "tests/lists/lists_home.h"

#include <filesystem>

#include "common/records/item_record.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_record.h"
#include "platform/loader/loader.h"
#include "platform/sys/paths.h"
#include "tests/support/test_records.h"

namespace lists::testing {

namespace rec = qv::records;
using qv::testing::Digits;

// Cuts as well as fills: a text longer than n loses its end, so a field can't push the ones after
// it out of place.
std::string Pad(std::string_view s, std::size_t n) {
  std::string out(s);
  out.resize(n, ' ');
  return out;
}

std::string Vehicle(std::string_view plate, std::string_view fleet, std::string_view name) {
  std::string v(rec::kVehicleRecordLength, ' ');
  // The defaults go in first; called after the replacements, this could overwrite the fields set
  // below.
  rec::InitNewVehicle(v.data());
  v.replace(0, 9, Pad(plate, 9));
  v.replace(9, 9, Pad(fleet, 9));
  v.replace(18, 20, Pad(name, 20));
  v[265] = '1';
  v[326] = '1';
  // One flag for each fuel; the single 1 in second place is DIESEL S10.
  v.replace(533, 7, "0100000");
  return v;
}

std::string Item(std::string_view code, std::string_view name, char kind) {
  std::string r(rec::kItemRecordLength, ' ');
  rec::InitNewItem(r.data());
  r.replace(0, 20, Pad(code, 20));
  r.replace(30, 50, Pad(name, 50));
  r[94] = kind;
  return r;
}

// hour_type and hours are laid in unpadded, so they must have exactly 3 and 5 characters, or the
// record changes its length.
std::string Service(std::string_view code, std::string_view name, std::string_view hour_type,
                    std::string_view hours) {
  std::string r(rec::kServiceRecordLength, '0');
  r.replace(0, 20, Pad(code, 20));
  r.replace(20, 50, Pad(name, 50));
  r[70] = ' ';
  r.replace(71, 3, hour_type);
  r.replace(74, 5, hours);
  return r;
}

std::string HourType(std::string_view code, std::string_view name, long long rate_cents) {
  std::string r(rec::kHourTypeRecordLength, ' ');
  r.replace(0, 3, code);
  r.replace(3, 30, Pad(name, 30));
  r.replace(33, 11, Digits(rate_cents, 11));
  return r;
}

std::string Posting(const PostingSpec& p) {
  std::string r(rec::kPostingRecordLength, '0');
  // The first 39 bytes are plate 9, code 20, date 8 and sequence 2. Date and sequence aren't
  // padded, so a date must have its eight digits and a sequence its two.
  r.replace(0, 39, Pad(p.plate, 9) + Pad(p.code, 20) + p.date + p.sequence);
  r[39] = '1';
  r[40] = p.type;
  r[41] = p.garage;
  r.replace(43, 8, Digits(p.reading, 8));
  r.replace(70, 10, Digits(p.quantity, 10));
  r.replace(80, 10, Digits(p.unit_value, 10));
  r.replace(90, 10, Digits(p.unit_cost, 10));
  r.replace(182, 70, std::string(70, ' '));
  return r;
}

std::string Line(const std::vector<std::pair<int, std::string>>& parts, int width) {
  std::string line(width, ' ');
  for (const auto& [column, text] : parts) line.replace(column, text.size(), text);
  // For a line of blanks alone the search gives npos, npos + 1 is 0, and the whole line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string SelectAll() {
  std::string s;
  for (int g = 1; g <= 6; ++g) s += "  set GARAGEM" + std::to_string(g) + " 1\n";
  for (int f = 1; f <= 7; ++f) s += "  set COMBUSTIVEL" + std::to_string(f) + " 1\n";
  for (int t = 1; t <= 5; ++t) s += "  set TIPO" + std::to_string(t) + " 1\n";
  return s;
}

ListsHome::ListsHome() : TempWorkstation("lists") {
  FixClock("20240325", "103000");
  // A file that the build folder doesn't hold is passed over without a message.
  for (const char* f : {"QVMAN15.so", "QVMAN15.qvf", "QVIMP.so"}) {
    if (std::filesystem::exists(qv::testing::BuildProgramFolder() / f)) Install(f);
  }
}

void ListsHome::Put(const qv::rf::FileDescriptor& d, std::string_view path,
                    const std::vector<std::string>& records) const {
  // The file holds exactly these records afterwards.
  qv::testing::ReplaceRecords(d, path, records);
}

int ListsHome::Run(const std::string& script) {
  UseScript(script);
  return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN15", {});
}

std::vector<std::string> ListsHome::Failures() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("FAILED", 0) == 0) out.push_back(line);
  }
  return out;
}

std::vector<std::string> ListsHome::Messages() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("QVMAN15 MENSAGEM ", 0) != 0) continue;
    const std::size_t at = line.find("message=\"");
    if (at == std::string::npos) continue;
    // 9 is the length of message=" with its quote, so from stands on the first character of the
    // text, which runs to the next quote.
    const std::size_t from = at + 9;
    out.push_back(line.substr(from, line.find('"', from) - from));
  }
  return out;
}

std::vector<std::string> ListsHome::Printed() const {
  std::vector<std::string> out;
  for (const std::string& f : Files()) {
    if (f.rfind("C/QV/TMP/IMPRESSOS/", 0) == 0) out.push_back(Read(f));
  }
  return out;
}

void ListsHome::ClearPrinted() const {
  for (const std::string& f : Files()) {
    if (f.rfind("C/QV/TMP/IMPRESSOS/", 0) == 0) std::filesystem::remove(Host(f));
  }
}

}  // namespace lists::testing
