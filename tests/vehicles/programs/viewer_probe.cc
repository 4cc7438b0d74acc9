// A stand-in for the program configured to open CSV files: it appends one
// line to the file named by its own path followed by ".log", holding its
// argument count and each argument in brackets, then ends.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  std::string line = std::to_string(argc - 1);
  for (int i = 1; i < argc; ++i) line += std::string(" [") + argv[i] + "]";
  std::ofstream(std::string(argv[0]) + ".log", std::ios::app) << line << "\n";
  return 0;
}
