// The layers of the tree (layer_rules.h) hold on the sources, and the check
// finds each kind of breach. This test reads the source tree and writes its
// own small tree with the host's file routines: tests may (layer_rules.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/layers/layer_rules.h"
#include "tests/support/temp_workstation.h"

namespace qv::testing {
namespace {

TEST(Layers, TheTreeKeepsItsLayers) {
  const std::vector<std::string> violations = LayerViolations(QV_SOURCE_DIR);
  // The breaches are joined one to a line so that a failure prints the whole list, where the bare
  // expectation would only say that the vector was not empty.
  std::string all;
  for (const std::string& v : violations) all += v + "\n";
  EXPECT_TRUE(violations.empty()) << all;
}

TEST(Layers, EachKindOfBreachIsFound) {
  TempWorkstation ws("layers", {});
  // Each text mixes breaches with lines that must pass. In c.cc the comment, the two string
  // literals, file.open( and is_open( give nothing, while ::open( and dlopen( on the next lines
  // do. The file under tests/ has an include and an ::open( like those reported elsewhere, and
  // must give no entry at all.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"platform/sys/a.cc", "#include \"platform/sys/b.h\"\n#include \"common/frame.h\"\n"
                            "#include \"registers/items/item.h\"\nint f() { return getenv(\"X\") != 0; }\n"},
      {"common/audit/b.cc", "#include \"common/frame.h\"\n#include \"launcher/QVMAN00/m.h\"\n"
                            "#include <filesystem>\n"},
      {"registers/vehicles/c.cc",
       "#include \"registers/vehicles/register.h\"\n#include \"registers/items/item.h\"\n"
       "// open( in a comment, \"fopen(\" in a string\n"
       "const char* s = \"cannot open(\"; bool ok = file.open(\"x\"); bool o = f.is_open();\n"
       "int fd = ::open(p, 0);\nvoid* h = dlopen(p, 0);\n"},
      {"outside/QVX/d.cc", "#include <sys/socket.h>\nstd::ifstream in(\"/proc/1/stat\");\n"
                           "pid_t p = fork();\nconnect(a, b);\n"},
      {"tests/vehicles/t.cc", "#include \"registers/items/item.h\"\nint fd = ::open(p, 0);\n"},
  };
  for (const auto& [rel, text] : files) ws.Write(rel, text);
  // The comparison is exact, order included: by path, then by line, and d.cc:2 gives two entries
  // because one line holds both a file stream and a /proc path. The numbers count the \n in the
  // texts above, so a line put into a text shifts each later entry of that file.
  const std::vector<std::string> expected = {
      "common/audit/b.cc:2: includes launcher/QVMAN00/m.h",
      "common/audit/b.cc:3: calls the operating system directly (std::filesystem)",
      "outside/QVX/d.cc:1: calls the operating system directly (sockets)",
      "outside/QVX/d.cc:2: calls the operating system directly (file streams)",
      "outside/QVX/d.cc:2: calls the operating system directly (/proc)",
      "outside/QVX/d.cc:3: calls the operating system directly (fork and exec)",
      "platform/sys/a.cc:2: includes common/frame.h",
      "platform/sys/a.cc:3: includes registers/items/item.h",
      "registers/vehicles/c.cc:2: includes registers/items/item.h",
      "registers/vehicles/c.cc:5: calls the operating system directly (open)",
      "registers/vehicles/c.cc:6: calls the operating system directly (dlopen)",
  };
  EXPECT_EQ(LayerViolations(ws.root()), expected);
}

}  // namespace
}  // namespace qv::testing
