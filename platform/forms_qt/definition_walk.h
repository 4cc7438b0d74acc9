// Reading a definition the way a screen lays it out: the declaration behind a
// field path, the leaf fields of a record, and the rows of a table in use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/definition.h"

namespace qv::forms_qt {

// The declaration a path names (NAME, REC.FIELD, TABLE[n].FIELD), nullptr
// when there is none or the path names a whole table or row.
const qv::forms::FieldDecl* DeclOf(const qv::forms::Definition& def, std::string_view path);

// The paths of the fields a screen shows for `path`: the path itself for a
// field, every leaf field below it (in declaration order) for a record.
std::vector<std::string> LeafPaths(const qv::forms::Definition& def, const std::string& path);

// The leaf columns of a table's row layout, as paths relative to a row
// ("CODIGO", "DADOS.NOME").
std::vector<std::string> LeafColumns(const qv::forms::Definition& def,
                                     const qv::forms::TableDecl& table);

// The rows in use: the count field's value, held within the table's rows;
// all rows for a table without a count; 0 when the count is not a number.
int RowsInUse(const qv::forms::Definition& def, const qv::forms::TableDecl& table,
              const char* data);

// The label a field shows: the override, else the declaration's label, else
// its name.
std::string LabelOf(const qv::forms::Definition& def, const std::string& path,
                    const std::string& override_label);

}  // namespace qv::forms_qt
