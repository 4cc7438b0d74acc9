// QVMAP06V: the payables listings' link-code selection, outside the system.
// The listings call it with SelectionCode and SelectionItem (4 characters
// each), after creating the work file C:\QV\TMP\QVMAP06V.DTA empty; the
// contract is the file it leaves, closed: one SelectedCodeRecord per link
// code whose titles are to be reported.
//
// This stand-in writes one record per line of the file that the setting
// QV_QVMAP06V_CODES names (a host path; the first four characters of each
// line are the link code), or, without the setting, the record of
// SelectionItem when it is not "0000".
#include <sstream>
#include <string>

#include "common/frame.h"
#include "common/records/selected_code_record.h"
#include "platform/recfile/recfile.h"
#include "platform/sys/env.h"
#include "platform/sys/files.h"

namespace {

namespace rec = qv::records;

struct SelectionState : qv::frame::ProgramState {};

void Put(qv::rf::RecordFile& work, const std::string& code) {
  std::string r(rec::kSelectedCodeLength, ' ');
  r.replace(0, 4, code);
  work.SetRecord(r);
  work.Write();
}

void Select(SelectionState&, qv::frame::Params& p) {
  qv::rf::RecordFile work(rec::SelectedCodeDescriptor());
  work.set_path(rec::kSelectedCodePath);
  work.Open(qv::rf::OpenMode::kUpdate);  // codes in any order
  const std::optional<std::string> path = qv::sys::Setting("QV_QVMAP06V_CODES");
  std::string codes;
  if (path && qv::sys::ReadHostFile(*path, &codes) == 0) {
    std::istringstream in(codes);
    std::string line;
    while (std::getline(in, line))
      if (line.size() >= 4) Put(work, line.substr(0, 4));
  } else {
    const std::string item(p.item(2), 4);
    if (item != "0000") Put(work, item);
  }
  work.Close();
}

constexpr qv::frame::ItemDecl kItems[] = {{4}, {4}};

}  // namespace

QV_MODULE(QVMAP06V, SelectionState, Select, kItems)
