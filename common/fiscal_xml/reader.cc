/*
 * Reads fiscal XML as a stream and offers its elements to the caller's rules without building a
 * tree. The bytes go to expat in chunks, and its callbacks work on one shared Parse, whose stack
 * has a frame for each open element. The first element that matches a document kind opens the
 * offering: elements inside it are handed over at their start with a blank value and again at
 * their end with their text. The rules may end the offering early, yet parsing goes on, so a
 * refusal can still come after values were handed over.
 */
#include "common/fiscal_xml/reader.h"

#include <expat.h>

#include <cerrno>
#include <charconv>
#include <optional>

#include "common/fiscal_xml/numbers.h"
#include "platform/sys/env.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/text.h"

namespace qv::fiscal_xml {

namespace {

// Text kept per element: enough UTF-8 for 100 characters of four bytes.
constexpr std::size_t kTextKeep = 4 * kValueWidth;
constexpr std::size_t kChunk = 64 * 1024;

// The parser is created without namespace handling, so prefixes arrive in the name and are cut
// here: "nfe:infNFe" becomes "INFNFE".
std::string UpperLocalName(const XML_Char* name) {
  std::string_view n(name);
  const std::size_t colon = n.rfind(':');
  if (colon != std::string_view::npos) n.remove_prefix(colon + 1);
  std::string out = sys::FromUtf8(n);
  sys::UpperCase1252(out.data(), out.size());
  return out;
}

// An open element. Its text is gathered here because expat may deliver it in several pieces, and
// whether it is a leaf is known only when it closes.
struct Frame {
  std::string name;
  bool has_child = false;
  bool has_text = false;
  std::string text;  // UTF-8, at most kTextKeep bytes
};

// State of one parse. document_depth is 0 before the document element, its stack depth while it is
// open and -1 once it has closed. offering can turn false sooner, when the rules answer, while
// frames are still pushed and popped.
struct Parse {
  XML_Parser parser = nullptr;
  const std::vector<DocumentKind>* kinds = nullptr;
  ElementRules* rules = nullptr;
  ReadResult result;
  std::vector<Frame> stack;
  int document_depth = 0;  // stack depth of the document element; 0 before it
  bool offering = false;   // inside the document element, no kEnd yet
  bool ended = false;      // the document element closed or the rules ended

  // Aborting makes XML_Parse return an error, which ReadFiscalXml tells from bad XML by the
  // refusal set here. The first reason is kept, since expat may still make some callbacks after a
  // stop.
  void Stop(Refusal why) {
    if (result.refusal == Refusal::kNone) result.refusal = why;
    XML_StopParser(parser, XML_FALSE);
  }

  void Hand(const Element& e) {
    if (!offering) return;
    switch (rules->Offer(e)) {
      case Answer::kGoOn:
        break;
      case Answer::kEnd:
        offering = false;
        ended = true;
        break;
      case Answer::kRefuse:
        offering = false;
        Stop(Refusal::kByRules);
        break;
    }
  }

  // Expat passes names and values in turn, ended by a null. The first ID attribute decides, and
  // the prefix must be given in upper case because the value is upper-cased before the comparison.
  // Of what follows the prefix, only digits are kept, up to 44.
  void TakeKey(const XML_Char** atts, const std::string& prefix) {
    for (int i = 0; atts[i] != nullptr; i += 2) {
      if (UpperLocalName(atts[i]) != "ID") continue;
      std::string v = sys::FromUtf8(atts[i + 1]);
      sys::UpperCase1252(v.data(), v.size());
      if (v.compare(0, prefix.size(), prefix) != 0) return;  // key stays blank
      for (std::size_t k = prefix.size(); k < v.size() && result.access_key.size() < 44; ++k)
        if (v[k] >= '0' && v[k] <= '9') result.access_key.push_back(v[k]);
      return;
    }
  }

  void OnStart(const XML_Char* name, const XML_Char** atts) {
    if (!stack.empty()) stack.back().has_child = true;
    if (stack.size() >= static_cast<std::size_t>(kMaxDepth)) return Stop(Refusal::kTooDeep);
    stack.push_back(Frame{UpperLocalName(name), false, false, {}});
    const std::string& upper = stack.back().name;
    if (document_depth == 0 && !ended) {
      // Names and parents in the kinds must be in upper case to match. A wrong parent only moves
      // on to the next kind, so one name can be listed again with other parents.
      for (const DocumentKind& k : *kinds) {
        if (upper != k.name) continue;
        if (!k.parents.empty()) {
          const std::string parent = stack.size() >= 2 ? stack[stack.size() - 2].name : "";
          bool in_parent = false;
          for (const std::string& p : k.parents) in_parent = in_parent || p == parent;
          if (!in_parent) continue;
        }
        // The document element itself is not offered, and its children get depth 1: with the
        // document at stack depth 2, a child makes the stack 3, and 3 - 2 = 1.
        document_depth = static_cast<int>(stack.size());
        result.document = k.name;
        TakeKey(atts, k.key_prefix);
        offering = true;
        return;
      }
      return;
    }
    // Elements after the closed document element come through here too, but Hand drops them
    // because offering is false.
    Element e;
    e.name = upper;
    e.start = true;
    e.value = kBlankValue;
    e.depth = static_cast<int>(stack.size()) - document_depth;
    Hand(e);
  }

  void OnEnd() {
    if (stack.empty()) return;
    Frame f = std::move(stack.back());
    stack.pop_back();
    if (document_depth == 0) return;
    // The frame is already popped, so adding 1 gives back the depth the element had when it
    // started.
    if (static_cast<int>(stack.size()) + 1 == document_depth) {  // the document element
      offering = false;
      ended = true;
      document_depth = -1;  // no second document element is taken
      return;
    }
    if (document_depth < 0) return;
    Element e;
    e.name = f.name;
    e.leaf = !f.has_child;
    e.has_text = e.leaf && f.has_text;
    // Text mixed with child elements is not handed over: such an element gets the blank value.
    std::string value = e.leaf ? ValueText(sys::FromUtf8(f.text)) : kBlankValue;
    sys::BlankControls(value.data(), value.size());
    e.value = value;
    e.depth = static_cast<int>(stack.size()) + 1 - document_depth;
    Hand(e);
  }

  void OnText(const XML_Char* s, int len) {
    if (stack.empty() || len <= 0) return;
    Frame& f = stack.back();
    f.has_text = true;
    // The first 100 characters take at most 400 bytes, so a cut here can split only a later
    // character.
    if (f.text.size() < kTextKeep)
      f.text.append(s, std::min<std::size_t>(len, kTextKeep - f.text.size()));
  }

  static inline const std::string kBlankValue = std::string(kValueWidth, ' ');
};

void XMLCALL StartElement(void* user, const XML_Char* name, const XML_Char** atts) {
  static_cast<Parse*>(user)->OnStart(name, atts);
}
void XMLCALL EndElement(void* user, const XML_Char*) { static_cast<Parse*>(user)->OnEnd(); }
void XMLCALL CharacterData(void* user, const XML_Char* s, int len) {
  static_cast<Parse*>(user)->OnText(s, len);
}
// Stops at the start of the DOCTYPE, before the declarations inside it are read.
void XMLCALL StartDoctype(void* user, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  static_cast<Parse*>(user)->Stop(Refusal::kDeclaration);
}
void XMLCALL EntityDecl(void* user, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                        const XML_Char*, const XML_Char*, const XML_Char*) {
  static_cast<Parse*>(user)->Stop(Refusal::kDeclaration);
}

// Windows-1252, which expat does not know: each byte's code point, taken
// from the one conversion table of platform/sys; an undefined byte is an
// error (-1).
int XMLCALL UnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
  std::string n(name);
  sys::UpperCase1252(n.data(), n.size());
  if (n != "WINDOWS-1252" && n != "CP1252") return XML_STATUS_ERROR;
  for (int b = 0; b < 256; ++b) {
    const std::string u = sys::ToUtf8(std::string(1, static_cast<char>(b)));
    const auto* p = reinterpret_cast<const unsigned char*>(u.data());
    // Rebuilds the code point from one to three UTF-8 bytes: byte 0x80, the euro sign, is E2 82 AC
    // and gives 0x2000 + 0x80 + 0x2C = 0x20AC.
    int cp = -1;
    if (u.size() == 1) cp = p[0];
    else if (u.size() == 2) cp = ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    else if (u.size() == 3) cp = ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    if (cp == 0xFFFD) cp = -1;
    info->map[b] = cp;
  }
  info->data = nullptr;
  // Each byte maps to one character or to an error, so expat needs no function for multi-byte
  // sequences.
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

}  // namespace

std::size_t SizeBound() {
  // The setting counts only when its whole text is a number above zero that fits: "10MB", "0" and
  // an empty text fall back to the default.
  const std::optional<std::string> v = sys::Setting("QV_XML_MAX_BYTES");
  if (v) {
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    if (ec == std::errc() && end == v->data() + v->size() && n > 0) return n;
  }
  return kDefaultMaxBytes;
}

ReadResult ReadFiscalXml(std::string_view bytes, const std::vector<DocumentKind>& kinds,
                         ElementRules& rules) {
  Parse p;
  // Checked before the parser exists, so this return has nothing to free.
  if (bytes.size() > SizeBound()) {
    p.result.refusal = Refusal::kTooLarge;
    return p.result;
  }
  p.kinds = &kinds;
  p.rules = &rules;
  p.parser = XML_ParserCreate(nullptr);
  XML_SetUserData(p.parser, &p);
  XML_SetElementHandler(p.parser, StartElement, EndElement);
  XML_SetCharacterDataHandler(p.parser, CharacterData);
  XML_SetStartDoctypeDeclHandler(p.parser, StartDoctype);
  XML_SetEntityDeclHandler(p.parser, EntityDecl);
  XML_SetUnknownEncodingHandler(p.parser, UnknownEncoding, nullptr);
  XML_SetParamEntityParsing(p.parser, XML_PARAM_ENTITY_PARSING_NEVER);

  std::size_t at = 0;
  bool ok = true;
  // The body runs at least once, so empty input still reaches expat as a final chunk and is
  // refused as malformed.
  do {
    const std::size_t n = std::min(kChunk, bytes.size() - at);
    const bool last = at + n == bytes.size();
    if (XML_Parse(p.parser, bytes.data() + at, static_cast<int>(n), last) != XML_STATUS_OK) {
      ok = false;
      break;
    }
    at += n;
  } while (at < bytes.size());
  if (!ok && p.result.refusal == Refusal::kNone) {
    p.result.refusal = Refusal::kMalformed;
    // The line number must be taken before the parser is freed.
    p.result.line = static_cast<long>(XML_GetCurrentLineNumber(p.parser));
  }
  XML_ParserFree(p.parser);
  // Well-formed XML in which no element matched a kind.
  if (p.result.refusal == Refusal::kNone && p.result.document.empty())
    p.result.refusal = Refusal::kNotDocument;
  return p.result;
}

// Returns 0 or an errno number; a path that maps to nothing counts as a missing file.
int ReadDocumentFile(std::string_view win_path, std::string* bytes) {
  const std::string host = sys::MapPath(win_path);
  if (host.empty()) return ENOENT;
  return sys::ReadRegularHostFile(host, SizeBound(), bytes);
}

ReadResult ReadFiscalXmlFile(std::string_view win_path, const std::vector<DocumentKind>& kinds,
                             ElementRules& rules) {
  std::string bytes;
  if (const int err = ReadDocumentFile(win_path, &bytes)) {
    ReadResult r;
    // Groups the errno number into a refusal, while error keeps the exact one.
    r.refusal = err == EFBIG                    ? Refusal::kTooLarge
                : err == ELOOP || err == EINVAL ? Refusal::kNotRegular
                                                : Refusal::kUnreadable;
    r.error = err;
    return r;
  }
  return ReadFiscalXml(bytes, kinds, rules);
}

}  // namespace qv::fiscal_xml
