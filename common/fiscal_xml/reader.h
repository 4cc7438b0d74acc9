// The fiscal XML reader of both invoice imports.
//
// A real XML parser (expat) reads the whole document, streaming; its elements
// are handed in document order to the caller's rule table, the way a tag
// scanner would hand it one line at a time. The reader knows no invoice
// field: the rules belong to the programs.
//
// What the rules are handed (Element):
//   * every start tag, with `start` set: a container (`prod`, `total`,
//     `ICMS`, `emit`, ...) acts here;
//   * every end tag, with `start` clear; for an element that holds no child
//     element (`leaf`) the element's text comes as `value`: decoded from the
//     declared encoding (UTF-8, UTF-16, ISO-8859-1 or Windows-1252), entities
//     and character references resolved, converted to Windows-1252 (a
//     character it cannot hold becomes "?"), its control characters (below
//     0x20, and 0x7F: a line break written as "&#13;&#10;" among them)
//     made blanks, cut to 100 characters with its blanks and blank-filled
//     (ValueText). No text of a document can therefore split a record's
//     line, a log line or a list row. A leaf without any text has
//     `has_text` clear: the rules count it as missing;
//   * names by local name (a namespace prefix is dropped), upper-cased, so
//     case, prefixes and attributes never stop a match.
// Only the elements inside the document element the caller names (`infNFe`,
// `infCte`) are handed over; nothing before it or after its end.
//
// Refusals (nothing of such a document may be stored): a file larger than
// the size bound (setting QV_XML_MAX_BYTES, 16 MiB by default), a DOCTYPE or
// entity declaration (no DTD, no external entity, no network), malformed
// XML, nesting deeper than kMaxDepth, no document element of the kinds
// named, or a rule that refuses (a 401st item). A rule may also end the
// reading (the invoice total): the rest of the document is still parsed, so
// a document that is not whole is refused however early its values came.
//
// Usage:
//   class Rules : public fiscal_xml::ElementRules { Answer Offer(const Element&) override; };
//   fiscal_xml::ReadResult r =
//       fiscal_xml::ReadFiscalXmlFile("C:\\QV\\TMP\\NOTA.XML", {{"INFNFE", "NFE"}}, rules);
//   if (r.refusal != fiscal_xml::Refusal::kNone) ... nothing stored ...
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv::fiscal_xml {

inline constexpr int kMaxDepth = 64;
inline constexpr std::size_t kDefaultMaxBytes = 16u * 1024u * 1024u;

struct Element {
  std::string_view name;   // local name, upper-cased (Windows-1252 rules)
  bool start = false;      // a start tag; else an end tag
  bool leaf = false;       // end tag of an element without child elements
  bool has_text = false;   // the leaf held text (blanks count as text)
  std::string_view value;  // ValueText (100 characters) of a leaf; blanks otherwise
  int depth = 0;           // 1 = a child of the document element
};

enum class Answer {
  kGoOn,    // next element
  kEnd,     // reading ends: no further element is handed over
  kRefuse,  // the document is not imported (the rules say why)
};

class ElementRules {
 public:
  virtual ~ElementRules() = default;
  virtual Answer Offer(const Element& e) = 0;
};

// A document element the caller accepts, the elements it must stand in, and
// the prefix of its Id attribute ("NFe" followed by the 44 digits of the
// access key). The parent matters: a CT-e names the invoices it carries in
// `infNFe` elements of its own, which are no NF-e.
struct DocumentKind {
  std::string name;                  // upper-cased local name: "INFNFE", "INFCTE"
  std::string key_prefix;            // upper-cased: "NFE", "CTE"
  std::vector<std::string> parents;  // upper-cased: {"NFE"}, {"CTE", "CTEOS"}; {} anywhere
};

enum class Refusal {
  kNone,
  kUnreadable,   // the file could not be read (error in `error`)
  kNotRegular,   // a symbolic link, a FIFO, a device or a folder: never read
  kTooLarge,     // over the size bound
  kDeclaration,  // DOCTYPE or entity declaration
  kMalformed,    // not well-formed XML, or an encoding not accepted
  kTooDeep,      // nesting deeper than kMaxDepth
  kNotDocument,  // no document element of the kinds named
  kByRules,      // a rule answered kRefuse
};

struct ReadResult {
  Refusal refusal = Refusal::kNone;
  int error = 0;             // kUnreadable: the host's error number
  std::string document;      // the kind found ("INFNFE"); empty when none
  std::string access_key;    // digits of the Id after its prefix, at most 44; blank when none
  long line = 0;             // kMalformed: the line expat stopped at
};

// The size bound: setting QV_XML_MAX_BYTES when it is a positive number of
// bytes, else kDefaultMaxBytes.
std::size_t SizeBound();

ReadResult ReadFiscalXml(std::string_view bytes, const std::vector<DocumentKind>& kinds,
                         ElementRules& rules);

// Reads a fiscal document's file at a system path (mapped as every path is):
// only a regular file, never through a symbolic link and never a FIFO or a
// device, and only within the size bound, told before a byte is read. 0, or
// the host's error number: EFBIG over the bound, ELOOP for a link, EINVAL
// for a file that is not a regular one.
int ReadDocumentFile(std::string_view win_path, std::string* bytes);

// Reads the file as ReadDocumentFile does (a file over the bound is
// kTooLarge, a file that is not a regular one kNotRegular, any other failure
// kUnreadable) and then the bytes as ReadFiscalXml does.
ReadResult ReadFiscalXmlFile(std::string_view win_path, const std::vector<DocumentKind>& kinds,
                             ElementRules& rules);

}  // namespace qv::fiscal_xml
