/*
 * Builds the files and the dialogue that a services-posting test needs, runs QVMAN10 on them and
 * picks its messages out of the transcript. The constructor installs the program, PutFleet writes
 * the data files, and Run takes a script such as the one from FreioServicesScript. Messages reads
 * what that run left in the transcript, so it belongs after Run. The record builders put fields
 * together by width alone, so each argument must have the length its field expects.
 */
#include "tests/services_posting/services_home.h"

#include "common/records/account_movement_record.h"
#include "common/records/operation_account_record.h"
#include "common/records/posting_record.h"
#include "common/records/service_record.h"
#include "common/records/vehicle_operation_record.h"
#include "common/records/vehicle_record.h"
#include "platform/loader/loader.h"
#include "tests/support/test_records.h"

namespace qvman10::testing {

namespace rec = qv::records;
using namespace qvman08::testing;
using qv::testing::Digits;

// The record is 117 bytes: 20 + 50 + 1 + 3 + 5 + 38. The hour type is not padded, so it must be
// three characters; hours are hundredths, 250 being 2.50.
std::string Service(std::string_view code, std::string_view description,
                    std::string_view hour_type, long long hours) {
  return Pad(code, 20) + Pad(description, 50) + " " + std::string(hour_type) + Digits(hours, 5) +
         Pad("", 38);
}

// 64 bytes, again with an unpadded code of three characters; the rate is in cents.
std::string HourType(std::string_view code, long long rate) {
  return std::string(code) + Pad("MECANICO", 30) + Digits(rate, 11) + Pad("", 20);
}

// The plate is typed as abc-1234 while the file holds ABC1234, so each run also goes through the
// program's tidying of the plate. With 0 services the dialogue opens the vehicle and leaves at
// once.
std::string FreioServicesScript(int services) {
  std::string s = "expect DESABILITAR\n  set PLACA abc-1234\n  action 0\n"
                  "expect ROTINA1\n  action 0\n"
                  "expect HAB-MODELO\n  action 0\n";
  for (int n = 0; n < services; ++n) {
    s += "expect ROTINA2\n  set CODIGO FREIO\n  action 0\n"
         "expect ROTINA4\n  action 0\n"
         "expect ROTINA5\n  set DIAS_PARADO 1\n  action 0\n"
         "expect ROTINA6\n  set LEITURA 10500\n  action 0\n"
         "expect INCLUIR\n  action 0\n";
  }
  return s + "expect ROTINA2\n  action D\nexpect DESABILITAR\n  action Z\n";
}

ServicesHome::ServicesHome() {
  Install("QVMAN10.so");
  Install("QVMAN10.qvf");
}

void ServicesHome::PutFleet() const {
  Put(rec::VehicleFileDescriptor(), kVehicleFile, {Vehicle()});
  // The shares 500, 300 and 200 add up to 1000 over three operations but only two accounts, so one
  // account gets two parts.
  Put(rec::VehicleOperationDescriptor(), kOperationFile,
      {Operation("ABC1234", "000100", "20240101", "00000000", 500),
       Operation("ABC1234", "000100", "20240201", "00000000", 300),
       Operation("ABC1234", "000200", "20240301", "00000000", 200)});
  Put(rec::OperationAccountDescriptor(), kAccountFile,
      {Account("000100", "LINHA 100 CENTRO BAIRRO"), Account("000200", "FRETAMENTO ESCOLAR")});
  Put(rec::ServiceFileDescriptor(), kServiceFile,
      {Service("FREIO", "REVISAO DE FREIOS", "001", 250),
       Service("MOTOR", "REGULAGEM DE MOTOR", "009", 100)});
  Put(rec::HourTypeFileDescriptor(), kHourTypeFile, {HourType("001", 4000)});
  Put(rec::PostingFileDescriptor(), kPostingFile, {});
}

// The program gets pointers to ten bytes each, so both strings must outlive the call. The user is
// padded here; the factor is not and must already have ten characters.
int ServicesHome::Run(const std::string& script, const std::string& user,
                      const std::string& factor) {
  UseScript(script);
  std::string u = Pad(user, 10);
  std::string f = factor;
  return qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN10", {{u.data(), 10}, {f.data(), 10}});
}

std::vector<std::string> ServicesHome::Messages() const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript()) {
    if (line.rfind("QVMAN10 MENSAGEM ", 0) != 0) continue;
    const std::size_t at = line.find("message=\"");
    if (at == std::string::npos) continue;
    // 9 is the length of the marker up to and including its opening quote; the message runs to the
    // next quote.
    const std::size_t from = at + 9;
    out.push_back(line.substr(from, line.find('"', from) - from));
  }
  return out;
}

}  // namespace qvman10::testing
