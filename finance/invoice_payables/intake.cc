#include "finance/invoice_payables/intake.h"

#include <algorithm>
#include <set>

#include "common/fiscal_xml/reader.h"
#include "finance/invoice_payables/document_reading.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace qvmap05 {

namespace {

namespace sys = qv::sys;

bool Alnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string In(std::string_view folder, std::string_view name) {
  return std::string(folder) + "\\" + std::string(name);
}

// Only a regular file within the size bound: a link dropped into the folder
// is never followed, a FIFO never waited for.
int ReadWhole(std::string_view win_path, std::string* bytes) {
  return qv::fiscal_xml::ReadDocumentFile(win_path, bytes);
}

// A folder's names as the scan found them, upper-cased: the names taken
// there whatever their letter case, kept up to date as files come and go.
class Folder {
 public:
  explicit Folder(std::string_view win) : win_(win) {
    for (const sys::FolderEntry& e : sys::ScanFolder(win, "*")) upper_.insert(e.upper_name);
  }
  bool Taken(const std::string& upper) const { return upper_.count(upper) != 0; }
  void Add(const std::string& upper) { upper_.insert(upper); }
  void Remove(const std::string& upper) { upper_.erase(upper); }
  const std::string& win() const { return win_; }

  // The name itself when free; when taken by a file of the same bytes,
  // empty (the document is already there); otherwise the first free variant.
  std::string PlaceFor(const std::string& name, std::string_view bytes, bool* same) const {
    *same = false;
    if (!Taken(name)) return name;
    std::string other;
    if (ReadWhole(In(win_, name), &other) == 0 && other == bytes) {
      *same = true;
      return "";
    }
    // The number goes after the stem; when the name would grow too long, it
    // goes before the extension, in place of the last characters.
    const std::size_t dot = name.find('.'), last = name.rfind('.');
    const std::string stem = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot);
    for (int n = 1; n < 1000; ++n) {
      std::string v = stem + std::to_string(n) + ext;
      if (v.size() > static_cast<std::size_t>(kNameWidth)) {
        v = last == std::string::npos
                ? FitName(name, std::to_string(n))
                : FitName(std::string_view(name).substr(0, last), std::to_string(n) + name.substr(last));
      }
      if (!Taken(v)) return v;
    }
    return "";
  }

 private:
  std::string win_;
  std::set<std::string> upper_;
};

std::string Named(std::string_view text, std::string_view name) {
  return std::string(text) + " - " + std::string(name);
}

}  // namespace

std::string NormaliseName(std::string_view upper) {
  std::string out(upper);
  bool after_dot = false;
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '.') {
      after_dot = true;
    } else if (Alnum(c)) {
    } else if (!after_dot) {
      ch = '0';
    } else if (c == ' ') {
      break;  // a blank ends the examination; the rest stays as it is
    } else {
      ch = ' ';
    }
  }
  out.erase(out.find_last_not_of(' ') + 1);  // trailing blanks are no part of a name
  const std::size_t dot = out.rfind('.');
  if (dot == std::string::npos || out.size() - dot >= static_cast<std::size_t>(kNameWidth)) return FitName(out, "");
  return FitName(std::string_view(out).substr(0, dot), std::string_view(out).substr(dot));
}

std::string FitName(std::string_view head, std::string_view tail) {
  if (tail.size() >= static_cast<std::size_t>(kNameWidth)) return std::string(tail.substr(0, kNameWidth));
  std::string name(head.substr(0, kNameWidth - tail.size()));
  return name.append(tail);
}

std::string SplitElementLines(std::string_view in) {
  std::string out;
  out.reserve(in.size() + in.size() / 16);
  for (std::size_t i = 0; i < in.size(); ++i) {
    out += in[i];
    if (in[i] == '>' && i + 1 < in.size() && in[i + 1] == '<' && (i + 2 >= in.size() || in[i + 2] != '/')) {
      out += "\r\n";
    }
  }
  return out;
}

IntakeResult TakeInDocuments() {
  IntakeResult result;
  Folder drop(kDropFolder), copies(kCopyFolder);
  auto keep = [&result](std::string_view text, std::string_view name) {
    result.messages.push_back(Named(text, name));
  };
  int listed = 0;
  for (const sys::FolderEntry& e : sys::ScanFolder(kDropFolder, "*.XML")) {
    if (e.is_folder || e.size == 0) continue;  // an empty file stays, never listed
    if (listed == kNamesPerCycle) break;       // the rest wait for the next cycle
    ++listed;
    if (e.size > qv::fiscal_xml::SizeBound()) {
      keep(ProblemText(DocumentProblem::kTooLarge), e.name);
      continue;
    }
    std::string bytes;
    if (ReadWhole(In(kDropFolder, e.name), &bytes) != 0) {
      keep(kNotCopiedText, e.name);
      continue;
    }
    std::string real = e.name, name = e.upper_name;
    const std::string normal = NormaliseName(e.upper_name);
    if (normal != e.upper_name) {
      bool same = false;
      const std::string place = drop.PlaceFor(normal, bytes, &same);
      if (same) {  // the same document under its normalised name: it goes on its own turn
        if (sys::DeleteFile(In(kDropFolder, real)) == 0) drop.Remove(e.upper_name);
        continue;
      }
      if (place.empty() || sys::RenameFile(In(kDropFolder, real), In(kDropFolder, place)) != 0) {
        keep(kNotCopiedText, real);
        continue;
      }
      drop.Remove(e.upper_name);
      drop.Add(place);
      real = name = place;
    }
    const std::string copy = SplitElementLines(bytes);
    bool same = false;
    const std::string target = copies.PlaceFor(name, copy, &same);
    if (!same) {
      if (target.empty()) {
        keep(kNotCopiedText, real);
        continue;
      }
      const std::string host = sys::MapPath(In(kCopyFolder, target));
      if (sys::WriteHostFile(host, copy) != 0) {
        sys::DeleteFile(In(kCopyFolder, target));  // what a full disk took of it
        keep(kNotCopiedText, real);
        continue;
      }
      copies.Add(target);
      result.copied.push_back(target);
    }
    // The copy is written and closed: only now does the source go.
    if (sys::DeleteFile(In(kDropFolder, real)) != 0) keep(kNotDeletedText, real);
    drop.Remove(name);
  }
  return result;
}

std::vector<std::string> ListCopyFolder() {
  std::vector<std::string> names;
  for (const sys::FolderEntry& e : sys::ScanFolder(kCopyFolder, "*.XML")) {
    if (e.is_folder || e.size == 0) continue;
    if (static_cast<int>(names.size()) == kNamesPerCycle) break;
    names.push_back(e.name);  // read and deleted by the name the host holds
  }
  return names;
}

}  // namespace qvmap05
