// Checking a screen definition against the data-block layout its program
// declares in code, so that the two never drift apart: a program's test
// builds a ProgramLayout from the program's own constants and expects no
// differences.
//
//   qv::forms::ProgramLayout layout{"QVMAN01", 123, 43836};
//   layout.message_offset = 2;
//   layout.message_width = 100;
//   layout.fields = {{"VEICULO", 172, 542}, {"VEICULO.PLACA", 172, 9}, ...};
//   EXPECT_THAT(qv::forms::CheckDefinitionFile(path, layout), IsEmpty());
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/definition.h"

namespace qv::forms {

struct LayoutField {
  std::string path;  // as ResolveField takes it: NAME, REC.FIELD, TABLE, TABLE[1].COL
  int offset = 0;    // from the start of the data block
  int length = 0;
};

struct ProgramLayout {
  std::string program;
  std::uint32_t version = 0;
  int size = 0;
  int action_offset = 0;
  int message_offset = -1;  // -1: the program has no message field
  int message_width = 0;
  std::vector<LayoutField> fields;
};

// The differences, one line each; empty when the definition agrees.
std::vector<std::string> CheckDefinition(const Definition& def, const ProgramLayout& layout);

// Loads the file (a host path, or a definition name as programs give it) and
// checks it; a file that does not load is one difference.
std::vector<std::string> CheckDefinitionFile(const std::string& path, const ProgramLayout& layout);

// The host paths of the definition files in a host folder, sorted.
std::vector<std::string> InstalledDefinitions(const std::string& host_folder);

}  // namespace qv::forms
