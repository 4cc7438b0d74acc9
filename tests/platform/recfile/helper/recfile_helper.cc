// A second process for the multi-process record-file tests. It prints one
// line per step on its standard output (flushed at once) and takes commands
// on its standard input:
//
//   recfile_helper hold <path> <plate>    opens the vehicle-shaped file for
//       update, reads <plate> with lock, prints the status; then runs the
//       commands "unlock", "close", "lock <plate>" and "quit", printing the
//       status of each;
//   recfile_helper write <kind> <path> <count>   kind indexed, relative or
//       line: opens for update (line: output) and writes records 1..count,
//       printing "written <i>" after each write that returned "00"; then
//       waits to be killed;
//   recfile_helper create <path>          opens the missing file for update
//       and prints the status;
//   recfile_helper rewrite <path> <plate> <tail>   opens the vehicle-shaped
//       file for update, reads <plate> and rewrites it as it is (so that the
//       statements are ready), prints that status; on the command "go" prints
//       "rewriting", rewrites <plate> with <tail> in its last bytes and prints
//       the status;
//   recfile_helper session <path>         runs commands on the vehicle-shaped
//       file, each its own open and close of one RecordFile, printing the
//       status: "write <plate> <desc>" (open for update, write, close),
//       "read <plate>" (open for input, read; prints the status and the
//       record's description when it was read), "rewrite <plate> <desc>"
//       and "delete <plate>" (open for update, read the record, rewrite it
//       with that description or delete it, close), "empty" (open for
//       output, close) and "quit";
//   recfile_helper run <A> <B> <C> <R|-> <stop>   runs, one after the other,
//       the counting run of the run tests over the vehicle-shaped indexed
//       files A, B, C and the relative file R (none with "-"): each takes
//       the counter n+1 from A's record CTR (read with lock), rewrites CTR in
//       A and B with it, writes B's record Bn+1, replaces C's record Cn by
//       Cn+1 and puts the counter in R's slot 1. Prints "ready" once the
//       files are open. With <stop> -1 it runs until killed; otherwise it
//       makes one run and kills itself in its commit once <stop> files are
//       committed (0: right after the journal is written).
//   recfile_helper many <folder> <count> <limit>   lowers its own limit of
//       open files to <limit> (the hard limit stays), then writes one record
//       into each of <count> new vehicle-shaped files F0..F<count-1> in the
//       folder, all in one run, and prints the commit's status, or the first
//       failing open or write.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/recfile/recfile.h"
#include "platform/recfile/run.h"
#include "platform/recfile/run_members.h"

namespace {

using qv::rf::FileDescriptor;
using qv::rf::Key;
using qv::rf::OpenMode;
using qv::rf::Organization;
using qv::rf::RecordFile;

FileDescriptor Vehicles() {
  FileDescriptor d;
  d.select_name = "VEICULO";
  d.record_length = 60;
  d.keys = {Key({{0, 9}}), Key({{9, 9}}), Key({{18, 20}}, true)};
  return d;
}

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string Numbered(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "R%06d", i);
  return buf;
}

int Hold(const std::string& path, const std::string& plate) {
  RecordFile f(Vehicles());
  f.set_path(path);
  if (!f.Open(OpenMode::kUpdate).ok()) {
    Say("open " + f.status().text());
    return 1;
  }
  f.SetRecord(plate);
  Say(f.ReadKey(true).text());
  std::string cmd;
  while (std::getline(std::cin, cmd)) {
    if (cmd == "unlock") {
      Say(f.Unlock().text());
    } else if (cmd == "close") {
      Say(f.Close().text());
    } else if (cmd.rfind("lock ", 0) == 0) {
      f.SetRecord(cmd.substr(5));
      Say(f.ReadKey(true).text());
    } else if (cmd == "quit") {
      break;
    }
  }
  return 0;
}

int Write(const std::string& kind, const std::string& path, int count) {
  FileDescriptor d = Vehicles();
  if (kind == "relative") d.organization = Organization::kRelative;
  if (kind == "line") d.organization = Organization::kLineSequential;
  RecordFile f(d);
  f.set_path(path);
  const OpenMode mode = kind == "line" ? OpenMode::kOutput : OpenMode::kUpdate;
  if (!f.Open(mode).ok()) {
    Say("open " + f.status().text());
    return 1;
  }
  for (int i = 1; i <= count; ++i) {
    const std::string r = Numbered(i);
    f.SetRecord(r + "  " + r + "  DESC" + std::to_string(i % 7));
    f.set_relative_key(static_cast<std::uint32_t>(i));
    if (!f.Write().ok()) {
      Say("write " + f.status().text());
      return 1;
    }
    Say("written " + std::to_string(i));
  }
  for (;;) ::pause();
}

int Create(const std::string& path) {
  RecordFile f(Vehicles());
  f.set_path(path);
  const std::string open = f.Open(OpenMode::kUpdate).text();
  const std::string r = Numbered(static_cast<int>(::getpid()));
  f.SetRecord(r + "  " + r + "  " + r);
  const std::string write = f.Write().text();
  Say(open + " " + write + " " + f.Close().text());
  return open == "00" ? 0 : 1;
}

int Rewrite(const std::string& path, const std::string& plate, const std::string& tail) {
  RecordFile f(Vehicles());
  f.set_path(path);
  if (!f.Open(OpenMode::kUpdate).ok()) {
    Say("open " + f.status().text());
    return 1;
  }
  f.SetRecord(plate);
  if (!f.ReadKey().ok()) {
    Say("read " + f.status().text());
    return 1;
  }
  Say(f.Rewrite().text());
  std::string cmd;
  if (!std::getline(std::cin, cmd) || cmd != "go") return 1;
  std::memcpy(f.record() + 38, tail.data(), std::min<std::size_t>(tail.size(), 22));
  Say("rewriting");
  Say(f.Rewrite().text());
  return 0;
}

int Session(const std::string& path) {
  RecordFile f(Vehicles());
  f.set_path(path);
  std::string cmd;
  while (std::getline(std::cin, cmd) && cmd != "quit") {
    std::istringstream words(cmd);
    std::string op, plate, desc;
    words >> op >> plate >> desc;
    if (op == "write") {
      if (!f.Open(OpenMode::kUpdate).ok()) {
        Say("open " + f.status().text());
        continue;
      }
      std::string r(60, ' ');
      r.replace(0, plate.size(), plate);
      r.replace(9, plate.size(), plate);
      r.replace(18, desc.size(), desc);
      f.SetRecord(r);
      const std::string written = f.Write().text();
      Say(written + " " + f.Close().text());
    } else if (op == "read") {
      if (!f.Open(OpenMode::kInput).ok()) {
        Say("open " + f.status().text());
        continue;
      }
      f.SetRecord(plate);
      const qv::rf::Status read = f.ReadKey();
      std::string said = read.text();
      if (read.ok()) {
        std::string d(f.record() + 18, 20);
        while (!d.empty() && d.back() == ' ') d.pop_back();
        said += " " + d;
      }
      f.Close();
      Say(said);
    } else if (op == "rewrite" || op == "delete") {
      if (!f.Open(OpenMode::kUpdate).ok()) {
        Say("open " + f.status().text());
        continue;
      }
      f.SetRecord(plate);
      std::string done = f.ReadKey().text();
      if (f.status().ok()) {
        std::string r(f.record(), 60);
        r.replace(18, 20, std::string(20, ' ')).replace(18, desc.size(), desc);
        f.SetRecord(r);
        done = (op == "rewrite" ? f.Rewrite() : f.Delete()).text();
      }
      Say(done + " " + f.Close().text());
    } else if (op == "empty") {
      const std::string opened = f.Open(OpenMode::kOutput).text();
      Say(opened + " " + f.Close().text());
    }
  }
  return 0;
}

int stop_at = -1;

void StopHere(int committed) {
  if (committed == stop_at) ::raise(SIGKILL);
}

// A record of the counting run: plate and fleet number `plate`, the counter
// in the last 8 bytes.
std::string CounterRecord(const std::string& plate, int n) {
  std::string r(60, ' ');
  r.replace(0, plate.size(), plate);
  r.replace(9, plate.size(), plate);
  r.replace(18, 7, "COUNTER");
  char tail[16];
  std::snprintf(tail, sizeof tail, "%08d", n);
  r.replace(52, 8, tail);
  return r;
}

std::string Entry(char file, int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%07d", file, n);
  return buf;
}

int Runs(const std::string& pa, const std::string& pb, const std::string& pc,
         const std::string& pr, int stop) {
  RecordFile a(Vehicles()), b(Vehicles()), c(Vehicles());
  FileDescriptor rd = Vehicles();
  rd.organization = Organization::kRelative;
  RecordFile r(rd);
  const bool relative = pr != "-";
  a.set_path(pa);
  b.set_path(pb);
  c.set_path(pc);
  r.set_path(relative ? pr : pa);
  for (RecordFile* f : {&a, &b, &c}) {
    if (!f->Open(OpenMode::kUpdate).ok()) {
      Say("open " + f->status().text());
      return 1;
    }
  }
  if (relative && !r.Open(OpenMode::kUpdate).ok()) {
    Say("open " + r.status().text());
    return 1;
  }
  if (stop >= 0) {
    stop_at = stop;
    qv::rf::runs::SetCommitStepHook(&StopHere);
  }
  Say("ready");
  do {
    qv::rf::Run run;
    // The lock of a run killed just before may outlive its process for a
    // moment on the server, until the server sees the connection gone.
    for (int tries = 0;; ++tries) {
      a.SetRecord(CounterRecord("CTR", 0));
      if (a.ReadKey(true).ok()) break;
      if (a.status().runtime_error() != 68 || tries == 500) {
        Say("read " + a.status().text());
        return 1;
      }
      ::usleep(10000);
    }
    const int n = std::atoi(std::string(a.record() + 52, 8).c_str()) + 1;
    std::string failed;
    auto step = [&](RecordFile& f, qv::rf::Status s, const char* what) {
      if (failed.empty() && !s.ok()) failed = std::string(what) + " " + s.text();
      (void)f;
    };
    a.SetRecord(CounterRecord("CTR", n));
    step(a, a.Rewrite(), "rewrite A");
    b.SetRecord(CounterRecord(Entry('B', n), n));
    step(b, b.Write(), "write B");
    b.SetRecord(CounterRecord("CTR", n));
    step(b, b.Rewrite(), "rewrite B");
    if (n > 1) {
      c.SetRecord(CounterRecord(Entry('C', n - 1), n - 1));
      step(c, c.Delete(), "delete C");
    }
    c.SetRecord(CounterRecord(Entry('C', n), n));
    step(c, c.Write(), "write C");
    if (relative) {
      r.set_relative_key(1);
      r.SetRecord(CounterRecord("CTR", n));
      step(r, n == 1 ? r.Write() : r.Rewrite(), "write R");
    }
    a.Unlock();
    if (!failed.empty()) {
      Say(failed);
      return 1;
    }
    const qv::rf::Status committed = run.Commit();
    if (!committed.ok()) {
      Say("commit " + committed.text());
      return 1;
    }
  } while (stop < 0);
  Say("done");
  return 0;
}

int ManyFiles(const std::string& folder, int count, int limit) {
  rlimit was{};
  ::getrlimit(RLIMIT_NOFILE, &was);
  rlimit low = was;
  low.rlim_cur = static_cast<rlim_t>(limit);
  if (::setrlimit(RLIMIT_NOFILE, &low) != 0) {
    Say("setrlimit failed");
    return 1;
  }
  qv::rf::Run run;
  for (int i = 0; i < count; ++i) {
    RecordFile f(Vehicles());
    f.set_path(folder + "/F" + std::to_string(i));
    const qv::rf::Status opened = f.Open(OpenMode::kUpdate);
    if (!opened.ok()) {
      Say("open " + std::to_string(i) + " " + opened.text());
      return 1;
    }
    const std::string r = Numbered(i);
    f.SetRecord(r + "  " + r + "  DESC");
    const qv::rf::Status written = f.Write();
    if (!written.ok()) {
      Say("write " + std::to_string(i) + " " + written.text());
      return 1;
    }
    f.Close();
  }
  Say(run.Commit().text());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "hold" && argc == 4) return Hold(argv[2], argv[3]);
  if (cmd == "write" && argc == 5) return Write(argv[2], argv[3], std::atoi(argv[4]));
  if (cmd == "create" && argc == 3) return Create(argv[2]);
  if (cmd == "session" && argc == 3) return Session(argv[2]);
  if (cmd == "rewrite" && argc == 5) return Rewrite(argv[2], argv[3], argv[4]);
  if (cmd == "run" && argc == 7) return Runs(argv[2], argv[3], argv[4], argv[5], std::atoi(argv[6]));
  if (cmd == "many" && argc == 5) return ManyFiles(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  std::fprintf(stderr, "usage: recfile_helper hold|write|create ...\n");
  return 2;
}
