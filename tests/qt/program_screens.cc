/*
 * Plays the part of a program calling the forms run-time: the constructor loads the copied
 * definition and fills the control block, and First and Call hand that block and the data block to
 * FormsRun. Both blocks live as long as the object, so what one call leaves in them is where the
 * next one starts. First belongs before Call, because Call overwrites the control value given to
 * the constructor. Get and Put work on the data block between calls, at offsets that Field
 * resolves.
 */
#include "tests/qt/program_screens.h"

#include <cstring>
#include <filesystem>

#include "platform/forms/definition_parser.h"
#include "platform/forms/forms.h"
#include "platform/forms_qt/qt_front_end.h"
#include "platform/sys/fields.h"

namespace qv::forms_qt::testing {

::testing::AssertionResult UseQtFrontEnd() {
  std::string why;
  std::unique_ptr<QtFrontEnd> fe = QtFrontEnd::Start(&why);
  if (fe == nullptr) return ::testing::AssertionFailure() << why;
  qv::forms::SetFrontEnd(std::shared_ptr<qv::forms::FrontEnd>(std::move(fe)));
  return ::testing::AssertionSuccess();
}

ProgramScreens::ProgramScreens(const qv::forms::testing::FormsHome& home,
                               const std::string& program, char first) {
  const std::string file = program + ".qvf";
  std::filesystem::copy_file(std::filesystem::path(QV_TEST_PRG_DIR) / file, home.Prg(file));
  std::string why;
  qv::forms::LoadDefinition(home.Prg(file), &def_, &why);
  data_.assign(static_cast<std::size_t>(def_->size), ' ');
  std::memset(control_, 0, sizeof control_);
  // Has to follow the zeroing of the whole block, which would wipe these blanks; the names are
  // copied in without a terminator and rely on them as padding.
  std::memset(control_ + qv::forms::kProcedureAt, ' ', qv::forms::kProcedureLength);
  std::memset(control_ + qv::forms::kDefinitionAt, ' ', qv::forms::kDefinitionLength);
  const std::string name = "C:\\QV\\PRG\\" + program;
  std::memcpy(control_ + qv::forms::kDefinitionAt, name.data(), name.size());
  qv::forms::PutBinary(control_, qv::forms::kDataVersionAt, 4, def_->version);
  control_[qv::forms::kControlVersionAt] = 2;
  control_[qv::forms::kControlValueAt] = first;
}

int ProgramScreens::First() { return qv::forms::FormsRun(control_, data_.data(), def_->size); }

int ProgramScreens::Call(const std::string& procedure) {
  control_[qv::forms::kControlValueAt] = 'C';
  // Blanks the previous name first: EDITA written over SHOW-GERAL would otherwise read EDITAGERAL.
  std::memset(control_ + qv::forms::kProcedureAt, ' ', qv::forms::kProcedureLength);
  std::memcpy(control_ + qv::forms::kProcedureAt, procedure.data(), procedure.size());
  return qv::forms::FormsRun(control_, data_.data(), def_->size);
}

qv::forms::FieldRef ProgramScreens::Field(const std::string& path) const {
  qv::forms::FieldRef ref;
  std::string why;
  EXPECT_TRUE(qv::forms::ResolveField(*def_, path, &ref, &why)) << why;
  return ref;
}

// Gives the full field width, trailing blanks included, so an expected value has to be padded too.
std::string ProgramScreens::Get(const std::string& path) const {
  const qv::forms::FieldRef f = Field(path);
  return std::string(data_.data() + f.offset, static_cast<std::size_t>(f.length));
}

void ProgramScreens::Put(const std::string& path, const std::string& bytes) {
  const qv::forms::FieldRef f = Field(path);
  qv::sys::PutBytes(data_.data(), f.offset, f.length, bytes);
}

}  // namespace qv::forms_qt::testing
