// The read step (ReadPerson) of the person whose code is on the form, and "L",
// CallPersonModule.
//
// The step empties the pick list, prepares a new person for the code, reads
// it by code with a lock and shows the person read (state "4") or the new
// one (state "3"); then it runs "SET-PESSOA", the field-enabling procedure
// for the person type on the form, "SET-VETOR" and "SET-SEXO" or "SET-OBS",
// ending early on the codes that end it. Only a class "0" read is a person
// read: a locked or failing read shows nothing of the record, lets the lock
// go, says why and ends the step with no code to act on.
#include <cstring>

#include "common/file_status/file_status.h"
#include "common/records/person_record.h"
#include "platform/loader/loader.h"
#include "platform/sys/digits.h"
#include "registers/persons/person_rules.h"
#include "registers/persons/register.h"

namespace qvmap20 {

namespace person = qv::records::person;

namespace {
constexpr char kNothing = ' ';  // a code the dialogue does not act on
}  // namespace

void PersonRegister::ClearPickList() {
  for (int r = 0; r < kPickRows; ++r) EmptyPickListRow(db() + kPickList + r * kPickRowWidth);
  qv::sys::StoreLast(db() + kCount, 3, kPickRows + 1);
}

char PersonRegister::ReadPerson() {
  ClearPickList();
  qv::rf::RecordFile& f = s_.persons;
  qv::records::NewPersonRecord(f.record(), std::string_view(form_code(), 6));
  f.set_key_of_reference(0);
  const qv::rf::Status read = f.ReadKey(/*lock=*/true);
  const bool found = read.ok();
  if (!found && !read.invalid_key()) {
    f.Unlock();
    s_.read_found = false;
    s_.maintenance.Forget();
    Message(qv::common::FileFailureText(read, qv::common::FileStep::kRead));
    return kNothing;
  }
  std::memcpy(s_.read_code, form_code(), 6);
  s_.read_found = found;
  SetState(found ? kStateOnFile : kStateNotOnFile);
  std::memcpy(db() + kPerson, f.record(), qv::records::kPersonRecordLength);
  s_.maintenance.Shown();

  // A failed call ends the step; the dialogue then ends.
  Call("SET-PESSOA");
  if (failed() || EndsReadStep(d_.action())) return d_.action();
  // The person type as the last form call left it.
  Call(EnablingProcedure(db()[kPerson + person::kPersonType.offset], found));
  if (failed() || EndsReadStep(d_.action())) return d_.action();
  Call("SET-VETOR");
  if (failed() || d_.action() == 'J') return d_.action();
  Call(LastProcedure(db()[kPerson + person::kPersonType.offset]));
  return d_.action();
}

void PersonRegister::CallPersonModule() {
  return_code_ = qv::loader::CallProgram(kPersonModulePath, {{form_code(), 6}});
}

}  // namespace qvmap20
