/*
 * Turns dotted field paths and record layouts into what a screen needs: declarations, leaf paths,
 * labels and the number of rows to show. DeclOf walks a path one segment at a time, and LeafPaths
 * and LabelOf start from its result. LeafPaths and LeafColumns share AddLeaves, which opens
 * records until plain fields remain. Nothing is kept between calls.
 */
#include "platform/forms_qt/definition_walk.h"

namespace qv::forms_qt {
namespace {

using qv::forms::Definition;
using qv::forms::FieldDecl;
using qv::forms::FieldKind;

// A layout of -1 means the step before was not a record, so a path that goes on below a plain
// field finds nothing.
const FieldDecl* InLayout(const Definition& def, int layout, std::string_view name) {
  if (layout < 0 || layout >= static_cast<int>(def.layouts.size())) return nullptr;
  for (const FieldDecl& f : def.layouts[layout].fields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// Calls itself for nested records, depth first, so leaves come out in declaration order: a record
// DADOS holding NOME adds "DADOS.NOME". A layout must not contain itself, or this would not end.
void AddLeaves(const Definition& def, const std::string& path, const FieldDecl& decl,
               std::vector<std::string>* out) {
  if (decl.kind != FieldKind::kRecord) {
    out->push_back(path);
    return;
  }
  for (const FieldDecl& f : def.layouts[decl.layout].fields) {
    AddLeaves(def, path + "." + f.name, f, out);
  }
}

}  // namespace

const FieldDecl* DeclOf(const Definition& def, std::string_view path) {
  std::size_t start = 0;
  const FieldDecl* decl = nullptr;
  int layout = -1;
  for (bool first = true;; first = false) {
    const std::size_t dot = path.find('.', start);
    std::string_view seg = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (first) {
      // Only the first segment can name a table row. The text in the brackets is not read, since
      // the rows of a table share one layout.
      const std::size_t open = seg.find('[');
      if (open != std::string_view::npos) {
        const qv::forms::TableDecl* t = def.FindTable(seg.substr(0, open));
        if (t == nullptr || dot == std::string_view::npos) return nullptr;
        layout = t->layout;
      } else {
        decl = def.FindField(seg);
        if (decl == nullptr) return nullptr;
        layout = decl->kind == FieldKind::kRecord ? decl->layout : -1;
      }
    } else {
      decl = InLayout(def, layout, seg);
      if (decl == nullptr) return nullptr;
      layout = decl->kind == FieldKind::kRecord ? decl->layout : -1;
    }
    if (dot == std::string_view::npos) return decl;
    start = dot + 1;
  }
}

std::vector<std::string> LeafPaths(const Definition& def, const std::string& path) {
  std::vector<std::string> out;
  const FieldDecl* decl = DeclOf(def, path);
  if (decl == nullptr) {
    out.push_back(path);
  } else {
    AddLeaves(def, path, *decl, &out);
  }
  return out;
}

std::vector<std::string> LeafColumns(const Definition& def, const qv::forms::TableDecl& table) {
  std::vector<std::string> out;
  for (const FieldDecl& f : def.layouts[table.layout].fields) AddLeaves(def, f.name, f, &out);
  return out;
}

int RowsInUse(const Definition& def, const qv::forms::TableDecl& table, const char* data) {
  if (table.count_field.empty()) return table.rows;
  const FieldDecl* count = def.FindField(table.count_field);
  if (count == nullptr) return 0;
  // Read as the scripted front end reads it: trailing blanks do not count.
  int length = count->length;
  while (length > 0 && data[count->offset + length - 1] == ' ') --length;
  int n = 0;
  for (int i = 0; i < length; ++i) {
    const char c = data[count->offset + i];
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
    // Stopping here also keeps n small: in a table of 50 rows "12" gives 12 and "99" gives 50. A
    // blank count never enters the loop and gives 0.
    if (n > table.rows) return table.rows;
  }
  return n;
}

std::string LabelOf(const Definition& def, const std::string& path,
                    const std::string& override_label) {
  if (!override_label.empty()) return override_label;
  if (const FieldDecl* decl = DeclOf(def, path); decl != nullptr && !decl->label.empty()) {
    return decl->label;
  }
  return path;
}

}  // namespace qv::forms_qt
