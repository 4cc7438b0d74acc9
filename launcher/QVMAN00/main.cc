// QVMAN00, the main program: the program the user starts on a workstation.
#include "common/frame.h"
#include "launcher/QVMAN00/main_procedure.h"
#include "launcher/QVMAN00/main_state.h"

int main(int argc, char** argv) {
  return qv::frame::RunMainProgram<qvman00::MainState>(argc, argv, qvman00::MainProcedure);
}
