// QVMAN41 killed at random points of an include: the new operation and the
// shares it changes in the vehicle's other operations are on file together
// or not at all, whatever the kill cut off.
//
// Each kill runs the include in a child process, which says when the user
// has chosen "I"; the kill falls at a random moment from then to a little
// past the time the store takes up to the next screen. The setting
// QVTEST_KILLS gives the number of kills (30 when unset), for a longer
// campaign by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/records/vehicle_operation_record.h"
#include "platform/forms/forms.h"
#include "tests/operations/ops_home.h"
#include "tests/support/handler_front_end.h"
#include "tests/support/random_kills.h"

namespace {

namespace rec = qv::records;
using namespace ops::testing;
using qv::testing::RandomKills;
using Clock = std::chrono::steady_clock;

const int kKills = RandomKills::Count(30);

// Answers the register's screens for an include of operation 000003 with
// 8,0 hours from 15/03/2024: "I" at the first "DECIDE" (after `chosen`),
// the next "INICIA" leaves (after `stored`).
void AnswerInclude(const std::function<void()>& chosen, const std::function<void()>& stored) {
  auto fe = qv::forms::UseHandlers();
  auto started = std::make_shared<int>(0);
  for (int i = 0; i < 10; ++i) {
    fe->Add([started, chosen, stored](qv::forms::FormCall& call) {
      const std::string p = call.procedure_name();
      if (p == "INICIA") {
        if ((*started)++ == 0) {
          std::memcpy(call.data() + 108, "000003", 6);
          call.set_action('1');
        } else {
          stored();
          call.set_action('Z');
        }
      } else if (p == "LEITURA") {
        std::memcpy(call.data() + 3803, "15032024", 8);
        call.set_action('0');
      } else if (p == "INCLUI") {
        std::memcpy(call.data() + 3819, "080", 3);
        call.set_action('0');
      } else if (p == "DECIDE") {
        chosen();
        call.set_action('I');
      }
      return 0;
    });
  }
}

class Qvman41Kill : public ::testing::Test {
 protected:
  void SetUp() override { home_.PutAccounts(); }
  void Fresh() { home_.Put(rec::VehicleOperationDescriptor(), kOperationFile, Before()); }
  static std::vector<std::string> Before() {
    return {Operation(kPlate, "000001", "20240101", "00000000", "080", "0500"),
            Operation(kPlate, "000002", "20240101", "00000000", "080", "0500"), Other()};
  }
  static std::vector<std::string> After() {
    return {Operation(kPlate, "000001", "20240101", "00000000", "080", "0333"),
            Operation(kPlate, "000002", "20240101", "00000000", "080", "0333"),
            Operation(kPlate, "000003", "20240315", "00000000", "080", "0333"), Other()};
  }
  static std::string Other() {
    return Operation("ZZZ9999", "000001", "20240101", "00000000", "080", "1000");
  }
  // Runs the include in a child; kills it `delay` after the user chose "I"
  // (never, when negative). Returns how long the store took, unkilled.
  Clock::duration IncludeInChild(Clock::duration delay) {
    return RandomKills::RunAndKillAfterTold(
        [this](const std::function<void()>& tell) {
          AnswerInclude(tell, tell);
          home_.Run41("");
        },
        delay);
  }

  OpsHome home_;
};

TEST_F(Qvman41Kill, AnIncludeKilledAnywhereStoresTheOperationWithItsSharesOrNothing) {
  Fresh();
  const Clock::duration store = IncludeInChild(Clock::duration(-1));
  ASSERT_EQ(home_.Operations(), After()) << "an unkilled include stores";
  std::mt19937 random(20240315);
  const long long span = std::chrono::duration_cast<std::chrono::microseconds>(store).count();
  std::uniform_int_distribution<long long> at(0, span * 5 / 4);
  int before = 0, after = 0, out_of_step = 0;
  for (int k = 0; k < kKills; ++k) {
    Fresh();
    IncludeInChild(std::chrono::microseconds(at(random)));
    const std::vector<std::string> records = home_.Operations();
    if (records == Before()) {
      ++before;
    } else if (records == After()) {
      ++after;
    } else {
      ++out_of_step;
    }
  }
  std::printf("%d kills: %d left as before the include, %d as after, %d out of step\n", kKills,
              before, after, out_of_step);
  EXPECT_EQ(out_of_step, 0);
}

}  // namespace
