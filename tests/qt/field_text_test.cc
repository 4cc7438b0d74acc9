// How field bytes are shown, and what an entry stores: the rules every
// screen applies, independent of widgets.
#include <gtest/gtest.h>

#include <string>

#include "platform/forms_qt/field_text.h"

namespace qv::forms_qt {
namespace {

using qv::forms::FieldKind;
using qv::forms::FieldRef;

FieldRef Digits(int length, int decimals, bool is_signed = false) {
  return FieldRef{0, length, FieldKind::kDigits, decimals, is_signed, false, false};
}
FieldRef Date() { return FieldRef{0, 8, FieldKind::kDate, 0, false, false, false}; }
FieldRef Text(int length) { return FieldRef{0, length, FieldKind::kText, 0, false, false, false}; }

TEST(QtFieldText, ShowsBytesInTheFieldsForm) {
  FieldRef password = Digits(4, 0);
  password.password = true;
  struct Case {
    FieldRef field;
    std::string bytes;
    std::string shown;
    bool understood;
  } cases[] = {
      {Digits(7, 2), "0001250", "12,50", true},
      {Digits(7, 2), "0000000", "0,00", true},
      {Digits(5, 0), "00120", "120", true},
      {Digits(5, 0, true), "0012p", "-120", true},   // sign in the last digit
      {Digits(5, 1, true), "0000p", "0,0", true},    // a negative zero is zero
      {Digits(5, 0), "     ", "", false},             // blanks are kept, not shown as 0
      {Digits(5, 0), "12a45", "", false},
      {Date(), "15031999", "15/03/1999", true},
      {Date(), "00000000", "", true},
      {Date(), "        ", "", false},
      {Text(6), "A\xe7\xe3o  ", "Ação", true},      // Windows-1252 shown as itself
      {password, "1234", "", false},                 // never shown
  };
  for (const Case& c : cases) {
    bool understood = !c.understood;
    EXPECT_EQ(DisplayText(c.field, c.bytes.data(), &understood).toStdString(), c.shown)
        << c.bytes;
    EXPECT_EQ(understood, c.understood) << c.bytes;
  }
}

TEST(QtFieldText, StoresOnlyEntriesTheFieldCanHold) {
  struct Case {
    FieldRef field;
    const char* entry;  // UTF-8
    const char* bytes;  // nullptr: refused
  } cases[] = {
      {Digits(7, 2), "12,5", "0001250"},
      {Digits(7, 2), "12.5", "0001250"},
      {Digits(7, 2), "", "0000000"},
      {Digits(7, 2), "123456", nullptr},      // six digits before the decimals of five
      {Digits(7, 2), "1,234", nullptr},
      {Digits(5, 0), "1,0", nullptr},         // no decimals in this field
      {Digits(5, 0), "-3", nullptr},          // unsigned
      {Digits(5, 0, true), "-3", "0000s"},
      {Date(), "29022024", "29022024"},
      {Date(), "29/02/2024", "29022024"},
      {Date(), "29022023", nullptr},          // not a calendar date
      {Date(), "2902202", nullptr},
      {Date(), "", "00000000"},
      {Date(), "00000000", "00000000"},
      {Text(5), "Ação", "A\xe7\xe3o "},
      {Text(5), "e\xcc\x81", "\xe9    "},      // a combining accent composed first
      {Text(5), "€", "\x80    "},
      {Text(5), "ab\xf0\x9f\x98\x80", nullptr},  // not in Windows-1252
      {Text(5), "a\tb", nullptr},             // control characters
      {Text(5), "\xc2\x81", nullptr},         // a C1 control
      {Text(3), "abcd", nullptr},
  };
  for (const Case& c : cases) {
    std::string bytes;
    QString why;
    const bool ok = EntryBytes(c.field, QString::fromUtf8(c.entry), &bytes, &why);
    if (c.bytes == nullptr) {
      EXPECT_FALSE(ok) << c.entry << " stored as " << bytes;
      EXPECT_FALSE(why.isEmpty());
    } else {
      EXPECT_TRUE(ok) << c.entry << ": " << why.toStdString();
      EXPECT_EQ(bytes, c.bytes) << c.entry;
    }
  }
}

}  // namespace
}  // namespace qv::forms_qt
