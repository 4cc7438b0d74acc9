/*
 * Answers questions about a form definition: which codes a procedure offers or returns at once,
 * which part has a given name, and where a field path lies in the data block. Each named list is a
 * vector paired with an index from name to position; Add fills both together and Find reads
 * through them. ResolveField starts at the definition's own tables and fields and goes down
 * through layouts, summing offsets. When::Holds uses it to reach the byte that a condition tests.
 */
#include "platform/forms/definition.h"

#include <charconv>

namespace qv::forms {

// Searches buttons, keys and table selections alike. A table whose select_code is 0 offers
// nothing, so 0 never matches through a table.
bool Procedure::Offers(char code) const {
  for (const Button& b : buttons) {
    if (b.code == code) return true;
  }
  for (const KeyBinding& k : keys) {
    if (k.code == code) return true;
  }
  for (const ShowItem& item : items) {
    if (item.kind == ShowItem::Kind::kTable && item.select_code == code && code != 0) return true;
  }
  return false;
}

// An empty field name makes the condition unconditional, while a path that does not resolve makes
// it false.
bool When::Holds(const Definition& def, const char* data) const {
  if (field.empty()) return true;
  FieldRef ref;
  std::string why;
  // The parser has checked that the field is one character long.
  if (!ResolveField(def, field, &ref, &why) || ref.length != 1) return false;
  // One matching character is enough: with values "SN", a data byte of "N" holds.
  return values.find(data[ref.offset]) != std::string::npos;
}

// The unconditional return wins over the conditional ones, and among those the first that holds in
// list order decides. On false the code is left at 0.
bool Procedure::ReturnsAtOnce(const Definition& def, const char* data, char* code) const {
  *code = 0;
  if (immediate) {
    *code = immediate_code;
    return true;
  }
  for (const ImmediateWhen& i : immediate_when) {
    if (i.when.Holds(def, data)) {
      *code = i.code;
      return true;
    }
  }
  return false;
}

bool Procedure::OffersAny() const {
  if (!buttons.empty() || !keys.empty()) return true;
  for (const ShowItem& item : items) {
    if (item.kind == ShowItem::Kind::kTable && item.select_code != 0) return true;
  }
  return false;
}

namespace {

// The pointer goes into the vector itself, so a later Add to the same list may invalidate it.
template <typename T>
const T* Find(const std::vector<T>& list, const NameIndex& index, std::string_view name) {
  const auto it = index.find(name);
  return it == index.end() ? nullptr : &list[it->second];
}

// The index entry is made first, while size() is still the position the item will take. A
// duplicate name stops there, leaving list and index unchanged.
template <typename T>
bool Add(std::vector<T>* list, NameIndex* index, T item) {
  if (!index->emplace(item.name, static_cast<int>(list->size())).second) return false;
  list->push_back(std::move(item));
  return true;
}

}  // namespace

const FieldDecl* Layout::FindField(std::string_view name) const {
  return Find(fields, field_index, name);
}

bool Layout::AddField(FieldDecl field, bool holds_password) {
  // Read before the field is moved away below. A refused duplicate must not set the layout's flag,
  // so the result is merged only after Add succeeds.
  const bool password = field.password || holds_password;
  if (!Add(&fields, &field_index, std::move(field))) return false;
  has_password = has_password || password;
  return true;
}

const Procedure* Definition::FindProcedure(std::string_view name) const {
  return Find(procedures, procedure_index, name);
}

const FieldDecl* Definition::FindField(std::string_view name) const {
  return Find(fields, field_index, name);
}

const TableDecl* Definition::FindTable(std::string_view name) const {
  return Find(tables, table_index, name);
}

const Layout* Definition::FindLayout(std::string_view name) const {
  return Find(layouts, layout_index, name);
}

bool Definition::AddField(FieldDecl field) { return Add(&fields, &field_index, std::move(field)); }

bool Definition::AddTable(TableDecl table) { return Add(&tables, &table_index, std::move(table)); }

bool Definition::AddLayout(Layout layout) { return Add(&layouts, &layout_index, std::move(layout)); }

bool Definition::AddProcedure(Procedure procedure) {
  return Add(&procedures, &procedure_index, std::move(procedure));
}

// Kept as each field is added, so that resolving a path into a large record
// does not walk the record again.
bool LayoutHasPassword(const Definition& def, int layout) {
  // An index outside the list, such as -1 for no layout, counts as holding no password.
  if (layout < 0 || layout >= static_cast<int>(def.layouts.size())) return false;
  return def.layouts[layout].has_password;
}

namespace {

// One segment of a path: a name and, for a table, a row number.
struct Segment {
  // A view into the path text, so a segment must not outlive the path.
  std::string_view name;
  int row = 0;  // 0: no index
  bool indexed = false;
};

// "ITEM[3]" gives the name "ITEM" and row 3. The row's range is not judged here, since only the
// caller knows the table.
bool SplitSegment(std::string_view text, Segment* seg, std::string* why) {
  const std::size_t open = text.find('[');
  if (open == std::string_view::npos) {
    seg->name = text;
  } else {
    if (text.back() != ']') {
      *why = "bad row index in \"" + std::string(text) + "\"";
      return false;
    }
    seg->name = text.substr(0, open);
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    int row = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "3x"; ec catches a number too big for int.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
      *why = "bad row index in \"" + std::string(text) + "\"";
      return false;
    }
    seg->row = row;
    seg->indexed = true;
  }
  if (seg->name.empty()) {
    *why = "empty name in a field path";
    return false;
  }
  return true;
}

// base is where the enclosing row or record starts in the data block, since a layout's field
// offsets count from there.
void AsLeaf(const FieldDecl& f, int base, FieldRef* out) {
  out->offset = base + f.offset;
  out->length = f.length;
  out->kind = f.kind;
  out->decimals = f.decimals;
  out->is_signed = f.is_signed;
  out->password = f.password;
  out->raw = false;
}

}  // namespace

// The result is filled in as the path is walked, so after a false return *out may hold an outer
// record and must not be used.
bool ResolveField(const Definition& def, std::string_view path, FieldRef* out, std::string* why) {
  std::string local_why;
  if (why == nullptr) why = &local_why;
  std::vector<Segment> segs;
  for (std::size_t start = 0;;) {
    const std::size_t dot = path.find('.', start);
    Segment seg;
    if (!SplitSegment(path.substr(start, dot == std::string_view::npos ? dot : dot - start), &seg,
                      why)) {
      return false;
    }
    segs.push_back(seg);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }

  int base = 0;
  int layout = -1;  // the layout the next segment is looked up in
  const Segment& first = segs[0];
  // Tables are looked up first, so a table hides a plain field of the same name.
  if (const TableDecl* t = def.FindTable(first.name)) {
    // A table named without a row stands for all its rows as one raw text area, but nothing can
    // follow it in the path.
    if (!first.indexed) {
      if (segs.size() > 1) {
        *why = "table " + t->name + " needs a row number before \".\"";
        return false;
      }
      *out = FieldRef{t->offset, t->rows * t->row_length, FieldKind::kText, 0, false,
                      LayoutHasPassword(def, t->layout), true};
      return true;
    }
    if (first.row < 1 || first.row > t->rows) {
      *why = "row " + std::to_string(first.row) + " is outside table " + t->name + " (1 to " +
             std::to_string(t->rows) + ")";
      return false;
    }
    // Rows count from 1: in a table at offset 100 with 20-byte rows, row 3 starts at 100 + 2 * 20
    // = 140.
    base = t->offset + (first.row - 1) * t->row_length;
    if (segs.size() == 1) {
      *out = FieldRef{base, t->row_length, FieldKind::kText, 0, false,
                      LayoutHasPassword(def, t->layout), true};
      return true;
    }
    layout = t->layout;
  } else {
    if (first.indexed) {
      *why = "\"" + std::string(first.name) + "\" is not a table";
      return false;
    }
    const FieldDecl* f = def.FindField(first.name);
    if (f == nullptr) {
      *why = "no field " + std::string(first.name);
      return false;
    }
    AsLeaf(*f, 0, out);
    // A record is handed out as raw text over its whole length, and takes its password mark from
    // its layout, so that a password inside it marks the whole.
    if (f->kind == FieldKind::kRecord) {
      out->raw = true;
      out->kind = FieldKind::kText;
      out->password = LayoutHasPassword(def, f->layout);
      layout = f->layout;
      base = f->offset;
    }
    if (segs.size() == 1) return true;
    if (f->kind != FieldKind::kRecord) {
      *why = f->name + " is not a record";
      return false;
    }
  }

  // Each step overwrites *out, so the last segment's field is what remains. The loop is entered
  // only after a table row or a record has set layout and base.
  for (std::size_t i = 1; i < segs.size(); ++i) {
    const Segment& seg = segs[i];
    if (seg.indexed) {
      *why = "only a table takes a row number (\"" + std::string(seg.name) + "\")";
      return false;
    }
    const FieldDecl* found = def.layouts[layout].FindField(seg.name);
    if (found == nullptr) {
      *why = "no field " + std::string(seg.name) + " in layout " + def.layouts[layout].name;
      return false;
    }
    AsLeaf(*found, base, out);
    if (found->kind == FieldKind::kRecord) {
      out->raw = true;
      out->kind = FieldKind::kText;
      out->password = LayoutHasPassword(def, found->layout);
      layout = found->layout;
      // Offsets add up level by level: a record at 6 inside a row at 140 moves the base to 146.
      base = base + found->offset;
    } else if (i + 1 < segs.size()) {
      *why = found->name + " is not a record";
      return false;
    }
  }
  return true;
}

// Without wide codes an action is one character; otherwise the first wide code's length stands for
// all of them.
int Definition::action_width() const {
  return wide_codes.empty() ? 1 : static_cast<int>(wide_codes.front().chars.size());
}

// Null means that the code has no wide form.
const WideCode* Definition::FindWideCode(char code) const {
  for (const WideCode& w : wide_codes) {
    if (w.code == code) return &w;
  }
  return nullptr;
}

}  // namespace qv::forms
