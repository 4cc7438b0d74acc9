/*
 * Turns definition text into a Definition in two passes. TokenizeLines splits the text, then
 * Parser::Run hands each line to Statement, which passes it to the handler of the open scope: top
 * level, layout or procedure. Handlers check what the line and the declarations before it can
 * settle; the names that screen items and "when" tests use wait in uses_ and whens_ until Validate
 * resolves them. The first error stops the parse and leaves its text in the caller's string.
 * LoadDefinition maps a name to a host file, reads it and tells a missing file from a bad one.
 */
#include "platform/forms/definition_parser.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <set>
#include <sstream>
#include <utility>

#include "platform/forms/line_tokens.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace qv::forms {
namespace {

// An image box without "box": a portrait photo's shape.
constexpr int kImageWidth = 160;
constexpr int kImageHeight = 200;
constexpr int kImageLeast = 16;
constexpr int kImageMost = 2000;

// One parser reads one text: scope, group and grid number carry over from line to line and are not
// reset for a second Run. It keeps a reference to the source name and plain pointers to the
// definition and the error text, so all three must outlive it. A failed run leaves the definition
// partly filled, which is why ParseDefinition gives it a local one.
class Parser {
 public:
  Parser(const std::string& source, Definition* def, std::string* why)
      : source_(source), def_(def), why_(why) {}

  // An unclosed block is reported at the line that opened it, as the last line read says nothing
  // about where the block began. Validate runs only once the blocks are closed.
  bool Run(const std::vector<TokenLine>& lines) {
    for (const TokenLine& line : lines) {
      line_ = line.number;
      if (!Statement(line.tokens)) return false;
    }
    if (scope_ != Scope::kTop) {
      line_ = open_line_;
      return Fail(std::string(scope_ == Scope::kLayout ? "layout" : "procedure") +
                  " is not closed by \"end\"");
    }
    return Validate();
  }

 private:
  enum class Scope { kTop, kLayout, kProcedure };

  bool Fail(const std::string& what) {
    *why_ = source_ + (line_ > 0 ? " line " + std::to_string(line_) : std::string()) + ": " + what;
    return false;
  }

  // Takes only a whole unquoted word: from_chars stops at the first character it cannot use, so
  // "12a" ends short of the text's end and fails. A minus sign parses, but the last test refuses a
  // negative value, and a number too big for long long shows up as an error in ec.
  static bool Number(const Token& t, long long* out) {
    if (t.quoted || t.text.empty()) return false;
    const auto [end, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), *out);
    return ec == std::errc() && end == t.text.data() + t.text.size() && *out >= 0;
  }

  bool NumberArg(const std::vector<Token>& t, std::size_t i, const char* what, long long max,
                 long long* out) {
    if (i >= t.size() || !Number(t[i], out) || *out > max) {
      return Fail(std::string("expected ") + what + " as a number");
    }
    return true;
  }

  // Letters are ASCII only, and dots and brackets are refused, which keeps declared names apart
  // from the separators in paths such as REC.FIELD and TABLE[1]. Hyphens are let in for procedure
  // and key names, whose callers pass true.
  static bool IsName(const Token& t, bool hyphens) {
    if (t.quoted || t.text.empty()) return false;
    for (const char c : t.text) {
      const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || (hyphens && c == '-');
      if (!ok) return false;
    }
    return true;
  }

  bool NameArg(const std::vector<Token>& t, std::size_t i, const char* what, bool hyphens,
               std::string* out) {
    if (i >= t.size() || !IsName(t[i], hyphens)) return Fail(std::string("expected ") + what);
    *out = t[i].text;
    return true;
  }

  // An action code: one printable ASCII character, bare or in quotes.
  bool CodeArg(const std::vector<Token>& t, std::size_t i, char* out) {
    if (i >= t.size() || t[i].text.size() != 1 || t[i].text[0] < 0x20 || t[i].text[0] > 0x7E) {
      return Fail("expected an action code (one character)");
    }
    *out = t[i].text[0];
    return true;
  }

  static bool IsWord(const Token& t, const char* word) { return !t.quoted && t.text == word; }

  // "when FIELD VALUES" from t[*i] on ("when" itself there); *i moves past
  // it. Without `values_required` VALUES may be left out (then "1"); it is
  // given as one word of printable characters, quoted for a blank.
  bool WhenArgs(const std::vector<Token>& t, std::size_t* i, bool values_required, When* when) {
    if (!NameArg(t, *i + 1, "a field name after \"when\"", false, &when->field)) return false;
    std::size_t next = *i + 2;
    when->values = "1";
    // An unquoted "key" or "when" starts the button's next option and is not taken as VALUES: in
    // `when F key F2` the values stay "1" and *i ends on "key". To test for the characters of such
    // a word, it must be quoted.
    const bool given = next < t.size() && !IsWord(t[next], "key") && !IsWord(t[next], "when");
    if (given) {
      when->values = t[next].text;
      ++next;
    } else if (values_required) {
      return Fail("expected \"when FIELD VALUES\"");
    }
    if (when->values.empty()) return Fail("\"when " + when->field + "\" needs at least one value");
    for (const char c : when->values) {
      if (c < 0x20 || c > 0x7E) return Fail("the values of \"when\" are printable characters");
    }
    // The field may be declared further down, so only its name and line are kept here.
    whens_.push_back({line_, when->field});
    *i = next;
    return true;
  }

  // The optional quoted label that ends a declaration.
  bool TrailingLabel(const std::vector<Token>& t, std::size_t i, std::string* label) {
    // Having no label is allowed and leaves *label as it was. i must not exceed t.size(), because
    // the error text reads t[i].
    if (i == t.size()) return true;
    if (i + 1 == t.size() && t[i].quoted) {
      *label = t[i].text;
      return true;
    }
    return Fail("unexpected \"" + t[i].text + "\"");
  }

  // Needs at least one token in t. "end" is handled before the switch because it closes either
  // kind of block; other words go to the open scope's handler, so a layout or procedure cannot be
  // opened inside another.
  bool Statement(const std::vector<Token>& t) {
    const Token& word = t[0];
    if (word.quoted) return Fail("a line must start with a keyword");
    const std::string& k = word.text;
    if (k == "end") {
      if (scope_ == Scope::kTop) return Fail("\"end\" without layout or procedure");
      if (t.size() != 1) return Fail("\"end\" takes nothing after it");
      // Each button took the group open at its line. With group A, two buttons and then "end",
      // both lose A; with a button, group B and another button, the flag is set and the second
      // button keeps B.
      if (scope_ == Scope::kProcedure && !buttons_grouped_) {
        // Buttons that all follow the last group line are the screen's own
        // row, not that group's.
        for (Button& b : def_->procedures.back().buttons) b.group.clear();
      }
      scope_ = Scope::kTop;
      return true;
    }
    switch (scope_) {
      case Scope::kTop:
        return TopStatement(t);
      case Scope::kLayout:
        if (k == "field" || k == "record") {
          return FieldStatement(t, &def_->layouts.back(), def_->layouts.back().length);
        }
        return Fail("\"" + k + "\" is not allowed in a layout");
      case Scope::kProcedure:
        return ProcedureStatement(t);
    }
    return false;
  }

  bool Once(const std::string& k) {
    if (!seen_.insert(k).second) return Fail("\"" + k + "\" given twice");
    return true;
  }

  bool TopStatement(const std::vector<Token>& t) {
    const std::string& k = t[0].text;
    long long n = 0;
    if (k == "program") {
      if (!Once(k) || !NameArg(t, 1, "a program name", false, &def_->program)) return false;
      return Exact(t, 2);
    }
    if (k == "version") {
      if (!Once(k) || !NumberArg(t, 1, "the data-block version", 0xFFFFFFFFLL, &n)) return false;
      def_->version = static_cast<std::uint32_t>(n);
      return Exact(t, 2);
    }
    if (k == "size") {
      if (!Once(k) || !NumberArg(t, 1, "the data-block size", 1 << 24, &n)) return false;
      // Zero is kept free to mean that no size was given yet, which the field and table statements
      // and Validate test for.
      if (n == 0) return Fail("the data-block size must be above 0");
      def_->size = static_cast<int>(n);
      return Exact(t, 2);
    }
    if (k == "action") {
      if (!Once(k) || !NumberArg(t, 1, "the action-code offset", 1 << 24, &n)) return false;
      def_->action_offset = static_cast<int>(n);
      return Exact(t, 2);
    }
    if (k == "message") {
      if (!Once(k) || !NameArg(t, 1, "the message field's name", false, &def_->message_field)) {
        return false;
      }
      if (t.size() == 2) return true;
      if (t.size() == 4 && t[2].text == "kind" && !t[2].quoted) {
        return NameArg(t, 3, "the message kind field's name", false, &def_->kind_field);
      }
      return Fail("expected \"message FIELD\" or \"message FIELD kind FIELD\"");
    }
    if (k == "code") {
      WideCode w;
      if (!CodeArg(t, 1, &w.code)) return false;
      if (t.size() < 3 || t[2].text.empty()) return Fail("expected \"code X CHARACTERS\"");
      w.chars = t[2].text;
      if (def_->FindWideCode(w.code) != nullptr) return Fail("code " + t[1].text + " given twice");
      // The codes share one width because the action field's width is taken from them: after a
      // first code of six characters, one of five is refused.
      if (!def_->wide_codes.empty() && w.chars.size() != def_->wide_codes.front().chars.size()) {
        return Fail("every code must have as many characters as the first");
      }
      def_->wide_codes.push_back(std::move(w));
      return Exact(t, 3);
    }
    if (k == "host") {
      if (!Once(k) || !NameArg(t, 1, "the host field's name", false, &def_->host_field)) {
        return false;
      }
      return Exact(t, 2);
    }
    if (k == "start") {
      if (!Once(k) || !NameArg(t, 1, "a procedure name", true, &def_->start)) return false;
      return Exact(t, 2);
    }
    if (k == "layout") {
      Layout layout;
      if (!NameArg(t, 1, "a layout name", false, &layout.name)) return false;
      if (!NumberArg(t, 2, "the layout length", 1 << 24, &n) || n == 0) {
        return Fail("expected the layout length as a number above 0");
      }
      layout.length = static_cast<int>(n);
      // The name is copied because the move may empty the original. The layout is listed before
      // its fields are read, and FieldStatement then fills it in place.
      const std::string name = layout.name;
      if (!def_->AddLayout(std::move(layout))) return Fail("layout " + name + " declared twice");
      scope_ = Scope::kLayout;
      open_line_ = line_;
      return Exact(t, 3);
    }
    if (k == "field" || k == "record") {
      // A field's end is checked against the size as the field is read, so the size must be known
      // by now; Once keeps it from changing afterwards.
      if (def_->size == 0) return Fail("\"size\" must come before the fields");
      return FieldStatement(t, nullptr, def_->size);
    }
    if (k == "table") return TableStatement(t);
    if (k == "procedure") {
      Procedure p;
      p.line = line_;
      if (!NameArg(t, 1, "a procedure name", true, &p.name)) return false;
      if (!TrailingLabel(t, 2, &p.title)) return false;
      const std::string name = p.name;
      if (!def_->AddProcedure(std::move(p))) return Fail("procedure " + name + " declared twice");
      scope_ = Scope::kProcedure;
      open_line_ = line_;
      // The group and the button flag left by the preceding procedure must not carry over into
      // this one.
      group_.clear();
      buttons_grouped_ = false;
      return true;
    }
    return Fail("unknown keyword \"" + k + "\"");
  }

  // Callers have already read the words before n, so a different size can only mean a surplus word
  // at t[n].
  bool Exact(const std::vector<Token>& t, std::size_t n) {
    if (t.size() != n) return Fail("unexpected \"" + t[n].text + "\"");
    return true;
  }

  // A field of the layout `in`, or of the data block when `in` is null.
  bool FieldStatement(const std::vector<Token>& t, Layout* in, int limit) {
    FieldDecl f;
    f.line = line_;
    long long n = 0;
    if (!NameArg(t, 1, "a field name", false, &f.name)) return false;
    if (!NumberArg(t, 2, "the offset", 1 << 24, &n)) return false;
    f.offset = static_cast<int>(n);
    std::size_t i = 0;
    if (t[0].text == "record") {
      std::string layout;
      if (!NameArg(t, 3, "a layout name", false, &layout)) return false;
      const Layout* l = def_->FindLayout(layout);
      if (l == nullptr) return Fail("no layout " + layout + " (declare it before its use)");
      // The open layout is already in the index, so its own name would be found. This test, with
      // the rule that a layout comes before its use, means that a layout holds only earlier,
      // finished ones, and a walk down nested records comes to an end.
      if (scope_ == Scope::kLayout && l == &def_->layouts.back()) {
        return Fail("a layout cannot hold itself");
      }
      f.kind = FieldKind::kRecord;
      // The position is stored instead of the pointer, since adding a layout may move the vector's
      // elements.
      f.layout = static_cast<int>(l - def_->layouts.data());
      f.length = l->length;
      i = 4;
    } else {
      if (!NumberArg(t, 3, "the length", 1 << 24, &n) || n == 0) {
        return Fail("expected the length as a number above 0");
      }
      f.length = static_cast<int>(n);
      if (t.size() <= 4 || t[4].quoted) return Fail("expected the kind: text, digits, date or flag");
      const std::string& kind = t[4].text;
      if (kind == "text") {
        f.kind = FieldKind::kText;
      } else if (kind == "digits") {
        f.kind = FieldKind::kDigits;
        if (f.length > 76) return Fail("a digits field holds at most 76 digits");
      } else if (kind == "date") {
        f.kind = FieldKind::kDate;
        if (f.length != 8) return Fail("a date field is 8 long");
      } else if (kind == "flag") {
        f.kind = FieldKind::kFlag;
        if (f.length != 1) return Fail("a flag field is 1 long");
      } else {
        return Fail("unknown kind \"" + kind + "\" (text, digits, date or flag)");
      }
      i = 5;
    }
    // Options may come in any order, and each is taken only for the kinds it fits. One with an
    // argument steps i onto it, and the loop's own ++i then passes it: in `decimals 2 signed`, "2"
    // is consumed with "decimals" and "signed" is the next option seen.
    for (; i < t.size(); ++i) {
      if (t[i].quoted) {
        if (i + 1 != t.size()) return Fail("the label must come last");
        f.label = t[i].text;
        break;
      }
      const std::string& opt = t[i].text;
      if (opt == "decimals" && f.kind == FieldKind::kDigits) {
        if (!NumberArg(t, ++i, "the number of decimals", f.length, &n)) return false;
        f.decimals = static_cast<int>(n);
      } else if (opt == "signed" && f.kind == FieldKind::kDigits) {
        f.is_signed = true;
      } else if (opt == "password" && (f.kind == FieldKind::kText || f.kind == FieldKind::kDigits)) {
        f.password = true;
      } else if (opt == "choices" && f.kind == FieldKind::kDigits) {
        if (!NameArg(t, ++i, "a table name", false, &f.choices)) return false;
      } else {
        return Fail("unknown or misplaced option \"" + opt + "\"");
      }
    }
    // A field may end exactly at the limit: in a block of 100, length 10 fits at offset 90 and
    // fails at 91.
    if (static_cast<long long>(f.offset) + f.length > limit) {
      return Fail(f.name + " (offset " + std::to_string(f.offset) + ", length " +
                  std::to_string(f.length) + ") runs past the end (" + std::to_string(limit) + ")");
    }
    const std::string name = f.name;
    bool added = false;
    if (in != nullptr) {
      // Worked out before f is moved away. The inner layout is complete by now, so the answer
      // cannot change later.
      const bool holds_password = f.kind == FieldKind::kRecord && LayoutHasPassword(*def_, f.layout);
      added = in->AddField(std::move(f), holds_password);
    } else {
      // Top-level fields and tables share one scope, yet each list knows only its own names, so
      // the tables are asked before the field is added; TableStatement makes the opposite check.
      added = def_->FindTable(name) == nullptr && def_->AddField(std::move(f));
    }
    return added || Fail(name + " declared twice");
  }

  bool TableStatement(const std::vector<Token>& t) {
    if (def_->size == 0) return Fail("\"size\" must come before the tables");
    TableDecl tab;
    tab.line = line_;
    long long n = 0;
    std::string layout;
    if (!NameArg(t, 1, "a table name", false, &tab.name)) return false;
    if (!NumberArg(t, 2, "the offset", 1 << 24, &n)) return false;
    tab.offset = static_cast<int>(n);
    if (!NameArg(t, 3, "the row layout's name", false, &layout)) return false;
    const Layout* l = def_->FindLayout(layout);
    if (l == nullptr) return Fail("no layout " + layout + " (declare it before its use)");
    tab.layout = static_cast<int>(l - def_->layouts.data());
    tab.row_length = l->length;
    // Number is called directly, not through NumberArg, so that each way of getting "rows N" wrong
    // gives the same message. A table has from 1 to 1,048,576 rows.
    if (t.size() < 6 || t[4].text != "rows" || t[4].quoted || !Number(t[5], &n) || n == 0 ||
        n > (1 << 20)) {
      return Fail("expected \"rows N\" with N above 0");
    }
    tab.rows = static_cast<int>(n);
    std::size_t i = 6;
    if (i < t.size() && !t[i].quoted && t[i].text == "count") {
      if (!NameArg(t, i + 1, "the count field's name", false, &tab.count_field)) return false;
      i += 2;
    }
    if (!TrailingLabel(t, i, &tab.label)) return false;
    // The product needs 64 bits: 1,048,576 rows of length 16,777,216 make 2^44, far more than a
    // 32-bit int holds.
    if (static_cast<long long>(tab.offset) + static_cast<long long>(tab.rows) * tab.row_length >
        def_->size) {
      return Fail("table " + tab.name + " runs past the end of the data block");
    }
    const std::string name = tab.name;
    if (def_->FindField(name) != nullptr || !def_->AddTable(std::move(tab))) {
      return Fail(name + " declared twice");
    }
    return true;
  }

  bool ProcedureStatement(const std::vector<Token>& t) {
    Procedure& p = def_->procedures.back();
    const std::string& k = t[0].text;
    if (k == "immediate") {
      // immediate [CODE] [when FIELD VALUES]
      char code = 0;
      std::size_t i = 1;
      if (i < t.size() && !IsWord(t[i], "when")) {
        if (!CodeArg(t, i, &code)) return false;
        ++i;
      }
      // With nothing after the code, the procedure returns at once in every state. A "when" adds
      // one conditional entry instead; a procedure may have several, kept in file order.
      if (i == t.size()) {
        p.immediate = true;
        p.immediate_code = code;
        return true;
      }
      if (!IsWord(t[i], "when")) return Exact(t, i);
      ImmediateWhen at_once;
      at_once.code = code;
      if (!WhenArgs(t, &i, /*values_required=*/true, &at_once.when) || !Exact(t, i)) return false;
      p.immediate_when.push_back(std::move(at_once));
      return true;
    }
    if (k == "image") return ProcedureImage(t, &p);
    if (k == "group") {
      // Cleared first, so that a bare "group" line ends the current group: TrailingLabel leaves
      // group_ alone when there is no label.
      group_.clear();
      // A group line after a button: the procedure places its buttons in
      // groups.
      if (!p.buttons.empty()) buttons_grouped_ = true;
      return TrailingLabel(t, 1, &group_);
    }
    if (k == "show" || k == "edit") {
      ShowItem item;
      item.kind = ShowItem::Kind::kField;
      item.editable = k == "edit";
      item.group = group_;
      if (t.size() < 2 || t[1].quoted) return Fail("expected a field name");
      item.name = t[1].text;
      std::size_t next = 2;
      if (next < t.size() && !t[next].quoted && t[next].text == "afresh") {
        if (!item.editable) return Fail("\"afresh\" is for an edit field");
        item.afresh = true;
        ++next;
      }
      if (next < t.size() && !t[next].quoted && t[next].text == "browse") {
        if (!item.editable) return Fail("\"browse\" is for an edit field");
        // A field path, as the field's own: resolved with the others below.
        if (next + 1 >= t.size() || t[next + 1].quoted) {
          return Fail("expected the browse mask's field");
        }
        item.browse = t[next + 1].text;
        next += 2;
      }
      if (!TrailingLabel(t, next, &item.label)) return false;
      // Positions are noted, not pointers, because both vectors may grow and move their elements.
      // items.size() is the place the item is about to take, so this must come before the
      // push_back.
      uses_.push_back({line_, &p - def_->procedures.data(), p.items.size()});
      p.items.push_back(std::move(item));
      return true;
    }
    if (k == "grid") return ProcedureGrid(t, &p);
    if (k == "table") return ProcedureTable(t, &p);
    if (k == "button") {
      Button b;
      if (!CodeArg(t, 1, &b.code)) return false;
      if (t.size() < 3 || !t[2].quoted) return Fail("expected the button's label in quotes");
      b.label = t[2].text;
      b.group = group_;
      // "key" and "when" may come in either order, once each; an empty key or field means it was
      // not given yet. WhenArgs moves i itself, hence the continue.
      for (std::size_t i = 3; i < t.size();) {
        if (IsWord(t[i], "when") && i + 1 < t.size()) {
          if (!b.when.field.empty()) return Fail("\"when\" given twice");
          if (!WhenArgs(t, &i, /*values_required=*/false, &b.when)) return false;
          continue;
        }
        if (!IsWord(t[i], "key") || i + 1 >= t.size()) {
          return Fail("expected \"key KEY\" or \"when FIELD\"");
        }
        if (!b.key.empty()) return Fail("\"key\" given twice");
        if (!NameArg(t, i + 1, "a key name", true, &b.key)) return false;
        i += 2;
      }
      p.buttons.push_back(std::move(b));
      return true;
    }
    if (k == "key") {
      KeyBinding kb;
      if (!NameArg(t, 1, "a key name", true, &kb.key) || !CodeArg(t, 2, &kb.code) || !Exact(t, 3)) {
        return false;
      }
      p.keys.push_back(std::move(kb));
      return true;
    }
    return Fail("\"" + k + "\" is not allowed in a procedure");
  }

  // image PATH [box WIDTH HEIGHT] [when FIELD VALUES] ["label"]: the picture
  // file a text field names.
  bool ProcedureImage(const std::vector<Token>& t, Procedure* p) {
    ShowItem item;
    item.kind = ShowItem::Kind::kImage;
    item.group = group_;
    item.box_width = kImageWidth;
    item.box_height = kImageHeight;
    if (t.size() < 2 || t[1].quoted) return Fail("expected the field that names the picture");
    item.name = t[1].text;
    std::size_t i = 2;
    if (i < t.size() && IsWord(t[i], "box")) {
      long long w = 0, h = 0;
      // NumberArg enforces the upper bound and the next test the lower one, so 16 and 2000
      // themselves both pass.
      if (!NumberArg(t, i + 1, "the box's width", kImageMost, &w) ||
          !NumberArg(t, i + 2, "the box's height", kImageMost, &h)) {
        return false;
      }
      if (w < kImageLeast || h < kImageLeast) {
        return Fail("an image box is at least " + std::to_string(kImageLeast) + " pixels each way");
      }
      item.box_width = static_cast<int>(w);
      item.box_height = static_cast<int>(h);
      i += 3;
    }
    if (i < t.size() && IsWord(t[i], "when") &&
        !WhenArgs(t, &i, /*values_required=*/true, &item.when)) {
      return false;
    }
    if (!TrailingLabel(t, i, &item.label)) return false;
    uses_.push_back({line_, p - def_->procedures.data(), p->items.size()});
    p->items.push_back(std::move(item));
    return true;
  }

  // grid show|edit RECORD... ["label"]: records of one layout as one grid.
  bool ProcedureGrid(const std::vector<Token>& t, Procedure* p) {
    if (t.size() < 2 || t[1].quoted || (t[1].text != "show" && t[1].text != "edit")) {
      return Fail("expected \"grid show\" or \"grid edit\"");
    }
    std::string label;
    std::size_t end = t.size();
    // The label is taken off the end first, so a quoted word met in the loop below is known to be
    // out of place.
    if (t.back().quoted) {
      label = t.back().text;
      --end;
    }
    if (end < 3) return Fail("a grid needs at least one record");
    // Numbers start at 1 and run on through the whole text, so two grids in a row within one
    // procedure stay apart, and 0 is left for items outside a grid.
    ++grids_;
    for (std::size_t i = 2; i < end; ++i) {
      if (t[i].quoted) return Fail("the label must come last");
      ShowItem item;
      item.kind = ShowItem::Kind::kField;
      item.editable = t[1].text == "edit";
      item.group = group_;
      item.name = t[i].text;
      item.grid = grids_;
      if (i == 2) item.grid_label = label;
      uses_.push_back({line_, p - def_->procedures.data(), p->items.size()});
      p->items.push_back(std::move(item));
    }
    return true;
  }

  // The declaration of a record or field path (NAME, REC.FIELD...), nullptr
  // when the path names anything else.
  const FieldDecl* PathDecl(const std::string& path) {
    // Takes one name per round: for REC.SUB the first round finds "REC" among the top-level fields
    // and moves scope to its layout, and the second finds "SUB" and stops, as no dot is left. An
    // empty part, as after a closing dot, matches no declared name and gives nullptr. So does a
    // table's name, since only fields are searched.
    const std::vector<FieldDecl>* scope = &def_->fields;
    const FieldDecl* found = nullptr;
    std::size_t at = 0;
    while (at <= path.size()) {
      const std::size_t dot = std::min(path.find('.', at), path.size());
      const std::string part = path.substr(at, dot - at);
      found = nullptr;
      for (const FieldDecl& f : *scope) {
        if (f.name == part) found = &f;
      }
      if (found == nullptr) return nullptr;
      at = dot + 1;
      if (dot == path.size()) break;
      // More of the path follows, so this part must be a record; other kinds have no layout to
      // index.
      if (found->kind != FieldKind::kRecord) return nullptr;
      scope = &def_->layouts[found->layout].fields;
    }
    return found;
  }

  bool ProcedureTable(const std::vector<Token>& t, Procedure* p) {
    ShowItem item;
    item.kind = ShowItem::Kind::kTable;
    item.group = group_;
    if (!NameArg(t, 1, "a table name", false, &item.name)) return false;
    std::size_t i = 2;
    while (i < t.size()) {
      if (t[i].quoted) {
        if (i + 1 != t.size()) return Fail("the label must come last");
        item.label = t[i].text;
        break;
      }
      const std::string& opt = t[i].text;
      if (opt == "columns" || opt == "edit") {
        std::vector<std::string>* list = opt == "columns" ? &item.columns : &item.edit_columns;
        ++i;
        // A list ends at a quoted word, at the name of an option or at the end of the line: in
        // `columns A B edit B` the first list gets A and B, the second B.
        while (i < t.size() && IsName(t[i], false) && t[i].text != "columns" &&
               t[i].text != "edit" && t[i].text != "select") {
          list->push_back(t[i++].text);
        }
        if (list->empty()) return Fail("\"" + opt + "\" needs at least one column");
        item.editable = item.editable || opt == "edit";
      } else if (opt == "select") {
        // The option is six words long, so i + 5 must lie within the line before the fixed words
        // are tested. The word after "into" is taken as it stands, because it may be a path;
        // CheckItem resolves it.
        if (i + 5 >= t.size() || t[i + 2].quoted || t[i + 2].text != "into" || t[i + 4].quoted ||
            t[i + 4].text != "code") {
          return Fail("expected \"select COLUMN into FIELD code CODE\"");
        }
        if (!NameArg(t, i + 1, "a column name", false, &item.select_column)) return false;
        item.select_into = t[i + 3].text;
        if (!CodeArg(t, i + 5, &item.select_code)) return false;
        i += 6;
      } else {
        return Fail("unknown table option \"" + opt + "\"");
      }
    }
    uses_.push_back({line_, p - def_->procedures.data(), p->items.size()});
    p->items.push_back(std::move(item));
    return true;
  }

  // Checks that need the whole file: names used before their declaration.
  bool Validate() {
    // Zero keeps a line number out of messages about the definition as a whole; the loops below
    // set the line again from what they check.
    line_ = 0;
    if (def_->program.empty()) return Fail("\"program\" is missing");
    // Version 0 is a legal value, so seen_ is asked whether the line was there. A size of 0 is
    // refused when read and can therefore stand for a missing one.
    if (seen_.count("version") == 0) return Fail("\"version\" is missing");
    if (def_->size == 0) return Fail("\"size\" is missing");
    // The whole code must fit: with wide codes of 6 characters and a size of 100, offset 94 passes
    // and 95 fails. The check waits until here because the size, offset and code lines may come in
    // any order.
    if (def_->action_offset + def_->action_width() > def_->size) {
      return Fail("the action-code offset lies past the end");
    }
    if (!def_->host_field.empty()) {
      const FieldDecl* f = def_->FindField(def_->host_field);
      if (f == nullptr || f->kind != FieldKind::kDigits || f->length != 8) {
        return Fail("the host field " + def_->host_field + " is not a digits field of 8");
      }
    }
    if (!def_->message_field.empty()) {
      const FieldDecl* f = def_->FindField(def_->message_field);
      if (f == nullptr || f->kind != FieldKind::kText) {
        return Fail("the message field " + def_->message_field + " is not a text field");
      }
    }
    if (!def_->kind_field.empty() && def_->FindField(def_->kind_field) == nullptr) {
      return Fail("no field " + def_->kind_field + " for the message kind");
    }
    if (!def_->start.empty() && def_->FindProcedure(def_->start) == nullptr) {
      return Fail("no procedure " + def_->start + " for \"start\"");
    }
    for (const TableDecl& tab : def_->tables) {
      line_ = tab.line;
      if (!tab.count_field.empty()) {
        const FieldDecl* f = def_->FindField(tab.count_field);
        if (f == nullptr || f->kind != FieldKind::kDigits) {
          return Fail("the count field " + tab.count_field + " is not a digits field");
        }
      }
    }
    if (!CheckChoices(def_->fields)) return false;
    for (const Layout& l : def_->layouts) {
      if (!CheckChoices(l.fields)) return false;
    }
    // uses_ is in file order, so the earlier rows of a grid have passed both checks before a later
    // row is compared with them.
    for (const Use& use : uses_) {
      line_ = use.line;
      const std::vector<ShowItem>& items = def_->procedures[use.procedure].items;
      if (!CheckItem(items[use.item])) return false;
      if (items[use.item].grid != 0 && !CheckGridRow(items, use.item)) return false;
    }
    for (const auto& [line, field] : whens_) {
      line_ = line;
      std::string why;
      FieldRef ref;
      if (!ResolveField(*def_, field, &ref, &why)) return Fail(why);
      // A record of length 1 would pass the length test, so raw is tested too.
      if (ref.length != 1 || ref.raw) return Fail("\"when " + field + "\" needs a 1-character field");
    }
    return true;
  }

  // A grid's rows are records of one layout with at least one labelled field.
  bool CheckGridRow(const std::vector<ShowItem>& items, std::size_t i) {
    const FieldDecl* row = PathDecl(items[i].name);
    if (row == nullptr || row->kind != FieldKind::kRecord) {
      return Fail("a grid row must be a record: " + items[i].name);
    }
    // Each row is compared with the one before it, which ties the whole grid to its first row's
    // layout; the first row is compared with itself. head needs no null test, because the row
    // before has already passed this check.
    const std::size_t first = i > 0 && items[i - 1].grid == items[i].grid ? i - 1 : i;
    const FieldDecl* head = PathDecl(items[first].name);
    if (head->layout != row->layout) {
      return Fail("the rows of a grid share one layout: " + items[i].name);
    }
    for (const FieldDecl& f : def_->layouts[row->layout].fields) {
      if (!f.label.empty()) return true;
    }
    return Fail("the layout of " + items[i].name + " has no labelled field for a column");
  }

  bool CheckChoices(const std::vector<FieldDecl>& fields) {
    for (const FieldDecl& f : fields) {
      line_ = f.line;
      if (!f.choices.empty() && def_->FindTable(f.choices) == nullptr) {
        return Fail("no table " + f.choices + " for the choices of " + f.name);
      }
    }
    return true;
  }

  bool RowHasColumn(const TableDecl& tab, const std::string& column) {
    if (def_->layouts[tab.layout].FindField(column) != nullptr) return true;
    return Fail("table " + tab.name + " has no column " + column);
  }

  bool CheckItem(const ShowItem& item) {
    std::string why;
    FieldRef ref;
    if (item.kind == ShowItem::Kind::kImage) {
      if (!ResolveField(*def_, item.name, &ref, &why)) return Fail(why);
      // A password field can be of the text kind as well, so it needs its own test.
      if (ref.raw || ref.kind != FieldKind::kText || ref.password) {
        return Fail("the picture's path " + item.name + " is not a text field");
      }
      return true;
    }
    if (item.kind == ShowItem::Kind::kField) {
      // Tested first, because ResolveField would accept a table's name too, as raw characters.
      if (def_->FindTable(item.name) != nullptr) {
        return Fail("show a table with \"table " + item.name + "\"");
      }
      if (!ResolveField(*def_, item.name, &ref, &why)) return Fail(why);
      if (item.afresh && ref.raw) return Fail("\"afresh\" is for a field, not a record: " + item.name);
      if (!item.browse.empty()) {
        // The pick writes a path as text into the field and reads the mask
        // as text: both must be text fields, not records or numbers.
        if (ref.raw || ref.kind != FieldKind::kText) {
          return Fail("the file pick " + item.name + " is not a text field");
        }
        FieldRef mask;
        if (!ResolveField(*def_, item.browse, &mask, &why)) return Fail(why);
        if (mask.raw || mask.kind != FieldKind::kText) {
          return Fail("the browse mask " + item.browse + " is not a text field");
        }
      }
      return true;
    }
    const TableDecl* tab = def_->FindTable(item.name);
    if (tab == nullptr) return Fail("no table " + item.name);
    for (const std::string& c : item.columns) {
      if (!RowHasColumn(*tab, c)) return false;
    }
    for (const std::string& c : item.edit_columns) {
      if (!RowHasColumn(*tab, c)) return false;
    }
    if (!item.select_column.empty()) {
      if (!RowHasColumn(*tab, item.select_column)) return false;
      if (!ResolveField(*def_, item.select_into, &ref, &why)) return Fail(why);
      FieldRef col;
      // Row 1 stands for the others, as they share one layout, and it exists because a table has
      // at least one row. The return value is not needed: the column was found just above.
      ResolveField(*def_, item.name + "[1]." + item.select_column, &col, &why);
      // The chosen value is copied between the two, so their lengths must match: a column of 6
      // cannot go into a field of 8.
      if (col.length != ref.length) {
        return Fail("the selected column " + item.select_column + " and " + item.select_into +
                    " differ in length");
      }
    }
    return true;
  }

  struct Use {
    int line;
    std::ptrdiff_t procedure;
    std::size_t item;
  };

  const std::string& source_;
  Definition* def_;
  std::string* why_;
  Scope scope_ = Scope::kTop;
  int line_ = 0;
  int open_line_ = 0;
  std::string group_;
  bool buttons_grouped_ = false;
  std::set<std::string> seen_;
  std::vector<Use> uses_;
  int grids_ = 0;
  std::vector<std::pair<int, std::string>> whens_;  // line, field
};

}  // namespace

// *out is written only after the whole text has been parsed and checked; on failure it keeps what
// it held, and *why gives the reason.
bool ParseDefinition(std::string_view text, const std::string& source, Definition* out,
                     std::string* why) {
  std::vector<TokenLine> lines;
  std::string tok_why;
  if (!TokenizeLines(text, &lines, &tok_why)) {
    *why = source + " " + tok_why;
    return false;
  }
  Definition def;
  def.source = source;
  Parser parser(source, &def, why);
  if (!parser.Run(lines)) return false;
  *out = std::move(def);
  return true;
}

LoadResult LoadDefinition(std::string_view name, std::shared_ptr<const Definition>* out,
                          std::string* why) {
  std::string host = qv::sys::MapPath(name);
  // The size test comes first because the subtraction in compare would wrap for a path shorter
  // than the extension. A path that already ends in the extension, in the same letter case, is
  // left as it is; any other gets it appended.
  if (host.size() < kDefinitionExtension.size() ||
      host.compare(host.size() - kDefinitionExtension.size(), kDefinitionExtension.size(),
                   kDefinitionExtension) != 0) {
    host += kDefinitionExtension;
  }
  std::string text;
  if (const int err = qv::sys::ReadHostFile(host, &text)) {
    // A file that opens and then cannot be read (a folder) is unreadable;
    // one that does not open is missing.
    if (err == EISDIR || err == EIO) {
      *why = "cannot read screen definition " + host;
      return LoadResult::kUnreadable;
    }
    *why = "no screen definition " + host;
    return LoadResult::kMissing;
  }
  auto def = std::make_shared<Definition>();
  // A file that is read but does not parse counts as unreadable, not missing, and *out is left
  // alone.
  if (!ParseDefinition(text, host, def.get(), why)) return LoadResult::kUnreadable;
  *out = std::move(def);
  return LoadResult::kOk;
}

}  // namespace qv::forms
