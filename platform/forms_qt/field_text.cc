/*
 * Converts between the bytes of a field in the data block and the text of its entry on the screen.
 * DisplayText cuts the field's bytes out by offset and length and formats them by kind; EntryBytes
 * goes the other way and either fills `bytes` or gives a short reason in `why`. A raw field is
 * treated as text in both directions, whatever its kind, unless it is a password being shown.
 * Neither writes to the data block; storing the result is left to the caller.
 */
#include "platform/forms_qt/field_text.h"

#include <QRegularExpression>

#include "platform/forms/field_value.h"
#include "platform/sys/dates.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qv::forms_qt {
namespace {

using qv::forms::FieldKind;
using qv::forms::FieldRef;

QString FromBytes(std::string_view cp1252) {
  return QString::fromStdString(qv::sys::ToUtf8(qv::sys::TrimRight(cp1252)));
}

// "0001250" with 2 decimals is "12,50"; the sign of a signed field sits in the
// last digit, "p" to "y" for a negative 0 to 9.
bool DigitsDisplay(const FieldRef& f, std::string_view bytes, QString* out) {
  std::string digits(bytes);
  bool negative = false;
  // "012u" with 2 decimals: "u" is 5 places after "p", so the digits become "0125" and the text
  // "-1,25".
  if (f.is_signed && !digits.empty() && digits.back() >= 'p' && digits.back() <= 'y') {
    digits.back() = static_cast<char>('0' + (digits.back() - 'p'));
    negative = true;
  }
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  // The decimals must not exceed the number of digits, since the subtraction is unsigned.
  std::string whole = digits.substr(0, digits.size() - f.decimals);
  const std::string fraction = digits.substr(digits.size() - f.decimals);
  const std::size_t first = whole.find_first_not_of('0');
  whole = first == std::string::npos ? "0" : whole.substr(first);
  std::string text = whole;
  if (f.decimals > 0) text += "," + fraction;
  // A negative zero shows no sign: "000p" without decimals reads "0".
  if (negative && digits.find_first_not_of('0') != std::string::npos) text = "-" + text;
  *out = QString::fromStdString(text);
  return true;
}

bool AllDigits(const QString& s) {
  for (const QChar c : s) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

}  // namespace

QString DisplayText(const FieldRef& field, const char* data, bool* understood) {
  bool ok = true;
  QString text;
  const std::string_view bytes(data + field.offset, field.length);
  if (field.password) {
    ok = false;  // never shown, so an untouched entry keeps the bytes
  } else if (field.raw || field.kind == FieldKind::kText || field.kind == FieldKind::kFlag) {
    text = FromBytes(bytes);
  } else if (field.kind == FieldKind::kDigits) {
    ok = DigitsDisplay(field, bytes, &text);
  } else if (field.kind == FieldKind::kDate) {
    // Zeros and blanks both show "", but only zeros count as understood, being the stored form of
    // no date.
    if (bytes == "00000000" || qv::sys::TrimRight(bytes).empty()) {
      ok = bytes == "00000000";
    } else {
      const QString d = QString::fromLatin1(bytes.data(), static_cast<int>(bytes.size()));
      ok = AllDigits(d);
      if (ok) text = d.left(2) + "/" + d.mid(2, 2) + "/" + d.mid(4);
    }
  }
  if (!ok && !field.password) text.clear();
  if (understood != nullptr) *understood = ok;
  return text;
}

bool Storable1252(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Control characters (C0, DEL and C1) have no place in a record.
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return false;
  }
  // The converted bytes are dropped; only the flag matters, which tells whether each character has
  // a Windows-1252 code.
  bool lossless = true;
  qv::sys::FromUtf8(text.toStdString(), &lossless);
  return lossless;
}

bool EntryBytes(const FieldRef& field, const QString& entry, std::string* bytes, QString* why) {
  std::string problem;
  if (field.raw || field.kind == FieldKind::kText || field.kind == FieldKind::kFlag) {
    // Composes a letter and a separate accent into one character, so that "e" plus a combining
    // acute is stored as "é" and not refused.
    const QString text = entry.normalized(QString::NormalizationForm_C);
    if (!Storable1252(text)) {
      *why = QStringLiteral("caractere que não pode ser gravado");
      return false;
    }
    if (field.kind == FieldKind::kFlag && !field.raw && text.size() > 1) {
      *why = QStringLiteral("um só caractere");
      return false;
    }
    if (!qv::forms::EncodeValue(field, text.toStdString(), true, bytes, &problem)) {
      *why = QStringLiteral("no máximo %1 caracteres").arg(field.length);
      return false;
    }
    return true;
  }
  if (field.kind == FieldKind::kDigits) {
    QString value = entry.trimmed();
    if (value.isEmpty()) value = QStringLiteral("0");
    // Refused before encoding so that the user gets this reason and not the general one about a
    // bad number.
    if (field.decimals == 0 && value.contains(QRegularExpression("[,.]"))) {
      *why = QStringLiteral("sem casas decimais");
      return false;
    }
    if (!qv::forms::EncodeValue(field, value.toStdString(), false, bytes, &problem)) {
      *why = QStringLiteral("número inválido");
      return false;
    }
    return true;
  }
  if (field.kind == FieldKind::kDate) {
    QString value = entry.trimmed();
    value.remove(u'/');
    if (value.isEmpty() || value == QStringLiteral("00000000")) {
      *bytes = "00000000";
      return true;
    }
    const std::string d = value.toStdString();
    // The length is tested first, so the cuts stay in range. The check takes year, month, day:
    // "25122024" is tested as "20241225", while the field keeps the day first.
    if (d.size() != 8 || !AllDigits(value) ||
        !qv::sys::IsCalendarDate(d.substr(4, 4) + d.substr(2, 2) + d.substr(0, 2))) {
      *why = QStringLiteral("data inválida (DD/MM/AAAA)");
      return false;
    }
    *bytes = d;
    return true;
  }
  *why = QStringLiteral("campo que não se edita");
  return false;
}

}  // namespace qv::forms_qt
