/*
 * Carries one call between a program's data block and the front end that serves it. The
 * constructor settles whether the call returns at once and which pictures it shows; after that,
 * named access runs from a path to a FieldRef through Resolve, then through the field encoding to
 * the bytes at the field's offset. The call does not own the block, so the pointer must stay valid
 * as long as the call is used. A message box has no block, and the field and action methods turn
 * it away before touching data_.
 */
#include "platform/forms/front_end.h"

#include <algorithm>

#include "platform/forms/field_value.h"
#include "platform/sys/fields.h"
#include "platform/sys/text.h"

namespace qv::forms {

FormCall::FormCall(const Session& session, CallKind kind, const Procedure* procedure,
                   std::string procedure_name, char* data, int length, std::string box_text)
    : session_(session),
      kind_(kind),
      procedure_(procedure),
      procedure_name_(std::move(procedure_name)),
      data_(data),
      length_(length),
      box_text_(std::move(box_text)) {
  // Must come before the null test: a message box has no procedure either and would be marked
  // immediate.
  if (kind_ == CallKind::kMessageBox) return;
  if (procedure_ == nullptr) {
    immediate_ = true;
    return;
  }
  // Evaluated once, on the block as the program passed it: ClearAfresh (forms.cc) runs only after
  // construction, and later writes change neither this answer nor the list of images.
  immediate_ = procedure_->ReturnsAtOnce(definition(), data_, &immediate_code_);
  for (const ShowItem& item : procedure_->items) {
    if (item.kind == ShowItem::Kind::kImage && item.when.Holds(definition(), data_)) {
      images_.push_back(item.name);
    }
  }
}

bool FormCall::Resolve(std::string_view path, FieldRef* ref, std::string* why) const {
  if (kind_ == CallKind::kMessageBox) {
    *why = "a message box has no fields";
    return false;
  }
  return ResolveField(definition(), path, ref, why);
}

bool FormCall::Read(std::string_view path, std::string* value, std::string* why) const {
  FieldRef ref;
  if (!Resolve(path, &ref, why)) return false;
  *value = ReadValue(ref, data_);
  return true;
}

bool FormCall::Write(std::string_view path, std::string_view value, bool raw, std::string* why) {
  FieldRef ref;
  std::string bytes;
  // Encoding comes before any write, so a refused value leaves the block untouched.
  if (!Resolve(path, &ref, why) || !EncodeValue(ref, value, raw, &bytes, why)) return false;
  WriteBytes(ref, data_, bytes);
  return true;
}

// Compares encoded bytes over the whole field, so "12,5" equals a stored "0001250" in a 7-digit
// field with 2 decimals. `equal` is set only when the result is true.
bool FormCall::Holds(std::string_view path, std::string_view value, bool raw, bool* equal,
                     std::string* why) const {
  FieldRef ref;
  std::string bytes;
  if (!Resolve(path, &ref, why) || !EncodeValue(ref, value, raw, &bytes, why)) return false;
  *equal = std::string_view(data_ + ref.offset, ref.length) == bytes;
  return true;
}

bool FormCall::IsPassword(std::string_view path) const {
  FieldRef ref;
  std::string why;
  return Resolve(path, &ref, &why) && ref.password;
}

char FormCall::action() const {
  if (kind_ == CallKind::kMessageBox) return 0;
  const Definition& def = definition();
  const char* field = data_ + def.action_offset;
  if (def.wide_codes.empty()) return *field;
  for (const WideCode& w : def.wide_codes) {
    if (std::string_view(field, w.chars.size()) == w.chars) return w.code;
  }
  return 0;
}

std::string FormCall::action_text() const {
  if (kind_ == CallKind::kMessageBox) return "";
  const Definition& def = definition();
  return std::string(data_ + def.action_offset, def.action_width());
}

void FormCall::set_action(char code) {
  if (kind_ == CallKind::kMessageBox) return;
  const Definition& def = definition();
  if (const WideCode* w = def.FindWideCode(code)) {
    std::copy(w->chars.begin(), w->chars.end(), data_ + def.action_offset);
  } else {
    data_[def.action_offset] = code;
  }
}

std::string FormCall::message() const {
  if (kind_ == CallKind::kMessageBox) return qv::sys::ToUtf8(qv::sys::TrimRight(box_text_));
  const std::string& field = definition().message_field;
  if (field.empty()) return "";
  std::string value, why;
  // The result can be ignored: a field that does not resolve leaves `value` empty, which means no
  // message.
  Read(field, &value, &why);
  return value;
}

void FormCall::Name(std::string_view path) {
  if (std::find(named_.begin(), named_.end(), path) == named_.end()) named_.emplace_back(path);
}

}  // namespace qv::forms
