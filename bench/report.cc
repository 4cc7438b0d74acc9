#include "bench/report.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace qv::bench {
namespace {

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
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped;
}

bool PrintReport(std::ostream& out, const std::vector<PhaseResult>& ours,
                 const std::vector<PhaseResult>& peer) {
  constexpr std::size_t kLabel = 32, kNumber = 14;
  out << std::string("operation") + std::string(kLabel - 9, ' ') << Column("ours ops/s", kNumber)
      << Column("peer ops/s", kNumber) << Column("ours/peer", kNumber) << "\n";
  for (std::size_t i = 0; i < kPhases.size() && i < ours.size(); ++i) {
    std::string label = kPhases[i].label;
    label.resize(kLabel, ' ');
    out << label << Column(GroupedRate(ours[i].rate()), kNumber);
    if (i < peer.size() && peer[i].rate() > 0) {
      char ratio[32];
      std::snprintf(ratio, sizeof ratio, "%.2f", ours[i].rate() / peer[i].rate());
      out << Column(GroupedRate(peer[i].rate()), kNumber) << Column(ratio, kNumber);
    } else {
      out << Column("-", kNumber) << Column("-", kNumber);
    }
    out << "\n";
  }
  const bool ours_clean = ReportFailures(out, "ours", ours);
  const bool peer_clean = ReportFailures(out, "peer", peer);
  return ours_clean && peer_clean;
}

}  // namespace qv::bench
