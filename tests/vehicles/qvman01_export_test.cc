// QVMAN01's fleet export (action "E"): FROTA.CSV byte for byte, the empty
// fleet, and the hand-off of the file to the program configured for CSV
// files or the message saying where it was saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/records/vehicle_record.h"
#include "common/viewer/viewer.h"
#include "platform/recfile/recfile.h"
#include "tests/vehicles/vehicles_home.h"

namespace qvman01::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace vf = qv::records::vehicle;

const char kHeader[] =
    "PLACA;PREFIXO;DESCRIÇÃO;MARCA;MODELO;MECÂNICA;CHASSI;FAB/MODELO;PINTURA;EMPRESA;CIRETRAN;"
    "CIDADE;RENAVAN;TIPO VEÍCULO;COMBUSTÍVEL;GARAGEM;AQUISIÇÃO;ÚLT.DADOS;POTÊNCIA;CARGA;"
    "CAPACIDADE;EIXOS;KM|H/L;KM|H/DIA;R$/KM|H;R$/DIA;% DIAS INATIVOS;% PREVENTIVAS;% CORRETIVAS;"
    "ÚLT.KM|H INFORMADA;KM|H ATUAL ESTIMADA;OBS.1;OBS.2";

std::string Pad(const std::string& utf8, int width) {
  std::string s = W(utf8);
  s.resize(width, ' ');
  return s;
}

// The 33 fields joined by ";", trailing blanks dropped, CRLF.
std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& f : fields) line += (line.empty() ? "" : ";") + f;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\r\n";
}

// A vehicle with every kind of column filled, and the worked example's km|h
// data; on the restated basis its costs would differ.
std::string FullVehicle() {
  std::string v = NewVehicle("ABC1234", "12", "ONIBUS; URBANO");
  Put(v, vf::kMakeText.offset, 30, "MARCA UM");
  Put(v, vf::kModelText.offset, 30, "MODELO UM");
  Put(v, vf::kMechanicsText.offset, 30, "DIESEL");
  Put(v, vf::kChassis.offset, 25, "9BWZZZ377VT004251");
  Put(v, vf::kManufactureYear.offset, 4, "2019");
  Put(v, vf::kModelYear.offset, 4, "2020");
  Put(v, vf::kPaint.offset, 15, "BRANCA");
  Put(v, vf::kCompany.offset, 30, "EMPRESA X");
  Put(v, vf::kTrafficOffice.offset, 30, "SAO PAULO");
  Put(v, vf::kCity.offset, 40, "SÃO PAULO");
  Put(v, vf::kRenavam.offset, 12, "123456789012");
  Put(v, vf::kVehicleType.offset, 1, "2");
  Put(v, vf::kFuelDieselS500.offset, 1, "1");
  Put(v, vf::kFuelDieselS10.offset, 1, "1");
  Put(v, vf::kGarage.offset, 1, "3");
  Put(v, vf::kAcquisitionDate.offset, 8, "15032019");
  Put(v, vf::kPower.offset, 4, "0250");
  Put(v, vf::kLoad.offset, 4, "0125");
  Put(v, vf::kCapacity.offset, 3, "040");
  Put(v, vf::kAxles.offset, 2, "02");
  Put(v, vf::kObservation1Code.offset, 3, "010");
  Put(v, vf::kObservation2Code.offset, 3, "020");
  Put(v, vf::kInitialReadingDate.offset, 8, "01012024");
  Put(v, vf::kInitialReading.offset, 8, "00100000");
  Put(v, vf::kCurrentReadingDate.offset, 8, "31012024");
  Put(v, vf::kCurrentReading.offset, 8, "00120000");
  Put(v, vf::kInactiveDays.offset, 4, "0005");
  Put(v, vf::kFuelQuantity.offset, 8, "00025000");
  Put(v, vf::kAccumulatedCost.offset, 11, "00000150000");
  Put(v, vf::kPreventiveCount.offset, 6, "000003");
  Put(v, vf::kCorrectiveCount.offset, 6, "000001");
  Put(v, vf::kIndexedCost.offset, 15, "000000500000000");
  return v;
}

// Blanks where digits belong, a non-numeric offset and no fuel flag set.
std::string SparseVehicle() {
  std::string v = NewVehicle("DEF5678", "34", "VAN ESCOLAR");
  v.replace(vf::kRenavam.offset, 12, std::string(12, ' '));
  v.replace(vf::kPower.offset, 4, "    ");
  v.replace(vf::kAcquisitionDate.offset, 8, std::string(8, ' '));
  v[vf::kFuelDieselS10.offset] = ' ';
  Put(v, vf::kKmhOffset.offset, 6, "001000");
  Put(v, vf::kCurrentReading.offset, 8, "00543215");
  return v;
}

std::string AlcoholVehicle() {
  std::string v = NewVehicle("GHI0001", "", "");
  Put(v, vf::kVehicleType.offset, 1, "3");
  Put(v, vf::kFuelAlcohol.offset, 1, "1");
  Put(v, vf::kFuelLpg.offset, 1, "1");
  return v;
}

std::string ExpectedFile() {
  const std::string blank30(30, ' ');
  std::string file = W(kHeader) + "\r\n";
  file += Line({"ABC1234  ", "12       ", Pad("ONIBUS; URBANO", 20), Pad("MARCA UM", 30),
                Pad("MODELO UM", 30), Pad("DIESEL", 30), Pad("9BWZZZ377VT004251", 25), "2019/2020",
                Pad("BRANCA", 15), Pad("EMPRESA X", 30), Pad("SAO PAULO", 30),
                Pad("SÃO PAULO", 40), "123.456.789.012", Pad("CARGA", 12), Pad("DIESEL S10", 12),
                "3", "15/03/2019", "31/01/2024", " 250", " 12,5", " 40", " 2", " 8,00",
                "   80,00", "    0,75", "     60,00", " 16,666", " 75,000", " 25,000",
                "   12.000,0", "   12.800,0", "010", "020"});
  file += Line({"DEF5678  ", "34       ", Pad("VAN ESCOLAR", 20), blank30, blank30, blank30,
                std::string(25, ' '), "0000/0000", std::string(15, ' '), blank30, blank30,
                std::string(40, ' '), "              0", Pad("PASSEIO", 12), Pad("ELÉTRICO", 12),
                "0", "  /  /    ", "00/00/0000", "    ", "  0,0", "  0", " 0", " 0,00",
                "    0,00", "    0,00", "      0,00", "  0,000", "  0,000", "  0,000",
                "   54.421,0", "   54.421,0", "000", "000"});
  file += Line({"GHI0001  ", std::string(9, ' '), std::string(20, ' '), blank30, blank30, blank30,
                std::string(25, ' '), "0000/0000", std::string(15, ' '), blank30, blank30,
                std::string(40, ' '), "              0", Pad("UTILITÁRIO", 12), Pad("ÁLCOOL", 12),
                "0", "00/00/0000", "00/00/0000", "   0", "  0,0", "  0", " 0", " 0,00",
                "    0,00", "    0,00", "      0,00", "  0,000", "  0,000", "  0,000",
                "        0,0", "        0,0", "000", "000"});
  return file;
}

// The viewer settings with one record, or none when `path` is empty.
void PutViewerSettings(const VehiclesHome& home, const std::string& key, const std::string& path) {
  qv::rf::RecordFile f(qv::common::ViewerSettingsDescriptor());
  f.set_path(qv::common::kViewerSettingsPath);
  ASSERT_TRUE(f.Open(qv::rf::OpenMode::kUpdate).ok());
  std::string rec(280, ' ');
  rec.replace(0, key.size(), key);
  rec.replace(24, path.size(), path);
  f.SetRecord(rec);
  ASSERT_TRUE(f.Write().ok());
  f.Close();
  (void)home;
}

class Qvman01Export : public ::testing::Test {
 protected:
  Qvman01Export() { home_.PutAllTables(); }
  VehiclesHome home_;
};

TEST_F(Qvman01Export, WritesTheFleetByteForByte) {
  home_.PutVehicles({AlcoholVehicle(), FullVehicle(), SparseVehicle()});
  // The screen is on the recorded cost after one read; the file stays on it
  // throughout, whatever the statistics' switching would have done.
  home_.Run(
      "expect SHOW-GERAL\n  set VEICULO.PLACA ABC1234\n  action 1\n"
      "expect MOSTRA-TUDO1\n  check BASE_CUSTO 1\n  action F\n"
      "expect SHOW-GERAL\n  action E\n"
      "expect MOSTRA-PROC\n  check PESQUISA raw \"ABC1234   - 12\"\n"
      "expect MENSAGEM\n  message \"Salvo em: C:\\\\QV\\\\TMP\\\\FROTA.CSV\"\n"
      "expect SHOW-GERAL\n"
      "  check ESTADO 1\n  check BASE_CUSTO 1\n  check VEICULO.PLACA GHI0001\n"
      "  check PESQUISA raw \"GHI0001   -\"\n  check W4 raw 00000000\n"
      "  action Z\n",
      "ADMIN", "0000020000");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  const std::string file = home_.Read("C/QV/TMP/FROTA.CSV");
  EXPECT_EQ(file, ExpectedFile());
  EXPECT_EQ(W(kHeader).size(), 313u);
  // Each vehicle line is 463 characters when its last column is filled.
  EXPECT_EQ(file.find("\r\n", 315) - 315, 463u);
  // One progress call per vehicle, one statistics call per vehicle.
  int progress = 0, statistics = 0;
  for (const std::string& p : home_.Procedures()) {
    progress += p == "MOSTRA-PROC";
    statistics += p == "MOSTRA";
  }
  EXPECT_EQ(progress, 3);
  EXPECT_EQ(statistics, 1 + 3);
}

// An empty vehicle file gives the header alone, and neither a message nor the
// viewer.
TEST_F(Qvman01Export, EmptyFleetGivesTheHeaderAlone) {
  home_.Run("expect SHOW-GERAL\n  action E\nexpect SHOW-GERAL\n  check ESTADO 1\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_EQ(home_.Read("C/QV/TMP/FROTA.CSV"), W(kHeader) + "\r\n");
  EXPECT_THAT(home_.Messages(), IsEmpty());
}

// Without a program that can be started, the message says where the file was
// saved; a configured program gets the file's host path as its one argument,
// however many blanks the two paths hold, and no message is shown.
TEST_F(Qvman01Export, HandsTheFileToTheConfiguredProgram) {
  home_.PutVehicles({FullVehicle()});
  const std::filesystem::path folder = home_.Host("C/MEUS PROGRAMAS");
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::string(QV_TEST_VEHICLES_DIR) + "/VIEWPROBE", folder / "VIEWPROBE");
  const std::string saved = "expect MENSAGEM\n  message \"Salvo em: C:\\\\QV\\\\TMP\\\\FROTA.CSV\"\n";
  const std::string run = "expect SHOW-GERAL\n  action E\n";
  const std::string end = "expect SHOW-GERAL\n  action Z\n";
  struct Case {
    const char* what;
    const char* key;
    const char* path;  // "" for a settings file without the record
    bool started;
  };
  const Case cases[] = {
      {"no settings file", nullptr, "", false},
      {"no CSV record", "TXT ", "C:\\MEUS PROGRAMAS\\VIEWPROBE.EXE", false},
      {"blank program", "CSV ", "", false},
      {"program missing", "CSV ", "C:\\MEUS PROGRAMAS\\NADA.EXE", false},
      {"configured", "CSV ", "C:\\MEUS PROGRAMAS\\VIEWPROBE.EXE  /depois do par", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(home_.Host("C/QV/PRG/QVMAND1.DTA"));
    if (c.key != nullptr) PutViewerSettings(home_, c.key, c.path);
    home_.Run(run + (c.started ? "" : saved) + end);
    EXPECT_THAT(home_.Failures(), IsEmpty());
  }
  const std::filesystem::path log = folder / "VIEWPROBE.log";
  for (int i = 0; i < 400 && !std::filesystem::exists(log); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::string text;
  for (int i = 0; i < 400; ++i) {
    text = home_.Read("C/MEUS PROGRAMAS/VIEWPROBE.log");
    if (!text.empty() && text.back() == '\n') break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(text, "1 [" + home_.Host("C/QV/TMP/FROTA.CSV").string() + "]\n");
}

// The fuel is named by the first flag set in the order of testing; a blank or
// a letter counts as "0", and the electric flag is never tested. The type code
// names the vehicle's kind, "PASSEIO" for any other value.
TEST_F(Qvman01Export, FuelAndTypeTexts) {
  struct Case {
    const char* plate;
    const char* flags;  // bytes 533 to 539
    char type;
    const char* fuel;
    const char* kind;
  };
  const Case cases[] = {
      {"A01", "1100000", '1', "DIESEL S10", "PASSAGEIROS"},
      {"A02", "1000000", '2', "DIESEL S500", "CARGA"},
      {"A03", "0010000", '3', "GASOLINA", "UTILITÁRIO"},
      {"A04", "0001001", '4', "ÁLCOOL", "IMPLEMENTO"},
      {"A05", "0000011", '5', "GAS GLP", "PASSEIO"},
      {"A06", "0000010", ' ', "HIDROGÊNIO", "PASSEIO"},
      {"A07", "0000100", 'X', "ELÉTRICO", "PASSEIO"},
      {"A08", "0000000", '0', "ELÉTRICO", "PASSEIO"},
      {"A09", "1X     ", '1', "DIESEL S500", "PASSAGEIROS"},
  };
  std::vector<std::string> fleet;
  for (const Case& c : cases) {
    std::string v = NewVehicle(c.plate, c.plate, "V");
    v.replace(vf::kFuelDieselS500.offset, 7, c.flags);
    v[vf::kVehicleType.offset] = c.type;
    fleet.push_back(v);
  }
  home_.PutVehicles(fleet);
  home_.Run(
      "expect SHOW-GERAL\n  action E\n"
      "expect MENSAGEM\n  message \"Salvo em: C:\\\\QV\\\\TMP\\\\FROTA.CSV\"\n"
      "expect SHOW-GERAL\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  const std::string file = home_.Read("C/QV/TMP/FROTA.CSV");
  std::size_t at = file.find("\r\n") + 2;
  for (const Case& c : cases) {
    const std::string line = file.substr(at, file.find("\r\n", at) - at);
    at += line.size() + 2;
    EXPECT_EQ(line.substr(0, 3), c.plate);
    EXPECT_EQ(line.substr(305, 26), Pad(c.kind, 12) + ";" + Pad(c.fuel, 12) + ";") << c.plate;
  }
}

// A vehicle file that cannot be read ends the run: the file is closed and the
// user told, and it is not handed to the viewer.
TEST_F(Qvman01Export, UnreadableFleetIsSaidAndNotHandedOver) {
  ASSERT_TRUE(home_.PutVehicleFileOfAnotherShape());
  std::filesystem::create_directories(home_.Host("C/V"));
  std::filesystem::copy_file(std::string(QV_TEST_VEHICLES_DIR) + "/VIEWPROBE", home_.Host("C/V/P"));
  PutViewerSettings(home_, "CSV ", "C:\\V\\P");
  home_.Run(
      "expect SHOW-GERAL\n  action E\n"
      "expect MENSAGEM\n  message \"Erro de leitura\"\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_EQ(home_.Read("C/QV/TMP/FROTA.CSV"), W(kHeader) + "\r\n");
  EXPECT_FALSE(home_.Exists("C/V/P.log"));
}

}  // namespace
}  // namespace qvman01::testing
