// How a field's bytes look on a screen and what an entry puts back, in the
// field's own form. These rules are the whole of "what the user can type":
// nothing reaches a data block unless Entry accepts it.
//
//   digits - shown as a number: no leading zeros, "," before the implied
//            decimals, "-" for a negative signed value ("0001250", 2
//            decimals: "12,50"). An entry is digits with at most one "," or
//            "." (decimals only where the field has them), "-" first only in
//            a signed field, within the field's digits before and after the
//            separator; an empty entry is zero. Stored zero-filled, the sign
//            in the last digit.
//   date   - shown as DD/MM/YYYY ("" for blanks or zeros). An entry is
//            DDMMYYYY or DD/MM/YYYY and must be a calendar date; an empty or
//            all-zero entry stores "00000000".
//   text   - shown as typed, without trailing blanks. An entry holds only
//            characters Windows-1252 has (no control characters), at most
//            the field's width; stored blank-filled.
//   flag   - a text of one character.
// Password fields are never shown: they show "", and a shown password field
// keeps its bytes.
#pragma once

#include <QString>
#include <string>

#include "platform/forms/definition.h"

namespace qv::forms_qt {

// The text a field shows. `understood` (when given) is false when the bytes
// are not in the field's form (blanks in a digits field): the screen then
// shows "" and an untouched entry keeps the bytes as they are.
QString DisplayText(const qv::forms::FieldRef& field, const char* data, bool* understood = nullptr);

// The bytes an entry stores, or false with a short reason (for the status
// line) when the entry is not acceptable.
bool EntryBytes(const qv::forms::FieldRef& field, const QString& entry, std::string* bytes,
                QString* why);

// True when the text holds only characters a text field may store.
bool Storable1252(const QString& text);

}  // namespace qv::forms_qt
