// QVMAP00, the report launcher: a program of its own, started by the main
// program beside itself.
#include "common/frame.h"
#include "launcher/QVMAP00/report_launcher.h"

int main(int argc, char** argv) {
  return qv::frame::RunMainProgram<qvmap00::LauncherState>(argc, argv,
                                                           qvmap00::ReportMenuProcedure);
}
