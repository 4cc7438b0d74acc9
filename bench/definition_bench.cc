// definition_bench: loading a screen definition as it grows. A generated
// definition of N top-level fields, a record of N/4 fields shown through
// REC.FIELD paths, a table whose rows hold N/4 columns, and procedures that
// show each field: every name is declared once and looked up at least once,
// so the time per field stays flat when loading is linear (the 100,000-field
// case loads in a small fraction of a second) and grows with N when it is not.
// Run by hand (build/bench/definition_bench); not a test.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/forms/definition_parser.h"

namespace {

std::string GeneratedDefinition(int fields) {
  const int columns = fields / 4 > 0 ? fields / 4 : 1;
  const int top = fields - 2 * columns > 0 ? fields - 2 * columns : 1;
  std::string text = "program BENCH\nversion 1\n";
  text += "size " + std::to_string(1 + top * 4 + 2 * columns * 2) + "\naction 0\n";
  text += "layout ROW " + std::to_string(columns * 2) + "\n";
  for (int i = 0; i < columns; ++i) {
    text += "  field C" + std::to_string(i) + " " + std::to_string(i * 2) + " 2 digits\n";
  }
  text += "end\n";
  int offset = 1;
  for (int i = 0; i < top; ++i, offset += 4) {
    text += "field F" + std::to_string(i) + " " + std::to_string(offset) + " 4 text \"F\"\n";
  }
  text += "record REC " + std::to_string(offset) + " ROW\n";
  offset += columns * 2;
  text += "table TAB " + std::to_string(offset) + " ROW rows 1\n";
  text += "procedure FIELDS \"Campos\"\n";
  for (int i = 0; i < top; ++i) text += "  edit F" + std::to_string(i) + "\n";
  for (int i = 0; i < columns; ++i) text += "  show REC.C" + std::to_string(i) + "\n";
  text += "  table TAB columns";
  for (int i = 0; i < columns; ++i) text += " C" + std::to_string(i);
  text += "\n  button Z \"Sair\"\nend\n";
  return text;
}

void BM_LoadDefinition(benchmark::State& state) {
  const std::string text = GeneratedDefinition(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    qv::forms::Definition def;
    std::string why;
    if (!qv::forms::ParseDefinition(text, "BENCH.qvf", &def, &why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    benchmark::DoNotOptimize(def);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LoadDefinition)
    ->Arg(10'000)
    ->Arg(40'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
