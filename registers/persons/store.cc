// "F", "G" and "H": IncludePerson, AlterPerson and DeletePerson, through the
// maintenance routine every register shares (common/maintenance), with the
// person file held open for the whole run and the person's lock held from
// the read step to the store.
//
// Each acts only on the code the last read step read, still on the form: F
// only when that read found no person (the write itself refuses a code that
// is on file: "Registro já existe"), G and H only when it found one
// ("Registro inexistente" otherwise). F and G first put the digits of the
// CPF/CNPJ text into the CPF/CNPJ number, on the form as in the record. The
// audit line (prefix, code, a blank, the name) is handed over only once the
// store took effect; H's comes from the person as read under the lock.
#include <cstring>

#include "common/records/person_record.h"
#include "registers/persons/register.h"

namespace qvmap20 {
namespace {

namespace person = qv::records::person;

void PersonAuditFields(qv::common::AuditText& text, const char* rec) {
  text.Field(rec + person::kCode.offset, person::kCode.width)
      .Literal(" ")
      .Field(rec + person::kName.offset, person::kName.width);
}

}  // namespace

const qv::common::MaintainedRecord kPersonMaintenance = {
    {kPerson, kPerson},
    {"Informe o código e abra a pessoa antes de incluir, alterar ou excluir",
     "Código difere da pessoa exibida"},
    {"INCLUSÃO CADASTRO: REGISTRO: ", "ALTERAÇÃO CADASTRO: REGISTRO: ",
     "EXCLUSÃO CADASTRO: REGISTRO: ", PersonAuditFields}};

namespace {

void PutDocumentDigits(char* form_person) {
  qv::records::PersonDocumentDigits(
      std::string_view(form_person + person::kDocumentText.offset, person::kDocumentText.width),
      form_person + person::kDocumentNumber.offset);
}

}  // namespace

void PersonRegister::IncludePerson() {
  PutDocumentDigits(db() + kPerson);
  s_.maintenance.Insert(user());
}

void PersonRegister::AlterPerson() {
  PutDocumentDigits(db() + kPerson);
  if (!s_.read_found && std::memcmp(form_code(), s_.read_code, 6) == 0) {
    return Message("Registro inexistente");
  }
  s_.maintenance.Change(user());
}

void PersonRegister::DeletePerson() {
  if (!s_.read_found && std::memcmp(form_code(), s_.read_code, 6) == 0) {
    return Message("Registro inexistente");
  }
  s_.maintenance.Delete(user());
}

}  // namespace qvmap20
