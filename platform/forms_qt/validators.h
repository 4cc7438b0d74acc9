// Keystroke filters of the entry fields: a key that cannot be part of an
// acceptable entry is refused as it is typed (a letter in a digits field, a
// thirteenth digit, a character Windows-1252 has not). What they let through
// is checked once more by EntryBytes when the user picks an action, since a
// half-typed entry ("12/0") passes here.
#pragma once

#include <QValidator>

#include "platform/forms/definition.h"

namespace qv::forms_qt {

// Digits within the field's digits before and after one "," or "."; "-"
// first only in a signed field.
class DigitsValidator : public QValidator {
 public:
  DigitsValidator(const qv::forms::FieldRef& field, QObject* parent);
  State validate(QString& input, int& pos) const override;

 private:
  int whole_;
  int decimals_;
  bool signed_;
};

// Up to 8 digits, with "/" after the day and the month where typed;
// acceptable when it is a calendar date or empty.
class DateValidator : public QValidator {
 public:
  explicit DateValidator(QObject* parent) : QValidator(parent) {}
  State validate(QString& input, int& pos) const override;
};

// Windows-1252 characters, at most `width` of them (combining accents are
// composed first, so "e" and a combining acute count as one "é").
class TextValidator : public QValidator {
 public:
  TextValidator(int width, QObject* parent) : QValidator(parent), width_(width) {}
  State validate(QString& input, int& pos) const override;

 private:
  int width_;
};

}  // namespace qv::forms_qt
