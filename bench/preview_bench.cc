// preview_bench [benchmark options]
//
// The print program's interactive hand-off: the time from the call of QVIMP
// with a spool of N pages (55 lines of 122 characters, as a 132-column
// listing leaves them) until it returns with the preview open, on Qt's
// offscreen platform, for 100, 1,000 and 15,000 pages (the last about 100 MB,
// as long as the fleet forecast's spool). The preview is closed between
// iterations, untimed. Not a test: run by hand or through the
// `bench_preview` target.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/loader/loader.h"
#include "platform/sys/paths.h"

namespace {

namespace fs = std::filesystem;
fs::path g_home;

void BM_PreviewOpens(benchmark::State& state) {
  const auto pages = static_cast<int>(state.range(0));
  std::string spool;
  for (int p = 0; p < pages; ++p) {
    for (int l = 0; l < 55; ++l) {
      spool += std::string(100, static_cast<char>('A' + l % 26)) + "  1.234,56  12/12/2024\r\n";
    }
    spool += "\r\f";
  }
  std::ofstream(g_home / "C/QV/TMP/QVIMP.LSP", std::ios::binary) << spool;
  char item[] = "C:\\QV\\TMP\\QVIMP.LSP   ";
  for (auto _ : state) {
    const int rc = qv::loader::CallProgram("C:\\QV\\PRG\\QVIMP", {{item, 22}});
    state.PauseTiming();
    if (rc != 0) state.SkipWithError("the preview did not open");
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["MB"] = static_cast<double>(spool.size()) / (1 << 20);
}

BENCHMARK(BM_PreviewOpens)->Arg(100)->Arg(1000)->Arg(15000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/qv-preview-bench-XXXXXX";
  g_home = mkdtemp(tmpl);
  for (const char* d : {"C/QV/PRG", "C/QV/TMP"}) fs::create_directories(g_home / d);
  for (const char* f : {"QVIMP.so", "QVIMPQT.so"}) {
    fs::copy_file(fs::path(QV_PRG_DIR) / f, g_home / "C/QV/PRG" / f);
  }
  std::ofstream(g_home / "C/QV/PRG/QVMAN.INI") << "C:\r\n";
  setenv("QV_HOME", g_home.c_str(), 1);
  setenv("QV_FRONTEND", "qt", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qv::sys::ResetPathSettings();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(g_home);
  return 0;
}
