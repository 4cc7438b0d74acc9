// Reading a screen definition file (format: docs/forms.md). The file is
// UTF-8; labels and titles stay UTF-8 in the Definition, since they only ever
// reach a screen or a transcript, never a record.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/definition.h"

namespace qv::forms {

// Parses definition text. `source` names the file in messages. On failure
// returns false and `why` holds one line naming the file and line.
bool ParseDefinition(std::string_view text, const std::string& source, Definition* out,
                     std::string* why);

// The extension of every definition file: C:\QV\PRG\QVMAN01 is QVMAN01.qvf.
inline constexpr std::string_view kDefinitionExtension = ".qvf";

enum class LoadResult { kOk, kMissing, kUnreadable };

// Loads the definition named as programs name it (C:\QV\PRG\QVMAN01, without
// extension), mapped to the host through MapPath, or a host path (ending in
// .qvf or not).
LoadResult LoadDefinition(std::string_view name, std::shared_ptr<const Definition>* out,
                          std::string* why);

}  // namespace qv::forms
