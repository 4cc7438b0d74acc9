// Screen definitions: the format's rules, field paths and values, and the
// check of every installed definition against its program's layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/forms/definition_check.h"
#include "platform/forms/definition_parser.h"
#include "platform/forms/field_value.h"
#include "tests/forms/forms_home.h"
#include "tests/forms/programs/formtest_layout.h"

namespace qv::forms {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Checks how screen definition files are read, how field paths and values are turned into bytes,
// and whether a definition agrees with its program's data block. Tests of the installed test
// definition share the one copy loaded here, while tests of the grammar parse short texts of their
// own and look at the resulting model or at the error text. Paths resolve to an offset and length
// within the data block, and typed values are then checked and encoded for a field of that kind
// and length. The copy is const and built on first use, so tests can run in any order.
const Definition& FormTest() {
  // A function-local static runs the lambda once, so the file is read a single time however many
  // tests ask for it. EXPECT is used because the ASSERT macros need a function returning void, and
  // this lambda returns a value.
  static const Definition def = [] {
    std::shared_ptr<const Definition> d;
    std::string why;
    EXPECT_EQ(LoadDefinition(std::string(QV_TEST_PRG_DIR) + "/FORMTEST.qvf", &d, &why),
              LoadResult::kOk)
        << why;
    // Returns a copy, so the static does not depend on the shared pointer, which is gone when the
    // lambda ends.
    return *d;
  }();
  return def;
}

// The test program's layout, from its own constants.
ProgramLayout FormTestLayout() {
  using namespace formtest;
  // The field list starts empty in this initialiser and is filled by the next statement, so the
  // scalar values must stay in the order in which ProgramLayout declares its members.
  ProgramLayout l{"FORMTEST", kVersion, kSize, kAction, kMessage, kMessageWidth, {}};
  // Each entry is a path, an offset and a length. Groups are listed along with their parts, so a
  // part that moves inside an unchanged group still shows up. For a table, the whole is listed and
  // one field of row 1: LISTA[1].CODIGO starts 20 bytes into the row, after whatever precedes it
  // there.
  l.fields = {{"USUARIO", kUser, 10},
              {"SENHA", kPassword, 10},
              {"DATA", kDate, 8},
              {"VALOR", kValue, 11},
              {"ATIVO", kActive, 1},
              {"ITEM", kItem, 30},
              {"ITEM.CODIGO", kItemCode, 9},
              {"ITEM.DESCRICAO", kItemText, 20},
              {"ITEM.TIPO", kItemKind, 1},
              {"PROGRESSO", kProgress, 20},
              {"QTDE", kListCount, 3},
              {"LISTA", kList, kListRows * kListRow},
              {"LISTA[1].CODIGO", kList + 20, 9},
              {"COR", kColour, 3},
              {"QTDE_CORES", kColourCount, 3},
              {"CORES", kColours, kColourRows * kColourRow}};
  return l;
}

// An empty list of differences is the only sign of agreement, so one wrong offset or length in
// either the definition or the list above fails here with its own message.
TEST(FormsDefinition, TestProgramAgreesWithItsLayout) {
  EXPECT_THAT(CheckDefinition(FormTest(), FormTestLayout()), IsEmpty());
}

// Starts from the agreeing layout and spoils five things, so each message can be traced to one
// change. The order is part of what is checked: version, size, message width, then the fields in
// list order.
TEST(FormsDefinition, CheckNamesEveryDifference) {
  ProgramLayout l = FormTestLayout();
  l.version = 78;
  l.size = 401;
  l.message_width = 60;
  // Appended beside the correct ITEM.CODIGO entry, not in place of it. Every entry is compared on
  // its own, so the right one stays silent and this one reports 142 against 143.
  l.fields.push_back({"ITEM.CODIGO", 143, 9});
  l.fields.push_back({"ITEM.PRECO", 150, 5});
  const std::vector<std::string> diffs = CheckDefinition(FormTest(), l);
  // ASSERT stops the test here when the count is off, since the lines below index diffs directly.
  ASSERT_EQ(diffs.size(), 5u) << ::testing::PrintToString(diffs);
  EXPECT_EQ(diffs[0], "data-block version: definition 77, program 78");
  EXPECT_EQ(diffs[1], "data-block size: definition 400, program 401");
  EXPECT_EQ(diffs[2], "message field width: definition 100, program 60");
  EXPECT_EQ(diffs[3], "ITEM.CODIGO offset: definition 142, program 143");
  EXPECT_THAT(diffs[4], HasSubstr("no field PRECO in layout ITEMREC"));
}

// Every definition the build installs loads; the test program's is also held
// against its layout above, and each program's own tests do the same with
// CheckDefinitionFile.
TEST(FormsDefinition, EveryInstalledDefinitionLoads) {
  const std::vector<std::string> files = InstalledDefinitions(QV_TEST_PRG_DIR);
  // Without a lower bound, an empty or wrong directory would let the loop run zero times and the
  // test pass.
  EXPECT_GE(files.size(), 2u);
  for (const std::string& file : files) {
    std::shared_ptr<const Definition> def;
    std::string why;
    EXPECT_EQ(LoadDefinition(file, &def, &why), LoadResult::kOk) << why;
  }
}

TEST(FormsDefinition, CarriesWhatAWindowNeeds) {
  const Definition& def = FormTest();
  EXPECT_EQ(def.start, "INICIO");
  EXPECT_EQ(def.message_field, "MENSAGEM");
  const Procedure* general = def.FindProcedure("SHOW-GERAL");
  // FindProcedure gives a pointer that is null for an unknown name, so this must stop the test
  // before general is used.
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(general->title, "Formulário de teste");
  ASSERT_EQ(general->items.size(), 8u);
  EXPECT_EQ(general->items[1].name, "ITEM.CODIGO");
  EXPECT_TRUE(general->items[1].editable);
  EXPECT_EQ(general->items[1].group, "Item");
  EXPECT_FALSE(general->items[2].editable);  // show ITEM.DESCRICAO
  const ShowItem& list = general->items[7];
  EXPECT_EQ(list.kind, ShowItem::Kind::kTable);
  EXPECT_EQ(list.group, "Pesquisa");
  EXPECT_EQ(list.select_into, "ITEM.CODIGO");
  EXPECT_EQ(list.select_code, '1');
  // An action code is offered when the procedure has some way to return it; '1' is also the select
  // code of the list above, and 'Q' belongs to nothing here.
  EXPECT_TRUE(general->Offers('1'));
  EXPECT_TRUE(general->Offers('Z'));
  EXPECT_FALSE(general->Offers('Q'));
  EXPECT_EQ(general->buttons[0].key, "F3");
  EXPECT_TRUE(def.FindProcedure("MOSTRA-PROC")->immediate);
  EXPECT_FALSE(def.FindProcedure("MENSAGEM")->OffersAny());
  EXPECT_TRUE(def.FindField("SENHA")->password);
  EXPECT_EQ(def.FindField("COR")->choices, "CORES");
}

// Two 4-byte records sit at 0 and 4 and the flag at 8, so the pieces do not overlap. The grid line
// yields an item for each record, tied together by a shared grid number above zero; with the plain
// field that makes three items, and the last has grid 0 because it stands outside any grid.
TEST(FormsDefinition, GridsAndGatedButtons) {
  const std::string text =
      "program P\nversion 1\nsize 50\n"
      "layout L 4\n  field X 0 2 digits \"Entradas\"\n  field Y 2 2 digits \"Saídas\"\nend\n"
      "record R1 0 L \"Garagem 1\"\nrecord R2 4 L \"Garagem 2\"\nfield F 8 1 flag\n"
      "procedure P1\n  group \"Estoque\"\n  grid show R1 R2 \"Por garagem\"\n  show F\n"
      "  button A \"Abrir\" when F key F2\n  button Z \"Sair\"\nend\n";
  Definition def;
  std::string why;
  ASSERT_TRUE(ParseDefinition(text, "T.qvf", &def, &why)) << why;
  const Procedure& p = def.procedures[0];
  ASSERT_EQ(p.items.size(), 3u);
  // One item per row, as "show" gives them, so scripts name the same fields.
  EXPECT_EQ(p.items[0].name, "R1");
  EXPECT_EQ(p.items[1].name, "R2");
  EXPECT_EQ(p.items[0].grid, p.items[1].grid);
  EXPECT_GT(p.items[0].grid, 0);
  EXPECT_EQ(p.items[0].grid_label, "Por garagem");
  EXPECT_EQ(p.items[1].group, "Estoque");
  EXPECT_FALSE(p.items[1].editable);
  EXPECT_EQ(p.items[2].grid, 0);
  EXPECT_EQ(p.buttons[0].when.field, "F");
  EXPECT_EQ(p.buttons[0].key, "F2");
  // An empty field name in the condition marks a button that has none.
  EXPECT_EQ(p.buttons[1].when.field, "");
  EXPECT_TRUE(p.Offers('A')) << "the program refuses a letter itself; the script may take it";
}

// A procedure that returns at once in some states and waits in the others;
// buttons and a picture that stand in some states only.
TEST(FormsDefinition, StatesDecideWhatReturnsAtOnceAndWhatIsOffered) {
  // All conditions read the one character of E. A value list is a set of characters, so "89" means
  // 8 or 9, not eighty-nine, and " 5" is quoted because a blank is one of its values. Button H
  // gives no values, and among the states below it holds for '1' alone.
  const std::string text =
      "program P\nversion 1\nsize 40\nfield E 0 1 flag\nfield FOTO 1 30 text \"Foto\"\n"
      "procedure P1\n  immediate when E 7\n  immediate Q when E \"89\"\n"
      "  image FOTO box 120 150 when E \" 5\"\n"
      "  button F \"Incluir\" when E 3 key F4\n  button G \"Alterar\" key F5 when E 4\n"
      "  button H \"Gerir\" when E\nend\n";
  Definition def;
  std::string why;
  ASSERT_TRUE(ParseDefinition(text, "T.qvf", &def, &why)) << why;
  const Procedure& p = def.procedures[0];
  // Conditional "immediate" lines leave the unconditional flag clear; whether the procedure
  // returns at once is then decided from the data by ReturnsAtOnce.
  EXPECT_FALSE(p.immediate);
  ASSERT_EQ(p.items.size(), 1u);
  const struct {
    char state;
    bool at_once;
    // The code handed back on an immediate return: 0 when the line names none, as for state 7, and
    // also 0 when the procedure waits.
    char code;
    bool image;
    const char* enabled;  // F, G, H
  } cases[] = {{'7', true, 0, false, "000"}, {'8', true, 'Q', false, "000"},
               {'9', true, 'Q', false, "000"}, {'3', false, 0, false, "100"},
               {'4', false, 0, false, "010"}, {'5', false, 0, true, "000"},
               {' ', false, 0, true, "000"},  {'1', false, 0, false, "001"}};
  for (const auto& c : cases) {
    // A blank data block of the declared 40 bytes; only byte 0, where E lies, changes between
    // cases.
    std::string data(40, ' ');
    data[0] = c.state;
    // Starts as a value no case expects, which proves that ReturnsAtOnce writes the code even when
    // it returns false.
    char code = 'x';
    EXPECT_EQ(p.ReturnsAtOnce(def, data.data(), &code), c.at_once) << c.state;
    EXPECT_EQ(code, c.code) << c.state;
    EXPECT_EQ(p.items[0].when.Holds(def, data.data()), c.image) << c.state;
    std::string enabled;
    // Builds one digit per button in file order, so state '4' gives "010": F off, G on, H off.
    for (const Button& b : p.buttons) enabled += b.when.Holds(def, data.data()) ? '1' : '0';
    EXPECT_EQ(enabled, c.enabled) << c.state;
  }
  EXPECT_EQ(p.items[0].kind, ShowItem::Kind::kImage);
  EXPECT_EQ(p.items[0].box_width, 120);
  EXPECT_EQ(p.items[0].box_height, 150);
  // F puts its key after the condition and G before it; both orders must parse alike.
  EXPECT_EQ(p.buttons[0].key, "F4");
  EXPECT_EQ(p.buttons[1].key, "F5");

  const std::string head = "program P\nversion 1\nsize 40\nfield E 0 1 flag\nfield T 1 30 text\n";
  const struct {
    std::string text;
    const char* fault;
  } faults[] = {
      {head + "procedure P1\nimmediate when E\nend\n", "line 7: expected \"when FIELD VALUES\""},
      {head + "procedure P1\nimmediate when T 7\nend\n", "line 7: \"when T\" needs a 1-character field"},
      {head + "procedure P1\nimmediate 0 when NADA 7\nend\n", "line 7: no field NADA"},
      {head + "procedure P1\nimmediate 0 E 7\nend\n", "line 7: unexpected \"E\""},
      {head + "procedure P1\nimage E\nend\n", "line 7: the picture's path E is not a text field"},
      {head + "procedure P1\nimage T box 10 100\nend\n", "line 7: an image box is at least 16"},
      {head + "procedure P1\nimage T box 100\nend\n", "line 7: expected the box's height"},
      {head + "procedure P1\nimage T when E\nend\n", "line 7: expected \"when FIELD VALUES\""},
      {head + "procedure P1\nimage T \"Foto\" box 1 2\nend\n", "line 7: unexpected \"Foto\""},
  };
  for (const auto& f : faults) {
    Definition bad;
    EXPECT_FALSE(ParseDefinition(f.text, "T.qvf", &bad, &why)) << f.text;
    EXPECT_THAT(why, HasSubstr(f.fault)) << f.text;
  }
}

// Each text holds a fault and the message must name the file, the reason and, where one statement
// is to blame, its line. Faults that show only once the whole file is read, such as a missing
// "version" or a "start" naming no procedure, carry no line. Bounds are exclusive ends: offset 45
// with length 6 ends at 51, past 50, and six rows of 10 bytes need 60.
TEST(FormsDefinition, MalformedFilesNameTheLineAndTheFault) {
  const std::string head = "program P\nversion 1\nsize 50\n";
  struct Case {
    std::string text;
    std::string fault;
  } cases[] = {
      {"version 1\nsize 10\n", "\"program\" is missing"},
      {"program P\nsize 10\n", "\"version\" is missing"},
      {head + "field A 45 6 text\n", "line 4: A (offset 45, length 6) runs past the end (50)"},
      {head + "field A 0 1 text\nfield A 1 1 text\n", "line 5: A declared twice"},
      {head + "field A 0 7 date\n", "line 4: a date field is 8 long"},
      {head + "field A 0 2 money\n", "line 4: unknown kind \"money\""},
      {head + "field A 0 2 text decimals 1\n", "line 4: unknown or misplaced option \"decimals\""},
      {head + "record R 0 NOPE\n", "line 4: no layout NOPE"},
      {head + "layout L 10\nfield X 8 3 text\nend\n", "line 5: X (offset 8, length 3) runs past the end (10)"},
      {head + "layout L 10\nfield X 0 3 text\n", "line 4: layout is not closed by \"end\""},
      {head + "layout L 10\nend\ntable T 0 L rows 6\n", "line 6: table T runs past the end"},
      {head + "message M\n", "the message field M is not a text field"},
      {head + "start GO\n", "no procedure GO for \"start\""},
      {head + "procedure P1\nshow NOPE\nend\n", "line 5: no field NOPE"},
      {head + "procedure P1\nbutton AB \"x\"\nend\n", "line 5: expected an action code"},
      {head + "procedure P1\nbutton A x\nend\n", "line 5: expected the button's label in quotes"},
      {head + "procedure P1\nfield A 0 1 text\nend\n", "line 5: \"field\" is not allowed in a procedure"},
      {head + "field A 0 1 text \"open\n", "line 4: unterminated quote"},
      {head + "bogus\n", "line 4: unknown keyword \"bogus\""},
      {head + "code 1 000100\ncode 2 0002\n", "line 5: every code must have as many characters"},
      {head + "code 1 000100\ncode 1 000200\n", "line 5: code 1 given twice"},
      {head + "code 1\n", "line 4: expected \"code X CHARACTERS\""},
      {head + "action 47\ncode 1 000100\n", "the action-code offset lies past the end"},
      {head + "host H\nfield H 0 8 text\n", "the host field H is not a digits field of 8"},
      {head + "host H\nfield H 0 6 digits\n", "the host field H is not a digits field of 8"},
      {head + "field A 0 2 text\nprocedure P1\nbutton A \"x\" when A\nend\n",
       "line 6: \"when A\" needs a 1-character field"},
      {head + "field A 0 1 text\nprocedure P1\nbutton A \"x\" when A when A\nend\n",
       "line 6: \"when\" given twice"},
      {head + "procedure P1\nbutton A \"x\" when\nend\n", "line 5: expected \"key KEY\" or \"when FIELD\""},
      {head + "field A 0 1 text\nprocedure P1\ngrid show A\nend\n", "line 6: a grid row must be a record: A"},
      {head + "procedure P1\ngrid A\nend\n", "line 5: expected \"grid show\" or \"grid edit\""},
      {head + "field A 0 2 digits\nprocedure P1\nshow A afresh\nend\n",
       "line 6: \"afresh\" is for an edit field"},
      {head + "layout L 4\nfield X 0 2 digits\nend\nrecord R 0 L\nprocedure P1\nedit R afresh\nend\n",
       "line 9: \"afresh\" is for a field, not a record: R"},
      {head + "procedure P1\ngrid show \"x\"\nend\n", "line 5: a grid needs at least one record"},
      {head + "field F 0 20 text\nfield M 20 20 text\nprocedure P1\nshow F browse M\nend\n",
       "line 7: \"browse\" is for an edit field"},
      {head + "field F 0 20 text\nprocedure P1\nedit F browse\nend\n",
       "line 6: expected the browse mask's field"},
      {head + "field F 0 20 digits\nfield M 20 20 text\nprocedure P1\nedit F browse M\nend\n",
       "line 7: the file pick F is not a text field"},
      {head + "field F 0 20 text\nfield M 20 8 date\nprocedure P1\nedit F browse M\nend\n",
       "line 7: the browse mask M is not a text field"},
      {head + "field F 0 20 text\nprocedure P1\nedit F browse NOPE\nend\n", "line 6: no field NOPE"},
      {head + "layout L 4\nfield X 0 4 text\nend\nrecord R 0 L\nfield M 20 20 text\nprocedure P1\n" +
           "edit R browse M\nend\n",
       "line 10: the file pick R is not a text field"},
      {head + "layout L 4\nfield X 0 2 digits \"X\"\nend\nlayout M 4\nfield Y 0 2 digits \"Y\"\nend\n" +
           "record R1 0 L\nrecord R2 4 M\nprocedure P1\ngrid show R1 R2\nend\n",
       "line 13: the rows of a grid share one layout: R2"},
      {head + "layout L 4\nfield X 0 2 digits\nend\nrecord R1 0 L\nprocedure P1\ngrid show R1\nend\n",
       "line 9: the layout of R1 has no labelled field for a column"},
  };
  for (const Case& c : cases) {
    Definition def;
    std::string why;
    EXPECT_FALSE(ParseDefinition(c.text, "T.qvf", &def, &why)) << c.text;
    EXPECT_THAT(why, HasSubstr(c.fault)) << c.text;
    // Checked for every case, including the faults that have no line number to give.
    EXPECT_THAT(why, HasSubstr("T.qvf")) << c.text;
  }
}

// Rows count from 1 and offsets are absolute in the data block. LISTA starts at 195 with five rows
// of 29 bytes, so LISTA[5].CODIGO is 195 + 4 * 29 + 20 = 331.
TEST(FormsDefinition, PathsResolveToTheirBytes) {
  struct Case {
    const char* path;
    int offset;
    int length;
    bool password;
    // True for a record, a table or a whole table row, which span several fields; false once the
    // path ends at a single field.
    bool raw;
  } cases[] = {
      {"USUARIO", 102, 10, false, false},     {"SENHA", 112, 10, true, false},
      {"ITEM", 142, 30, false, true},         {"ITEM.DESCRICAO", 151, 20, false, false},
      {"LISTA", 195, 145, false, true},       {"LISTA[2]", 224, 29, false, true},
      {"LISTA[5].CODIGO", 331, 9, false, false}, {"CORES[1].NOME", 349, 10, false, false},
  };
  for (const Case& c : cases) {
    FieldRef ref;
    std::string why;
    ASSERT_TRUE(ResolveField(FormTest(), c.path, &ref, &why)) << c.path << ": " << why;
    EXPECT_EQ(ref.offset, c.offset) << c.path;
    EXPECT_EQ(ref.length, c.length) << c.path;
    EXPECT_EQ(ref.password, c.password) << c.path;
    EXPECT_EQ(ref.raw, c.raw) << c.path;
  }
  // Covers a row past the last, row 0, a table field without its row, an unknown part, a part or a
  // row of a plain field, an unknown name and an empty path step. Each must be refused with a
  // reason, not resolved to nearby bytes.
  for (const char* bad : {"LISTA[6].CODIGO", "LISTA[0]", "LISTA.CODIGO", "ITEM.NOPE", "USUARIO.X",
                          "USUARIO[1]", "NOPE", "ITEM..CODIGO"}) {
    FieldRef ref;
    std::string why;
    EXPECT_FALSE(ResolveField(FormTest(), bad, &ref, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

// Numbers are right-aligned with zeros and an implied decimal point: "12,5" with two decimals in
// seven digits is 0001250, and a point works like a comma. Leading zeros do not count against the
// length, so "00012345" fits, while "123456" needs eight digits once the decimals are added and is
// refused. Text is padded with blanks on the right and refused when too long, never cut.
TEST(FormsDefinition, ValuesAreTypedAsIntoTheField) {
  FieldRef digits{0, 7, FieldKind::kDigits, 2, false, false, false};
  // A signed field keeps its length and carries the minus in the last digit, so -12 ends in 'r'
  // where +12 would end in '2'. Minus zero is stored as plain zero.
  FieldRef signed_digits{0, 5, FieldKind::kDigits, 0, true, false, false};
  // Text arrives as UTF-8 and is stored one byte per character, so the length limit counts
  // characters: "Ação" takes four bytes and one blank. The euro sign has a byte, 0x80; the arrow
  // has none and is refused.
  FieldRef text{0, 5, FieldKind::kText, 0, false, false, false};
  FieldRef date{0, 8, FieldKind::kDate, 0, false, false, false};
  FieldRef flag{0, 1, FieldKind::kFlag, 0, false, false, false};
  struct Case {
    const FieldRef* field;
    const char* value;
    // Passed to EncodeValue as its own argument. It lets an empty value blank a digits field,
    // which is refused otherwise; a date accepts an empty value without it.
    bool raw;
    const char* bytes;  // nullptr: refused
  } cases[] = {
      {&digits, "12,5", false, "0001250"},   {&digits, "12.50", false, "0001250"},
      {&digits, "0", false, "0000000"},      {&digits, "00012345", false, "1234500"},
      {&digits, ",05", false, "0000005"},    {&digits, "123456", false, nullptr},
      {&digits, "1,234", false, nullptr},    {&digits, "-1", false, nullptr},
      {&digits, "1a", false, nullptr},       {&digits, "", false, nullptr},
      {&digits, "", true, "       "},        {&signed_digits, "-12", false, "0001r"},
      {&signed_digits, "-0", false, "00000"}, {&text, "Ação", false, "A\xE7\xE3o "},
      {&text, "abcdef", false, nullptr},     {&text, "\xE2\x82\xAC", false, "\x80    "},
      {&text, "\xE2\x86\x92", false, nullptr}, {&date, "01032024", false, "01032024"},
      {&date, "", false, "        "},        {&date, "1032024", false, nullptr},
      {&flag, "X", false, "X"},              {&flag, "XY", false, nullptr},
  };
  for (const Case& c : cases) {
    std::string bytes, why;
    const bool ok = EncodeValue(*c.field, c.value, c.raw, &bytes, &why);
    if (c.bytes == nullptr) {
      EXPECT_FALSE(ok) << c.value << " gave \"" << bytes << "\"";
      EXPECT_FALSE(why.empty()) << c.value;
    } else {
      EXPECT_TRUE(ok) << c.value << ": " << why;
      EXPECT_EQ(bytes, c.bytes) << c.value;
    }
  }
  // The way back drops the padding blank and returns UTF-8, so a value read from a field compares
  // equal to the text typed into it.
  EXPECT_EQ(ReadValue(text, "A\xE7\xE3o "), "Ação");
}

}  // namespace
}  // namespace qv::forms
