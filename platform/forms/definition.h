// A screen definition: what one program's screens show of its data block and
// what the user can do there. It is read from the program's definition file
// (docs/forms.md gives the format) and shared by every front end: the scripted
// one reads and writes the named fields, an interactive one lays out labels,
// groups, tables, buttons and keys from the same declarations.
//
// Offsets of top-level fields, records and tables count from the start of the
// data block; those of a layout's fields from the start of the layout. Field
// names are unique within their scope (the data block, or one layout).
//
// Every name is found through an ordered index, so that a definition of any
// size loads and resolves in time that grows with its size, not its square
// (bench/definition_bench.cc loads one of 100,000 fields). The lists are in
// declaration order for the front ends to walk; declarations go in through the
// Add routines, which keep the indexes with them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv::forms {

struct Definition;

enum class FieldKind {
  kText,    // characters, shown and typed as text
  kDigits,  // unsigned decimal digits with implied decimals (sign in the last
            // digit when signed)
  kDate,    // 8 digits, DDMMYYYY on screens
  kFlag,    // one character
  kRecord,  // a layout placed at an offset
};

struct FieldDecl {
  std::string name;
  int offset = 0;
  int length = 0;
  FieldKind kind = FieldKind::kText;
  int decimals = 0;          // digits only
  bool is_signed = false;    // digits only
  bool password = false;     // never shown, logged or written to a transcript
  std::string choices;       // a table whose rows the user picks from; the field
                             // holds the 1-based number of the chosen row
  std::string label;
  int layout = -1;           // records: index into Definition::layouts
  int line = 0;              // where it was declared
};

// Position of each name in its list.
using NameIndex = std::map<std::string, int, std::less<>>;

struct Layout {
  std::string name;
  int length = 0;
  std::vector<FieldDecl> fields;
  bool has_password = false;  // a password field at any depth
  NameIndex field_index;

  const FieldDecl* FindField(std::string_view name) const;
  // Adds a field unless its name is taken (false then). `holds_password`
  // says whether a record field's layout holds a password.
  bool AddField(FieldDecl field, bool holds_password = false);
};

struct TableDecl {
  std::string name;
  int offset = 0;
  int layout = -1;           // the row layout
  int rows = 0;
  std::string count_field;   // top-level digits field holding the rows in use
  std::string label;
  int line = 0;
  int row_length = 0;        // the row layout's length
};

// "when FIELD VALUES": a test of a one-character top-level or record field,
// which passes while the field holds one of the characters VALUES.
struct When {
  std::string field;  // "" no test: it always passes
  std::string values;
  // Whether the field of `data` (a data block the definition describes)
  // holds one of the values.
  bool Holds(const Definition& def, const char* data) const;
};

// One entry of a procedure's screen, in display order.
struct ShowItem {
  enum class Kind { kField, kTable, kImage };
  Kind kind = Kind::kField;
  std::string name;          // a field path (REC.FIELD) or a table name
  bool editable = false;
  // An edit field asked for afresh: the run-time puts the field's empty
  // value (zeros for digits and dates, blanks otherwise) into the data block
  // before every call of the procedure, so the user types it again whatever
  // the program left there.
  bool afresh = false;
  // An edit text field that is a file pick (`edit PATH browse MASK`): MASK,
  // a text field, holds a folder and a file pattern ("C:\*.*"); an
  // interactive front end lists that folder beside the field and puts the
  // full system path of the file the user picks into it. A script sets the
  // field as any other.
  std::string browse;
  std::string label;         // empty: the declaration's label
  std::string group;         // the group it belongs to ("" none)
  // Images only (`image PATH [box W H] [when FIELD VALUES]`): PATH, a text
  // field, names a picture file (.BMP, .JPG or .PNG) in the system's form;
  // an interactive front end shows it scaled into a box of this many pixels,
  // while `when` holds, and an empty box otherwise.
  int box_width = 0;
  int box_height = 0;
  When when;
  // Records shown as one grid (a "grid" line): the items of one grid follow
  // each other and share a number above 0, one row each, a column per
  // labelled field of their common layout. The first carries the grid's
  // label.
  int grid = 0;
  std::string grid_label;
  // Tables only.
  std::vector<std::string> columns;       // shown columns, empty: all
  std::vector<std::string> edit_columns;  // columns the user may change
  std::string select_column;              // a chosen row copies this column...
  std::string select_into;                // ...into this field
  char select_code = 0;                   // ...and returns this action code
};

struct Button {
  char code = 0;
  std::string label;
  std::string key;           // "" none
  When when;                 // the screen shows the button enabled only while
                             // the test holds (the values default to "1");
                             // no field: always
  std::string group;         // the group it is shown in ("" the button row);
                             // set only where the procedure puts a group
                             // line after a button, so that buttons written
                             // after the last group stay in the button row
};

struct KeyBinding {
  std::string key;
  char code = 0;
};

// `immediate [CODE] when FIELD VALUES`: the procedure returns at once while
// the field holds one of the values, and waits for the user otherwise (a
// screen the program calls in a state it does not act on).
struct ImmediateWhen {
  When when;
  char code = 0;             // the action code it then returns (0: unchanged)
};

struct Procedure {
  std::string name;
  std::string title;
  bool immediate = false;    // returns at once, without waiting for the user
  char immediate_code = 0;   // the action code it then returns (0: unchanged)
  std::vector<ImmediateWhen> immediate_when;  // returns at once in these states
  std::vector<ShowItem> items;
  std::vector<Button> buttons;
  std::vector<KeyBinding> keys;
  int line = 0;

  // True when a button, a key or a table selection returns this code.
  bool Offers(char code) const;
  // True when the procedure offers any action code at all; one that offers
  // none is closed by an OK that leaves the action code as it was.
  bool OffersAny() const;
  // Whether a call over `data` returns at once, and with which action code
  // (0: unchanged): always for an immediate procedure, else in the states
  // its `immediate ... when` lines name, the first that holds.
  bool ReturnsAtOnce(const Definition& def, const char* data, char* code) const;
};

// A program whose action field is wider than one character (the chart
// window's six-digit event codes): the screens still offer one-character
// codes, and each is written into the action field as these characters.
struct WideCode {
  char code = 0;
  std::string chars;         // as many characters as the action field holds
};

struct Definition {
  std::string program;
  std::uint32_t version = 0;
  int size = 0;
  int action_offset = 0;
  std::vector<WideCode> wide_codes;  // `code X CHARS`; empty: one-character codes
  // `host FIELD`: an 8-digit top-level field into which the front end writes,
  // at every return, the handle of the host area that the program's
  // libraries draw in (a number from 1 to 99,999,999 that the front end
  // registers; "00000000" when it has none). "" when the program has none.
  std::string host_field;
  std::string message_field;  // "" when the program has no message field
  std::string kind_field;     // the message kind, "" none
  std::string start;          // procedure of the first call, "" none
  std::vector<Layout> layouts;
  std::vector<FieldDecl> fields;
  std::vector<TableDecl> tables;
  std::vector<Procedure> procedures;
  std::string source;         // the file it was read from
  NameIndex field_index, table_index, layout_index, procedure_index;

  const Procedure* FindProcedure(std::string_view name) const;
  const FieldDecl* FindField(std::string_view name) const;
  const TableDecl* FindTable(std::string_view name) const;
  const Layout* FindLayout(std::string_view name) const;

  // Each adds a declaration unless its name is taken in its list (false
  // then, and nothing is added). Top-level fields and tables share one
  // scope: the parser checks both before it adds either.
  bool AddField(FieldDecl field);
  bool AddTable(TableDecl table);
  bool AddLayout(Layout layout);
  bool AddProcedure(Procedure procedure);
  // The width of the action field: the length of the wide codes, else 1.
  int action_width() const;
  // The wide code of `code`, nullptr when it has none.
  const WideCode* FindWideCode(char code) const;
};

// A field named by a path, resolved to its place in the data block:
//   NAME              a top-level field, record or table (a whole record or
//                     table reads and writes as raw characters)
//   REC.FIELD         a field of a record, to any depth
//   TABLE[n]          row n (1-based) of a table, as raw characters
//   TABLE[n].FIELD    a field of that row
struct FieldRef {
  int offset = 0;
  int length = 0;
  FieldKind kind = FieldKind::kText;
  int decimals = 0;
  bool is_signed = false;
  bool password = false;     // also when a whole record or row holds one
  bool raw = false;          // a whole record, row or table
};

// Resolves a path. On failure `why` says which part is unknown.
bool ResolveField(const Definition& def, std::string_view path, FieldRef* out,
                  std::string* why);

// True when the layout holds a password field, at any depth.
bool LayoutHasPassword(const Definition& def, int layout);

}  // namespace qv::forms
