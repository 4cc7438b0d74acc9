/*
 * Builds fixed-width records, fills the test home with programs and calls them through the loader.
 * The constructor installs the recording QVMAN81, so InstallPosting has to run before a test that
 * needs the real posting. Run41 and Run81 take the same path: an optional script, then a call on
 * local buffers.
 */
#include "tests/operations/ops_home.h"

#include <filesystem>

#include "common/records/operation_account_record.h"
#include "common/records/vehicle_operation_record.h"
#include "platform/loader/loader.h"

namespace ops::testing {

namespace rec = qv::records;

std::string Account(std::string_view code, std::string_view description, std::string_view owner) {
  return std::string(code) + Pad(description, 30) + std::string(owner) + Pad("", 20);
}

std::string Operation(std::string_view plate, std::string_view code, std::string_view start,
                      std::string_view end, std::string_view hours, std::string_view share,
                      std::string_view note) {
  // Only plate and note are padded. The others must come at full width (6, 8, 8, 3 and 4
  // characters), or the fields after them shift; the share then starts at 9+6+8+8+3 = 34.
  return Pad(plate, 9) + std::string(code) + std::string(start) + std::string(end) +
         std::string(hours) + std::string(share) + Pad(note, 20) + Pad("", 10);
}

OpsHome::OpsHome() {
  Write("C/QV/PRG/QVMAN.INI", "C:\r\n");
  for (const char* f : {"QVMAN41.so", "QVMAN41.qvf"}) {
    if (std::filesystem::exists(qv::testing::BuildProgramFolder() / f)) Install(f);
  }
  Install("QVMAN81.so", QV_TEST_OPERATIONS_DIR);
}

void OpsHome::PutAccounts() const {
  Put(rec::OperationAccountDescriptor(), kAccountFile,
      {Account("000001", "FRETE NORTE", "000010"), Account("000002", "FRETE SUL", "000020"),
       Account("000003", "FRETE LESTE", "000030"), Account("000004", "FRETE OESTE", "000040")});
}

std::vector<std::string> OpsHome::Operations() const {
  return Records(rec::VehicleOperationDescriptor(), kOperationFile);
}

int OpsHome::Run41(const std::string& script, const std::string& plate) {
  if (!script.empty()) UseScript(script);
  std::string vehicle = Pad(plate, 542);
  return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN41.DLL", {{vehicle.data(), 542}});
}

}  // namespace ops::testing

namespace ops::testing {

void OpsHome::InstallPosting() const {
  Install("QVMAN81.so");
  Install("QVMAN81.qvf");
}

int OpsHome::Run81(const std::string& script, const std::string& code, const std::string& start,
                   const std::string& plate) {
  if (!script.empty()) UseScript(script);
  std::string vehicle = Pad(plate, 542);
  std::string c = code;
  // The items need writable memory, hence the copies. Their lengths are fixed at 6 and 8, so a
  // shorter code or start would be read past its text. The start is DDMMYYYY here, not YYYYMMDD as
  // in the records.
  std::string d = start;
  return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN81.DLL",
                                 {{vehicle.data(), 542}, {c.data(), 6}, {d.data(), 8}});
}

}  // namespace ops::testing
