// FORMTEST: a small module program with screens, for the forms tests. It
// stands on the form loop as every module does: a sign-on screen first, then
// the dispatch on the action code until "Z". Item 1, when passed, is the
// signed-on user (10 characters), shown on the sign-on screen.
//
// Its working storage is created at the first entry after a load and
// destroyed by the close-all, so every call after a load starts afresh.
#include <cstring>
#include <memory>
#include <string>

#include "common/dialog/dialog.h"
#include "common/dialog/dispatch.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"
#include "tests/forms/programs/formtest_layout.h"

namespace {

using namespace formtest;
using qv::sys::PutBytes;

struct State {
  char data[kSize];
  qv::dialog::Dialog dialog{{"C:\\QV\\PRG\\FORMTEST", kVersion, 'S', 'Z', kAction, kMessage,
                             kMessageWidth},
                            data,
                            kSize};
  int rc = 0;
};

std::unique_ptr<State>& TheState() {
  static std::unique_ptr<State> state;
  return state;
}

void Init(char* d) {
  std::memset(d, ' ', kSize);
  PutBytes(d, kPassword, 10, "0000000000");
  PutBytes(d, kDate, 8, "00000000");
  PutBytes(d, kValue, 11, "00000000000");
  PutBytes(d, kActive, 1, "0");
  PutBytes(d, kListCount, 3, "000");
  PutBytes(d, kColour, 3, "001");
  PutBytes(d, kColourCount, 3, "003");
  const char* colours[] = {"001Azul", "002Verde", "003Vermelho"};
  for (int i = 0; i < 3; ++i) PutBytes(d, kColours + i * kColourRow, kColourRow, colours[i]);
}

class Program {
 public:
  explicit Program(State& s) : s_(s), d_(s.dialog) {}

  void Run(const char* user) {
    auto init = [user](char* d) {
      Init(d);
      if (user != nullptr) std::memcpy(d + kUser, user, 10);
    };
    if (!d_.StartDialog(init)) {
      s_.rc = d_.return_code();
      return;
    }
    // The sign-on screen's answer is the first code dispatched.
    qv::dialog::DispatchLoop(d_,
                             {{'0', [this] { SignOn(); }},
                              {'A', [this] { Search(); }},
                              {'1', [this] { Chosen(); }},
                              {'P', [this] { Process(); }},
                              {'S', [this] { NewPassword(); }},
                              {'M', [this] { LongMessage(); }},
                              {'F', [this] { General(); }}},
                             [this] { General(); });
  }

 private:
  char* d() { return s_.data; }
  void Call(const char* procedure) { s_.rc = d_.CallDialog(procedure); }
  void Message(const char* utf8) { s_.rc = d_.ShowMessage(utf8); }
  // A step that ends by setting the next code itself must not overwrite the
  // leave code a failed form call has just put there.
  void Next(char code) {
    if (!d_.leaving()) d_.set_action(code);
  }

  void General() { Call("SHOW-GERAL"); }

  void SignOn() {
    const bool known = qv::sys::FieldEquals(d(), kUser, 10, "ADMIN     ") &&
                       qv::sys::FieldEquals(d(), kPassword, 10, "0000001234");
    // The password is never shown, and is not kept once checked.
    PutBytes(d(), kPassword, 10, "0000000000");
    Message(known ? "Bem-vindo, ADMIN" : "Usuário ou senha inválidos");
    Next(known ? 'F' : 'Z');
  }

  void Search() {
    const char* found[][2] = {{"Parafuso M8", "P001"}, {"Porca sextavada", "P002"},
                              {"Arruela lisa", "P003"}};
    for (int i = 0; i < kListRows; ++i) qv::sys::FillBlanks(d(), kList + i * kListRow, kListRow);
    for (int i = 0; i < 3; ++i) {
      PutBytes(d(), kList + i * kListRow, 20, found[i][0]);
      PutBytes(d(), kList + i * kListRow + 20, 9, found[i][1]);
    }
    PutBytes(d(), kListCount, 3, "003");
    General();
  }

  void Chosen() {
    for (int i = 0; i < 3; ++i) {
      const char* row = d() + kList + i * kListRow;
      if (std::memcmp(row + 20, d() + kItemCode, 9) == 0) std::memcpy(d() + kItemText, row, 20);
    }
    const std::string code(qv::sys::TrimRight(qv::sys::GetBytes(d(), kItemCode, 9)));
    Message(("Item escolhido: " + code).c_str());
    Next('F');
  }

  void Process() {
    for (int i = 1; i <= 3 && !d_.leaving(); ++i) {
      PutBytes(d(), kProgress, 20, "Processando " + std::to_string(i) + " de 3");
      Call("MOSTRA-PROC");
    }
    if (d_.leaving()) return;
    Message("Processamento concluído");
    Next('F');
  }

  void NewPassword() {
    Call("LE-SENHA");
    if (d_.action() == 'G') {
      PutBytes(d(), kPassword, 10, "0000000000");
      Message("Senha alterada");
    }
    Next('F');
  }

  void LongMessage() {
    std::string text = "Mensagem de cem caracteres:";
    while (text.size() < 99) text += " x";
    text.resize(99);
    text += "!";
    Message(text.c_str());
    Next('F');
  }

  State& s_;
  qv::dialog::Dialog& d_;
};

}  // namespace

extern "C" int FORMTEST(int count, void* const* items, const int* lengths) {
  std::unique_ptr<State>& state = TheState();
  if (state == nullptr) state = std::make_unique<State>();
  const char* user = (count >= 1 && lengths[0] >= 10) ? static_cast<const char*>(items[0]) : nullptr;
  Program(*state).Run(user);
  return state->rc;
}

extern "C" int qv_cancel_cleanup(void) {
  std::unique_ptr<State>& state = TheState();
  const int rc = state != nullptr ? state->rc : 0;
  state.reset();
  return rc;
}
