// QVMAN01's batch recalculation (action "M"): readings, dates, fuel quantity
// and consumption rate rebuilt from each vehicle's fuel postings, field 331
// from the batch window, a vehicle locked elsewhere passed over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/records/vehicle_record.h"
#include "tests/support/index_damage.h"
#include "tests/vehicles/vehicles_home.h"

namespace qvman01::testing {
namespace {

using ::testing::IsEmpty;
namespace vf = qv::records::vehicle;

std::string WithKmh(std::string v, const char* initial_date, const char* initial,
                    const char* current_date, const char* current, const char* fuel) {
  Put(v, vf::kInitialReadingDate.offset, 8, initial_date);
  Put(v, vf::kInitialReading.offset, 8, initial);
  Put(v, vf::kCurrentReadingDate.offset, 8, current_date);
  Put(v, vf::kCurrentReading.offset, 8, current);
  Put(v, vf::kFuelQuantity.offset, 8, fuel);
  return v;
}

std::string Vehicle(const char* plate, const char* tolerance) {
  std::string v = WithKmh(NewVehicle(plate, plate, "FROTA"), "01012023", "00001000", "31122023",
                          "00009000", "00050000");
  Put(v, vf::kConsumptionRate.offset, 4, "0077");
  Put(v, vf::kConsumptionTolerance.offset, 2, tolerance);
  return v;
}

class Qvman01Batch : public ::testing::Test {
 protected:
  Qvman01Batch() {
    home_.PutAllTables();
    std::string a = Vehicle("AAA0001", "05");
    Put(a, vf::kKmhOffset.offset, 6, "AB CD ");
    vehicles_ = {a,
                 Vehicle("BBB0001", "05"),
                 Vehicle("CCC0001", "07"),
                 Vehicle("DDD0001", "05"),
                 Vehicle("EEE0001", "05"),
                 Vehicle("FFF0001", "05"),
                 Vehicle("ZZZ0001", "05")};
    home_.PutVehicles(vehicles_);
    home_.PutItems({NewItem("DIESEL", '1'), NewItem("ARLA", '2'), NewItem("FILTRO", '0')});
    home_.PutPostings({
        // The worked example, with a part, a service and an item that is gone.
        NewPosting("AAA0001", "DIESEL", "20240302", "01", '1', 501000, 400000),
        NewPosting("AAA0001", "DIESEL", "20240310", "01", '1', 505000, 350000),
        NewPosting("AAA0001", "DIESEL", "20240320", "01", '1', 510000, 450000),
        NewPosting("AAA0001", "FILTRO", "20240301", "01", '1', 500000, 10000),
        NewPosting("AAA0001", "REVISAO", "20240305", "01", '2', 502000, 20000),
        NewPosting("AAA0001", "SUMIDO", "20240306", "01", '1', 503000, 30000),
        // No fuel among them.
        NewPosting("BBB0001", "FILTRO", "20240301", "01", '1', 7000, 10000),
        NewPosting("BBB0001", "REVISAO", "20240302", "01", '2', 7100, 10000),
        NewPosting("CCC0001", "DIESEL", "20240302", "01", '1', 1000, 10000),
        NewPosting("CCC0001", "DIESEL", "20240303", "01", '1', 2000, 10000),
        // Exactly one fuel posting.
        NewPosting("EEE0001", "DIESEL", "20240215", "01", '1', 33000, 100000),
        // A zero reading first, then two on one day: date, sequence, item code;
        // the reading goes down.
        NewPosting("FFF0001", "DIESEL", "20240101", "01", '1', 0, 50000),
        NewPosting("FFF0001", "DIESEL", "20240105", "01", '1', 1000, 100000),
        NewPosting("FFF0001", "ARLA", "20240105", "01", '1', 2000, 200000),
    });
  }
  std::string After(int n, std::initializer_list<std::pair<qv::records::VehicleField, const char*>>
                               fields) const {
    std::string v = vehicles_[n];
    for (const auto& [f, chars] : fields) v.replace(f.offset, f.width, chars);
    return v;
  }
  VehiclesHome home_;
  std::vector<std::string> vehicles_;
};

TEST_F(Qvman01Batch, RebuildsEachVehicleFromItsFuelPostings) {
  {
    LockHolder holder("CCC0001");
    ASSERT_EQ(holder.answer(), "locked");
    home_.Run(
        "expect SHOW-GERAL\n  action M\n"
        "expect INI-TELA3\n  check TOLERANCIA_LOTE 00\n  set TOLERANCIA_LOTE 15\n  action G\n"
        "expect MOSTRA-PROC\n  check PESQUISA raw \"AAA0001   - AAA0001\"\n"
        "expect MENSAGEM\n  message \"Registro bloqueado: CCC0001\"\n"
        "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n");
  }
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_THAT(home_.FileErrors(), IsEmpty());
  const std::vector<std::string> now = home_.Vehicles();
  ASSERT_EQ(now.size(), vehicles_.size());
  // 40 litres open the period and are not counted: 80,00 litres over 900,0
  // km|h, 11,2 km|h per litre; a non-numeric offset is written as zeros.
  EXPECT_EQ(now[0], After(0, {{vf::kInitialReadingDate, "02032024"},
                              {vf::kInitialReading, "00501000"},
                              {vf::kCurrentReadingDate, "20032024"},
                              {vf::kCurrentReading, "00510000"},
                              {vf::kFuelQuantity, "00008000"},
                              {vf::kConsumptionRate, "0112"},
                              {vf::kConsumptionTolerance, "15"},
                              {vf::kKmhOffset, "000000"}}));
  // Without fuel postings the readings, dates and fuel stay; only 331 is set.
  EXPECT_EQ(now[1], After(1, {{vf::kConsumptionTolerance, "15"}}));
  // The vehicle held elsewhere is passed over whole.
  EXPECT_EQ(now[2], vehicles_[2]);
  EXPECT_EQ(now[3], After(3, {{vf::kConsumptionTolerance, "15"}}));
  // One fuel posting: it opens the period, nothing closes it; the rate stays.
  EXPECT_EQ(now[4], After(4, {{vf::kInitialReadingDate, "15022024"},
                              {vf::kInitialReading, "00033000"},
                              {vf::kCurrentReadingDate, "00000000"},
                              {vf::kCurrentReading, "00000000"},
                              {vf::kFuelQuantity, "00000000"},
                              {vf::kConsumptionTolerance, "15"}}));
  EXPECT_EQ(now[5], After(5, {{vf::kInitialReadingDate, "05012024"},
                              {vf::kInitialReading, "00002000"},
                              {vf::kCurrentReadingDate, "05012024"},
                              {vf::kCurrentReading, "00001000"},
                              {vf::kFuelQuantity, "00001000"},
                              {vf::kConsumptionRate, "0100"},
                              {vf::kConsumptionTolerance, "15"}}));
  // No posting at or after its key in the whole file: only 331 as well.
  EXPECT_EQ(now[6], After(6, {{vf::kConsumptionTolerance, "15"}}));
}

// Two vehicles held by other workstations: every other vehicle is
// recalculated, and one message at the end names both.
TEST_F(Qvman01Batch, VehiclesHeldElsewhereAreNamedAtTheEnd) {
  {
    LockHolder first("BBB0001");
    LockHolder second("FFF0001");
    ASSERT_EQ(first.answer(), "locked");
    ASSERT_EQ(second.answer(), "locked");
    home_.Run(
        "expect SHOW-GERAL\n  action M\n"
        "expect INI-TELA3\n  set TOLERANCIA_LOTE 15\n  action G\n"
        "expect MENSAGEM\n  message \"Registro bloqueado: BBB0001, FFF0001\"\n"
        "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n");
  }
  EXPECT_THAT(home_.Failures(), IsEmpty());
  const std::vector<std::string> now = home_.Vehicles();
  ASSERT_EQ(now.size(), vehicles_.size());
  EXPECT_EQ(now[1], vehicles_[1]);
  EXPECT_EQ(now[5], vehicles_[5]);
  for (int n : {0, 2, 3, 4, 6}) {
    EXPECT_EQ(now[n].substr(vf::kConsumptionTolerance.offset, 2), "15") << n;
  }
  EXPECT_EQ(now[2].substr(vf::kConsumptionRate.offset, 4), "1000");
}

// A run that passes none over says nothing before the general screen.
TEST_F(Qvman01Batch, NoMessageWhenNoneIsPassedOver) {
  home_.Run(
      "expect SHOW-GERAL\n  action M\n"
      "expect INI-TELA3\n  action G\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_THAT(home_.Messages(), IsEmpty());
}

TEST_F(Qvman01Batch, RefusedForOtherUsers) {
  home_.Run(
      "expect SHOW-GERAL\n  action M\n"
      "expect MENSAGEM\n  message \"Usuário não autorizado\"\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n",
      "SUPERVISOr");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_EQ(home_.Vehicles(), vehicles_);
  EXPECT_FALSE(home_.Exists("C/QV/TMP/QVMAN01.TMP"));
}

// A posting file that does not open rebuilds nothing: no vehicle's readings
// are cleared from a scan that never ran.
TEST_F(Qvman01Batch, PostingFileThatDoesNotOpenStopsTheRun) {
  qv::rf::FileDescriptor other;
  other.organization = qv::rf::Organization::kIndexed;
  other.record_length = 10;
  other.keys = {qv::rf::Key({{0, 5}})};
  home_.Remove("C/QV/DTA/QVMAN05.DTA");
  qv::rf::RecordFile f(other);
  f.set_path(kPostingFile);
  ASSERT_TRUE(f.Open(qv::rf::OpenMode::kUpdate).ok());
  f.Close();
  home_.Run(
      "expect SHOW-GERAL\n  action M\n"
      "expect INI-TELA3\n  action G\n"
      "expect MENSAGEM\n  message \"Erro de leitura\"\n"
      "expect SHOW-GERAL\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_EQ(home_.Vehicles(), vehicles_);
}

// An item met again on a later vehicle gets the same answer: gone (SUMIDO,
// first met on AAA0001) and not fuel (FILTRO) are passed over, fuel (ARLA,
// first met on FFF0001) is taken, in date order with the diesel.
TEST_F(Qvman01Batch, ItemsMetAgainOnALaterVehicleCountAlike) {
  home_.PutPostings({
      NewPosting("ZZZ0001", "ARLA", "20240110", "01", '1', 3000, 100000),
      NewPosting("ZZZ0001", "DIESEL", "20240105", "01", '1', 2000, 100000),
      NewPosting("ZZZ0001", "FILTRO", "20240101", "01", '1', 500, 100000),
      NewPosting("ZZZ0001", "SUMIDO", "20240201", "01", '1', 9000, 100000),
  });
  home_.Run(
      "expect SHOW-GERAL\n  action M\n"
      "expect INI-TELA3\n  set TOLERANCIA_LOTE 15\n  action G\n"
      "expect SHOW-GERAL\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  const std::vector<std::string> now = home_.Vehicles();
  ASSERT_EQ(now.size(), vehicles_.size());
  EXPECT_EQ(now[6], After(6, {{vf::kInitialReadingDate, "05012024"},
                              {vf::kInitialReading, "00002000"},
                              {vf::kCurrentReadingDate, "10012024"},
                              {vf::kCurrentReading, "00003000"},
                              {vf::kFuelQuantity, "00001000"},
                              {vf::kConsumptionRate, "0100"},
                              {vf::kConsumptionTolerance, "15"}}));
  EXPECT_EQ(now[1], After(1, {{vf::kConsumptionTolerance, "15"}}));
}

// A posting that cannot be read stops the run with its text: the vehicle
// whose postings were being gathered is not rewritten, nor any after it, and
// the fuel postings gathered before the damaged one stay in the work file.
TEST_F(Qvman01Batch, DamagedPostingStopsTheRunWithTheGatheredFuelInTheWorkFile) {
  if (home_.on_server()) GTEST_SKIP() << "the damage is made in a local file";
  std::string why;
  // AAA0001's fourth posting in key order, after its three of DIESEL.
  ASSERT_TRUE(qv::testing::DamageStoredRecord(home_.Host("C/QV/DTA/QVMAN05.DTA").string(), 3,
                                              &why))
      << why;
  home_.Run(
      "expect SHOW-GERAL\n  action M\n"
      "expect INI-TELA3\n  set TOLERANCIA_LOTE 15\n  action G\n"
      "expect MOSTRA-PROC\n  check PESQUISA raw \"AAA0001   - AAA0001\"\n"
      "expect MENSAGEM\n  message \"Arquivo corrompido\"\n"
      "expect SHOW-GERAL\n  check ESTADO 1\n  action Z\n");
  EXPECT_THAT(home_.Failures(), IsEmpty());
  EXPECT_THAT(home_.FileErrors(), IsEmpty());
  EXPECT_EQ(home_.Vehicles(), vehicles_);
  qv::rf::FileDescriptor work;
  work.organization = qv::rf::Organization::kIndexed;
  work.record_length = 58;
  work.keys = {qv::rf::Key({{0, 30}})};
  const std::string diesel = "DIESEL" + std::string(14, ' ');
  EXPECT_EQ(qv::testing::ReadRecords(work, "C:\\QV\\TMP\\QVMAN01.TMP"),
            (std::vector<std::string>{
                "2024030201" + diesel + "00501000" + "0000400000" + "0000012345",
                "2024031001" + diesel + "00505000" + "0000350000" + "0000012345",
                "2024032001" + diesel + "00510000" + "0000450000" + "0000012345"}));
}

}  // namespace
}  // namespace qvman01::testing
