/*
 * Judges each edit of an entry field as acceptable, unfinished or impossible. Digits are counted
 * against the field's width, a date is handed to EntryBytes to tell a finished one from an
 * unfinished one, and text is composed in place before it is measured.
 */
#include "platform/forms_qt/validators.h"

#include "platform/forms_qt/field_text.h"

namespace qv::forms_qt {

// The field's length includes its decimals: length 9 with 2 decimals leaves 7 whole digits.
DigitsValidator::DigitsValidator(const qv::forms::FieldRef& field, QObject* parent)
    : QValidator(parent),
      whole_(field.length - field.decimals),
      decimals_(field.decimals),
      signed_(field.is_signed) {}

QValidator::State DigitsValidator::validate(QString& input, int&) const {
  int i = 0;
  if (signed_ && i < input.size() && input[i] == u'-') ++i;
  int whole = 0, fraction = 0;
  bool separator = false;
  for (; i < input.size(); ++i) {
    const QChar c = input[i];
    if (c >= u'0' && c <= u'9') {
      if (separator) {
        ++fraction;
      } else if (whole > 0 || c != u'0') {
        ++whole;  // leading zeros do not count against the width
      }
    } else if ((c == u',' || c == u'.') && !separator && decimals_ > 0) {
      separator = true;
    } else {
      return Invalid;
    }
  }
  if (whole > whole_ || fraction > decimals_) return Invalid;
  // A lone minus sign is only a beginning; an empty entry falls through and is acceptable.
  if (input == QStringLiteral("-")) return Intermediate;
  return Acceptable;
}

QValidator::State DateValidator::validate(QString& input, int&) const {
  int digits = 0;
  for (int i = 0; i < input.size(); ++i) {
    const QChar c = input[i];
    if (c >= u'0' && c <= u'9') {
      ++digits;
    } else if (c == u'/') {
      // Only where a separator belongs: after the day and after the month.
      if (digits != 2 && digits != 4) return Invalid;
    } else {
      return Invalid;
    }
  }
  if (digits > 8 || input.count(u'/') > 2) return Invalid;
  std::string bytes;
  QString why;
  qv::forms::FieldRef date{0, 8, qv::forms::FieldKind::kDate, 0, false, false, false};
  // A date that EntryBytes refuses stays Intermediate, so that the user can go on typing or
  // correct it.
  return EntryBytes(date, input, &bytes, &why) ? Acceptable : Intermediate;
}

QValidator::State TextValidator::validate(QString& input, int& pos) const {
  const QString composed = input.normalized(QString::NormalizationForm_C);
  if (composed.size() != input.size()) {
    // The cursor moves back by the units that composing removed: e plus a combining acute with the
    // cursor at 2 becomes é with it at 1.
    pos -= static_cast<int>(input.size() - composed.size());
    if (pos < 0) pos = 0;
    input = composed;
  }
  if (!Storable1252(input) || input.size() > width_) return Invalid;
  return Acceptable;
}

}  // namespace qv::forms_qt
