// The stored password form shared by both user files.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/passwords/passwords.h"

namespace {

using qv::passwords::EncodePassword;
using qv::passwords::PasswordMatches;

std::string Encode(const std::string& user10, const std::string& typed10) {
  std::string out(10, ' ');
  EXPECT_TRUE(EncodePassword(user10.data(), typed10.data(), out.data()));
  return out;
}

TEST(LauncherPasswords, StoredFormIsTenDigitsNeverTheUnsetValue) {
  std::set<std::string> seen;
  for (const char* user : {"ADMIN     ", "admin     ", "TESTE     "}) {
    for (const char* typed : {"0000000000", "0000000001", "9999999999"}) {
      const std::string stored = Encode(user, typed);
      EXPECT_EQ(stored.find_first_not_of("0123456789"), std::string::npos) << stored;
      EXPECT_FALSE(qv::passwords::IsUnset(stored.data())) << user << typed;
      seen.insert(stored);
    }
  }
  // The salt is the user's: one password stored for two users differs, as
  // do two passwords of one user.
  EXPECT_EQ(seen.size(), 9u);
}

TEST(LauncherPasswords, KnownStoredForms) {
  // Every stored password depends on these: a change of the hash, its
  // parameters or the salt would lock every user out. (Checked against
  // libsodium called directly: Argon2id, 3 passes, 32 MiB, 16 bytes, salt
  // BLAKE2b-128 of the context and the name, the first 8 bytes taken
  // little-endian modulo 9999999999, plus 1.)
  EXPECT_EQ(Encode("ADMIN     ", "0000001234"), "1665759546");
  EXPECT_EQ(Encode("TESTE     ", "0000000000"), "9367821475");
}

TEST(LauncherPasswords, WhatSignsOn) {
  const std::string user = "TESTE     ";
  const std::string set = Encode(user, "0000001234");
  const std::string set_empty = Encode(user, "0000000000");
  struct Case {
    const char* stored;
    const char* typed;
    bool signs_on;
  } cases[] = {
      {"0000000000", "0000000000", true},   // unset: only an empty entry
      {"0000000000", "0000001234", false},
      {set.c_str(), "0000001234", true},
      {set.c_str(), "0000001235", false},
      {set.c_str(), "0000000000", false},
      {set.c_str(), set.c_str(), false},    // the stored digits are no password
      {set_empty.c_str(), "0000000000", true},  // an empty password set on purpose
      {set_empty.c_str(), "0000000001", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PasswordMatches(user.data(), c.typed, c.stored), c.signs_on)
        << "stored " << c.stored << " typed " << c.typed;
  }
  // The user name is part of the form: another user's stored value fails.
  EXPECT_FALSE(PasswordMatches("teste     ", "0000001234", set.data()));
}

}  // namespace
