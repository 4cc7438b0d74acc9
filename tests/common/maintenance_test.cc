// The maintenance routine on its own, with a record shaped as later
// registers' may be: a split prime key (kind + code), the key kept on the
// form apart from the record image, a unique alternate key, a field a change
// keeps from the stored record. The screens are answered in-process; the
// data block is the test module's (FORMTEST: message field at 2, the key at
// 102, the image at 142).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/dialog/dialog.h"
#include "common/maintenance/maintenance.h"
#include "platform/forms/forms.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"
#include "tests/support/handler_front_end.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/text_files.h"

namespace qv::common {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kBlock = 400;
constexpr int kKeyAt = 102;
constexpr int kImageAt = 142;
constexpr int kLength = 30;
constexpr char kFile[] = "C:\\QV\\DTA\\MAINT.DTA";

// code 0-8, name 9-28 (unique), kind 29; prime key kind + code.
rf::FileDescriptor Descriptor() {
  rf::FileDescriptor d;
  d.select_name = "MAINT";
  d.record_length = kLength;
  d.keys = {rf::Key({{29, 1}, {0, 9}}), rf::Key({{9, 20}})};
  return d;
}

void Fields(AuditText& text, const char* rec) { text.Literal("CHAVE: ").Field(rec + 29, 1).Field(rec, 9); }

const MaintainedRecord kRecord = {{kImageAt, kKeyAt},
                               {"Abra o registro antes", "Chave difere do registro exibido"},
                               {"INCLUSÃO: ", "ALTERAÇÃO: ", "EXCLUSÃO: ", Fields}};

// "Acode     name...         k" as 30 bytes.
std::string Rec(const std::string& code, const std::string& name, char kind) {
  std::string r(kLength, ' ');
  r.replace(0, code.size(), code);
  r.replace(9, name.size(), name);
  r[29] = kind;
  return r;
}

class MaintenanceRoutine : public ::testing::Test {
 protected:
  MaintenanceRoutine() : file_(Descriptor()), dialog_({"C:\\QV\\PRG\\FORMTEST", 77, 'S', 'Z', 0, 2, 100}, data_, kBlock) {
    for (const char* name : {"FORMTEST.qvf", "QVMANAU.so"}) ws_.Install(name);
    ws_.FixClock("20240210", "103000");
    file_.set_path(kFile);
    file_.Open(rf::OpenMode::kOutput);
    for (const std::string& r : {Rec("A1", "PRIMEIRO", '1'), Rec("A1", "SEGUNDO", '2')}) {
      file_.SetRecord(r);
      file_.Write();
    }
    file_.Close();
    fe_ = forms::UseHandlers();
    fe_->Add([](forms::FormCall&) { return 0; });
    EXPECT_TRUE(dialog_.StartDialog());
    std::memcpy(user_, "JOAO      ", 10);
  }
  // The form shows `rec` under `key` (kind + code).
  void Show(const std::string& rec, const std::string& key) {
    std::memcpy(data_ + kImageAt, rec.data(), kLength);
    std::memcpy(data_ + kKeyAt, key.data(), 10);
    maintenance_.Shown();
  }
  void OnForm(const std::string& rec, const std::string& key) {
    std::memcpy(data_ + kImageAt, rec.data(), kLength);
    std::memcpy(data_ + kKeyAt, key.data(), 10);
  }
  // Answers the next message, keeping its text.
  void ExpectMessage() {
    fe_->Add([this](forms::FormCall& call) {
      EXPECT_EQ(call.procedure_name(), "MENSAGEM");
      messages_.push_back(call.message());
      return 0;
    });
  }
  std::vector<std::string> Stored() {
    std::vector<std::string> out;
    file_.Open(rf::OpenMode::kInput);
    while (file_.ReadNext().ok()) out.emplace_back(file_.record(), kLength);
    file_.Close();
    return out;
  }
  std::vector<std::string> Audit() const {
    if (!ws_.Exists("C/QV/LOG/QVMANAU.LOG")) return {};
    std::vector<std::string> out;
    for (const std::string& line : qv::testing::LinesWithoutCr(ws_.Read("C/QV/LOG/QVMANAU.LOG"))) {
      out.push_back(sys::ToUtf8(std::string(sys::TrimRight(line.substr(27)))));
    }
    return out;
  }

  testing::TempWorkstation ws_{"maintenance", {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA", "C/QV/LOG"}};
  rf::RecordFile file_;
  char data_[kBlock];
  dialog::Dialog dialog_;
  int return_code_ = 0;
  Maintenance maintenance_{kRecord, file_, dialog_, return_code_};
  std::shared_ptr<forms::HandlerFrontEnd> fe_;
  std::vector<std::string> messages_;
  char user_[10];
};

TEST_F(MaintenanceRoutine, NothingShownStoresNothing) {
  OnForm(Rec("B7", "NOVO", '1'), "1B7       ");
  for (int i = 0; i < 3; ++i) ExpectMessage();
  EXPECT_FALSE(maintenance_.Insert(user_));
  EXPECT_FALSE(maintenance_.Change(user_));
  EXPECT_FALSE(maintenance_.Delete(user_));
  EXPECT_THAT(messages_, ElementsAre("Abra o registro antes", "Abra o registro antes",
                                     "Abra o registro antes"));
  EXPECT_EQ(Stored().size(), 2u);
  EXPECT_THAT(Audit(), IsEmpty());
}

// The key the form keeps apart is written into the prime key's two ranges.
TEST_F(MaintenanceRoutine, InsertWritesTheFormsKeyIntoTheSplitKey) {
  Show(Rec("", "TERCEIRO", ' '), "3C9       ");
  EXPECT_TRUE(maintenance_.Insert(user_));
  EXPECT_THAT(Stored(), ElementsAre(Rec("A1", "PRIMEIRO", '1'), Rec("A1", "SEGUNDO", '2'),
                                    Rec("C9", "TERCEIRO", '3')));
  EXPECT_THAT(Audit(), ElementsAre("INCLUSÃO: CHAVE: 3C9"));
  // A unique alternate key already taken.
  Show(Rec("", "PRIMEIRO", ' '), "3D1       ");
  ExpectMessage();
  EXPECT_FALSE(maintenance_.Insert(user_));
  EXPECT_THAT(messages_, ElementsAre("Registro já existe"));
  EXPECT_EQ(Audit().size(), 1u);
}

TEST_F(MaintenanceRoutine, ChangeActsOnlyUnderTheKeyShownAndKeepsWhatItIsTold) {
  Show(Rec("A1", "SEGUNDO", '2'), "2A1       ");
  // The key edited into the other record's: nothing stored.
  OnForm(Rec("A1", "POR CIMA", '1'), "1A1       ");
  ExpectMessage();
  EXPECT_FALSE(maintenance_.Change(user_));
  EXPECT_THAT(messages_, ElementsAre("Chave difere do registro exibido"));
  EXPECT_THAT(Stored(), ElementsAre(Rec("A1", "PRIMEIRO", '1'), Rec("A1", "SEGUNDO", '2')));
  // Under its own key: rewritten, the last character of the name kept from
  // the stored record, the image left as stored, the audit line after.
  OnForm(Rec("A1", "MUDADO", '2'), "2A1       ");
  MaintenanceRules rules;
  rules.keep = [](char* rec, const char* stored) { rec[28] = stored[28] == ' ' ? '*' : stored[28]; };
  EXPECT_TRUE(maintenance_.Change(user_, rules));
  std::string expected = Rec("A1", "MUDADO", '2');
  expected[28] = '*';
  EXPECT_THAT(Stored(), ElementsAre(Rec("A1", "PRIMEIRO", '1'), expected));
  EXPECT_EQ(std::string(data_ + kImageAt, kLength), expected);
  EXPECT_THAT(Audit(), ElementsAre("ALTERAÇÃO: CHAVE: 2A1"));
}

TEST_F(MaintenanceRoutine, ChecksComeBeforeAnyFileIsTouched) {
  Show(Rec("A1", "SEGUNDO", '2'), "2A1       ");
  MaintenanceRules rules;
  rules.check = [](const char* image) { return image[9] == ' ' ? std::string("Nome em branco") : ""; };
  OnForm(Rec("A1", "", '2'), "2A1       ");
  ExpectMessage();
  EXPECT_FALSE(maintenance_.Change(user_, rules));
  EXPECT_THAT(messages_, ElementsAre("Nome em branco"));
  EXPECT_THAT(Stored(), ElementsAre(Rec("A1", "PRIMEIRO", '1'), Rec("A1", "SEGUNDO", '2')));
}

TEST_F(MaintenanceRoutine, DeleteAuditsTheRecordAsStoredAndSaysWhenItIsGone) {
  Show(Rec("A1", "EDITADO", '1'), "1A1       ");
  EXPECT_TRUE(maintenance_.Delete(user_));
  EXPECT_THAT(Stored(), ElementsAre(Rec("A1", "SEGUNDO", '2')));
  EXPECT_THAT(Audit(), ElementsAre("EXCLUSÃO: CHAVE: 1A1"));
  ExpectMessage();
  ExpectMessage();
  EXPECT_FALSE(maintenance_.Delete(user_));
  EXPECT_FALSE(maintenance_.Change(user_));
  EXPECT_THAT(messages_, ElementsAre("Registro inexistente", "Registro inexistente"));
  EXPECT_EQ(Audit().size(), 1u);
}

// A file that does not open is answered by the open's own status, whatever
// the operation, and no audit line is handed over.
TEST_F(MaintenanceRoutine, AFileThatDoesNotOpenIsSaid) {
  ws_.Damage("C/QV/DTA/MAINT.DTA", "not a data file");
  Show(Rec("A1", "SEGUNDO", '2'), "2A1       ");
  ExpectMessage();
  ExpectMessage();
  EXPECT_FALSE(maintenance_.Change(user_));
  EXPECT_FALSE(maintenance_.Insert(user_));
  EXPECT_THAT(messages_, ElementsAre("Arquivo corrompido", "Arquivo corrompido"));
  EXPECT_THAT(Audit(), IsEmpty());
}

}  // namespace
}  // namespace qv::common

namespace qv::common {
namespace {

// A register that keeps its file open for its run and holds its record under
// the lock across its screen, audits nothing, turns what an insert writes
// into what the file keeps, and shows its refusals its own way.
TEST_F(MaintenanceRoutine, AFileHeldOpenWithItsLockNoAuditAndTheRegistersOwnMessages) {
  std::vector<std::string> said;
  const MaintainedRecord unaudited = {kRecord.form, kRecord.texts, {"", "", "", nullptr}};
  Maintenance held{unaudited, file_, dialog_, return_code_,
                   MaintenanceWay{true, [&](std::string_view text) { said.emplace_back(text); }}};
  ASSERT_TRUE(file_.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual).ok());

  OnForm(Rec("B2", "NOVO", '1'), "1B2       ");
  held.Shown();
  MaintenanceRules upper;
  upper.prepare = [](char* rec) { std::memcpy(rec + 9, "GRAVADO", 7); };
  EXPECT_TRUE(held.Insert(user_, upper));
  EXPECT_TRUE(file_.is_open());

  OnForm(Rec("A1", "TROCADO", '1'), "1A1       ");
  held.Shown();
  EXPECT_TRUE(held.Change(user_));
  EXPECT_TRUE(file_.is_open());
  // The record changed stays locked: another holder cannot take it.
  rf::RecordFile other(Descriptor());
  other.set_path(kFile);
  other.Open(rf::OpenMode::kUpdate, rf::LockMode::kManual);
  std::memcpy(other.record(), Rec("A1", "", '1').data(), kLength);
  other.set_key_of_reference(0);
  EXPECT_EQ(other.ReadKey(/*lock=*/true).runtime_error(), 68);
  other.Close();

  OnForm(Rec("B2", "OUTRO", '1'), "1B2       ");
  held.Shown();
  EXPECT_FALSE(held.Insert(user_));
  EXPECT_THAT(said, ElementsAre("Registro já existe"));
  file_.Close();
  EXPECT_THAT(Audit(), IsEmpty());
  EXPECT_THAT(Stored(), ElementsAre(Rec("A1", "TROCADO", '1'), Rec("B2", "GRAVADO", '1'),
                                    Rec("A1", "SEGUNDO", '2')));
}

}  // namespace
}  // namespace qv::common
