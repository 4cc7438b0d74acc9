// A table whose column the user may edit, and buttons placed in groups: the
// cells take the same keystroke rules as fields, and only edit columns open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>
#include <cstring>
#include <string>

#include "platform/forms/control_block.h"
#include "platform/forms/definition_parser.h"
#include "platform/forms/forms.h"
#include "platform/forms_qt/qt_front_end.h"
#include "tests/forms/forms_home.h"
#include "tests/qt/screen_driver.h"

namespace qv::forms_qt {
namespace {

using qv::forms::testing::FormsHome;
using testing::Find;
using testing::Press;
using testing::ScreenDriver;

// The layout fills its 20 bytes exactly: ITEM at 0 to 9, QTD at 10 to 13, OBS at 14 to 19. Five
// rows from offset 53 end at 153, within the 160 of the data block. QTD keeps its digits without a
// decimal mark, so 0025 stands for 2,5.
constexpr const char* kDefinition = R"(program TABEDIT
version 1
size 160
message MSG

layout LINHA 20
  field ITEM 0 10 text "Item"
  field QTD 10 4 digits decimals 1 "Quantidade"
  field OBS 14 6 text "Obs."
end

field ACAO 0 1 text
field MSG 1 50 text
field N 51 2 digits
table LINHAS 53 LINHA rows 5 count N "Linhas"

procedure EDITA "Itens do pedido"
  group "Pedido"
  table LINHAS edit QTD OBS
  button G "Gravar" key F2
  group
  button Z "Sair" key Escape
end
)";

// Both repeat numbers of the definition above, the table's offset and its layout length, and have
// to change with it.
constexpr int kRows = 53;
constexpr int kRow = 20;

// Types into the focused widget, key by key.
void Keys(const char* text) {
  // The focus is looked up anew for every key, because the first one may open a cell editor that
  // takes the rest. Some widget must have the focus beforehand.
  for (const char* c = text; *c != '\0'; ++c) QTest::keyClick(QApplication::focusWidget(), *c);
}

TEST(QtTableEdit, EditColumnsTakeWhatTheirFieldsTake) {
  FormsHome home;
  home.Write("C/QV/PRG/TABEDIT.qvf", kDefinition);
  std::string why;
  std::unique_ptr<QtFrontEnd> fe = QtFrontEnd::Start(&why);
  ASSERT_NE(fe, nullptr) << why;
  qv::forms::SetFrontEnd(std::shared_ptr<qv::forms::FrontEnd>(std::move(fe)));
  ScreenDriver driver;

  char data[160];
  std::memset(data, ' ', sizeof data);
  // N counts the rows in use, here two of the five.
  std::memcpy(data + 51, "02", 2);
  // 14 bytes cover ITEM and QTD; OBS keeps the blanks of the memset.
  std::memcpy(data + kRows, "Parafuso  0010", 14);
  std::memcpy(data + kRows + kRow, "Porca     0025", 14);
  char control[qv::forms::kControlBlockLength] = {};
  std::memset(control + qv::forms::kProcedureAt, ' ', qv::forms::kProcedureLength);
  std::memset(control + qv::forms::kDefinitionAt, ' ', qv::forms::kDefinitionLength);
  std::memcpy(control + qv::forms::kDefinitionAt, "C:\\QV\\PRG\\TABEDIT", 17);
  qv::forms::PutBinary(control, qv::forms::kDataVersionAt, 4, 1);
  control[qv::forms::kControlVersionAt] = 2;
  control[qv::forms::kControlValueAt] = 'S';
  // No step is queued yet, so a screen that waited during this call would fail the test.
  ASSERT_EQ(qv::forms::FormsRun(control, data, sizeof data), 0);
  control[qv::forms::kControlValueAt] = 'C';
  std::memcpy(control + qv::forms::kProcedureAt, "EDITA", 5);

  // Queued before the call it serves: FormsRun does not return until the step has ended the
  // screen.
  driver.Then([](QWidget* s) {
    auto* grid = Find<QTableWidget>(s, "table:LINHAS");
    ASSERT_NE(grid, nullptr);
    // Rows and columns count from 0, so this is QTD of the second record, stored as 0025.
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("2,5"));
    // "Gravar" stands in its group, "Sair" after the bare group line below.
    EXPECT_NE(qobject_cast<QGroupBox*>(Find<QPushButton>(s, "button:G")->parentWidget()), nullptr);
    EXPECT_EQ(qobject_cast<QGroupBox*>(Find<QPushButton>(s, "button:Z")->parentWidget()), nullptr);

    grid->setFocus();
    grid->setCurrentCell(0, 0);
    Keys("X");  // the item column is not open for typing
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    Keys("3a,5");  // the first key opens the cell; letters never get in
    Press(s, Qt::Key_Return);  // ends the cell's edit, takes no action
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("3,5"));
    grid->setCurrentCell(0, 2);
    Keys("ok");
    // Pressed while the OBS cell is still being edited; the data check after the call shows that
    // the typed text is taken over all the same.
    Press(s, Qt::Key_F2);
  });
  ASSERT_EQ(qv::forms::FormsRun(control, data, sizeof data), 0);
  // The code of the button pressed arrives in ACAO at offset 0.
  EXPECT_EQ(data[0], 'G');
  // ITEM is unchanged despite the X typed at it, and OBS is blank-filled to its six bytes.
  EXPECT_EQ(std::string(data + kRows, kRow), "Parafuso  0010ok    ");
  EXPECT_EQ(std::string(data + kRows + kRow, kRow), "Porca     0035      ");
}

// Checks the parser's result alone, without a screen: buttons of a procedure with no open group
// carry an empty group name.
TEST(QtTableEdit, ButtonsAfterTheLastGroupStayInTheButtonRow) {
  std::shared_ptr<const qv::forms::Definition> def;
  std::string why;
  ASSERT_EQ(qv::forms::LoadDefinition(std::string(QV_TEST_PRG_DIR) + "/FORMTEST.qvf", &def, &why),
            qv::forms::LoadResult::kOk)
      << why;
  for (const qv::forms::Button& b : def->FindProcedure("SHOW-GERAL")->buttons) {
    EXPECT_EQ(b.group, "") << b.label;
  }
  qv::forms::Definition grouped;
  ASSERT_TRUE(qv::forms::ParseDefinition(kDefinition, "TABEDIT", &grouped, &why)) << why;
  EXPECT_EQ(grouped.procedures[0].buttons[0].group, "Pedido");
  // The bare group line closes Pedido, so Z, declared after it, belongs to none.
  EXPECT_EQ(grouped.procedures[0].buttons[1].group, "");
}

}  // namespace
}  // namespace qv::forms_qt
