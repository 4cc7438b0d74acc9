// Pieces of dialog scripts for the main program's tests.
#pragma once

#include <string>

namespace qv::launcher_test {

// The sign-on screen (the process's first call), answered with a user, a
// password (digits, "" for none) and the option.
inline std::string FirstScreen(const std::string& user, const std::string& password,
                               char option = '0') {
  std::string s = "expect ENTRADA\n  set USUARIO \"" + user + "\"\n";
  if (!password.empty()) s += "  set SENHA " + password + "\n";
  return s + "  action " + std::string(1, option) + "\n";
}

// A later sign-on from the main screen (option "0").
inline std::string SignOnFromMenu(const std::string& user, const std::string& password) {
  std::string s = "expect SHOW-GERAL\n  set USUARIO \"" + user + "\"\n  set SENHA " +
                  (password.empty() ? std::string("0") : password) + "\n";
  return s + "  action 0\n";
}

// The main screen, with kind "1", answered with an option.
inline std::string Menu(char option) {
  return "expect SHOW-GERAL\n  check TIPO 1\n  action " + std::string(1, option) + "\n";
}

// A text as one quoted script word.
inline std::string Quote(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

// An error on the main screen (kind "X"); its answer is not dispatched.
inline std::string Refusal(const std::string& message) {
  return "expect SHOW-GERAL\n  check TIPO X\n  message " + Quote(message) + "\n";
}

// The message of "MENSAGEM".
inline std::string Notice(const std::string& message) {
  return "expect MENSAGEM\n  message " + Quote(message) + "\n";
}

// The two entries of a new password.
inline std::string NewPassword(const std::string& first, const std::string& second) {
  return "expect SENHA1\n  set SENHA " + first + "\nexpect SENHA2\n  set SENHA " + second + "\n";
}

}  // namespace qv::launcher_test
