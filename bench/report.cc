/*
 * Prints the comparison table and then the failures. Results are matched by position, not by name:
 * `ours` holds the phases in kPhases order followed by the run phases, while `peer` and `server`
 * follow kPhases alone.
 */
#include "bench/report.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace qv::bench {
namespace {

// Aligns to the right; text wider than the column is left whole and pushes the rest of the row
// along.
std::string Column(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

bool ReportFailures(std::ostream& out, const char* side, const std::vector<PhaseResult>& results) {
  bool clean = true;
  for (const PhaseResult& r : results) {
    if (r.errors == 0) continue;
    clean = false;
    out << side << ": " << r.name << ": " << r.errors << " failed, first at " << r.first_error
        << "\n";
  }
  return clean;
}

}  // namespace

std::string GroupedRate(double rate) {
  std::string digits = std::to_string(static_cast<unsigned long long>(std::llround(rate)));
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A blank goes in where the digits left are a multiple of three: in 1234568 before the 2 (six
    // left) and the 5 (three left). The test on i keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped;
}

bool PrintReport(std::ostream& out, const std::vector<PhaseResult>& ours,
                 const std::vector<PhaseResult>& peer, const std::vector<PhaseResult>& server) {
  constexpr std::size_t kLabel = 32, kNumber = 14;
  out << std::string("operation") + std::string(kLabel - 9, ' ') << Column("ours ops/s", kNumber)
      << Column("peer ops/s", kNumber) << Column("ours/peer", kNumber);
  if (!server.empty()) out << Column("server ops/s", kNumber) << Column("server/peer", kNumber);
  out << "\n";
  auto ratio = [](double a, double b) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", a / b);
    return std::string(text);
  };
  // A row's label, our rate and, when the peer ran phase `p`, its rate and
  // ours over it; true when the peer ran.
  auto row = [&](const char* name, const PhaseResult& mine, std::size_t p) {
    std::string label = name;
    label.resize(kLabel, ' ');
    out << label << Column(GroupedRate(mine.rate()), kNumber);
    // Covers both an absent peer and a phase without measured time, whose rate is 0, so the ratio
    // never divides by zero.
    const bool peer_ran = p < peer.size() && peer[p].rate() > 0;
    if (peer_ran) {
      out << Column(GroupedRate(peer[p].rate()), kNumber)
          << Column(ratio(mine.rate(), peer[p].rate()), kNumber);
    } else {
      out << Column("-", kNumber) << Column("-", kNumber);
    }
    return peer_ran;
  };
  for (std::size_t i = 0; i < kPhases.size() && i < ours.size(); ++i) {
    const bool peer_ran = row(kPhases[i].label, ours[i], i);
    if (i < server.size()) {
      // The server's ratio also divides by the peer's rate, so it depends on the same check.
      out << Column(GroupedRate(server[i].rate()), kNumber)
          << Column(peer_ran ? ratio(server[i].rate(), peer[i].rate()) : "-", kNumber);
    }
    out << "\n";
  }
  // Run results follow the nine phases: ours[10], the rewrite runs, stands beside peer[7]. These
  // rows have no server columns.
  for (std::size_t i = 0; i < kRunPhases.size() && kPhases.size() + i < ours.size(); ++i) {
    row(kRunPhases[i].label, ours[kPhases.size() + i], kRunPhases[i].peer_phase);
    out << "\n";
  }
  // Called separately before combining, since && would stop at the first side with failures and
  // leave the others unprinted.
  const bool ours_clean = ReportFailures(out, "ours", ours);
  const bool peer_clean = ReportFailures(out, "peer", peer);
  const bool server_clean = ReportFailures(out, "server", server);
  return ours_clean && peer_clean && server_clean;
}

}  // namespace qv::bench
