// QVMAN33 run through the loader: the typed-code and search cycles; the
// insert, rewrite and delete with their audit texts byte for byte; "D" at
// each step; a failed form call applying nothing; the listing (61 and 62
// items, a removed item, no greater key, only another service's records);
// two workstations on one relation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/records/item_record.h"
#include "common/records/service_item_record.h"
#include "platform/forms/definition_check.h"
#include "platform/loader/loader.h"
#include "tests/stock/stock_home.h"
#include "tests/support/handler_front_end.h"

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;
using qv::testing::Digits;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace stock::testing;

constexpr char kRelationFile[] = "C:\\QV\\DTA\\QVMAN07.DTA";
constexpr char kLeave[] = "expect DESABILITAR\n  action Z\n";
const std::string kAuditHead = "20240315 103000 JOAO       ";

std::string Relation(std::string_view service, std::string_view item, long long quantity) {
  return Pad(service, 20) + Pad(item, 20) + Digits(quantity, 10);
}

std::string Audit(std::string_view prefix_cp1252, std::string_view service, std::string_view item,
                  std::string_view description) {
  std::string t = std::string(prefix_cp1252) + Pad(service, 20) + " \xCDTEM: " + Pad(item, 20) +
                  " DESCRI\xC7\xC3O: " + std::string(description);
  t.resize(102, ' ');
  return kAuditHead + t;
}
const std::string kInsert = "INCLUS\xC3O PE\xC7" "A/INSUMO AO SERVI\xC7O: SERVI\xC7O: ";
const std::string kChange = "ALTERA\xC7\xC3O PE\xC7" "A/INSUMO AO SERVI\xC7O: SERVI\xC7O: ";
const std::string kDelete = "EXCLUS\xC3O PE\xC7" "A/INSUMO AO SERVI\xC7O: SERVI\xC7O: ";

// A typed code, its quantity checked, the new one typed and confirmed.
std::string Typed(const std::string& code, const std::string& shown, const std::string& typed) {
  return "expect DESABILITAR\n  set CODIGO " + code + "\n  action 0\n"
         "expect ROTINA4\n  check QUANTIDADE " + shown + "\n  set QUANTIDADE " + typed +
         "\n  action 0\n"
         "expect INCLUIR\n  action 0\n";
}

class Qvman33 : public ::testing::Test {
 protected:
  void SetUp() override { home_.PutItems(); }
  void RunClean(const std::string& script, const std::string& service = "S1") {
    EXPECT_EQ(home_.RunParts(script, service), 0);
    EXPECT_THAT(home_.Failures(), IsEmpty()) << home_.Read("transcript.txt");
  }
  std::vector<std::string> Relations() const {
    return home_.Records(rec::ServiceItemDescriptor(), kRelationFile);
  }
  StockHome home_;
};

TEST(Qvman33Definition, MatchesTheDataBlock) {
  qv::forms::ProgramLayout layout;
  layout.program = "QVMAN33";
  layout.version = 119;
  layout.size = 7286;
  layout.message_offset = 2;
  layout.message_width = 100;
  layout.fields = {{"ACAO", 0, 1},        {"QTDE_LISTA", 172, 3},  {"LISTA[1]", 175, 70},
                   {"LISTA[1].CODIGO", 225, 20}, {"PESQUISA", 7175, 20}, {"CODIGO", 7195, 20},
                   {"DESCRICAO", 7215, 50}, {"QUANTIDADE", 7265, 10}, {"CUSTO_MEDIO", 7275, 11}};
  const std::string definition = (qv::testing::BuildProgramFolder() / "QVMAN33.qvf").string();
  EXPECT_THAT(qv::forms::CheckDefinitionFile(definition, layout), IsEmpty());
}

// Written new, then rewritten, then removed with zero; each audit line after
// its store, byte for byte. The relation file is created at start.
TEST_F(Qvman33, WriteRewriteDeleteWithTheirAuditLines) {
  EXPECT_FALSE(home_.Exists("C/QV/DTA/QVMAN07.DTA"));
  RunClean(Typed("FILTRO-1", "0", "2,5") + Typed("FILTRO-1", "2,5", "4") + kLeave);
  EXPECT_THAT(Relations(), ElementsAre(Relation("S1", "FILTRO-1", 40000)));
  RunClean(Typed("FILTRO-1", "4", "0") + kLeave);
  EXPECT_THAT(Relations(), IsEmpty());
  EXPECT_THAT(home_.AuditLines(),
              ElementsAre(Audit(kInsert, "S1", "FILTRO-1", "F"), Audit(kChange, "S1", "FILTRO-1", ""),
                          Audit(kDelete, "S1", "FILTRO-1", "F")));
}

// A zero quantity for an item not yet in the service writes it with zero.
TEST_F(Qvman33, NewRelationWrittenWithZero) {
  RunClean(Typed("FILTRO-1", "0", "0") + kLeave);
  EXPECT_THAT(Relations(), ElementsAre(Relation("S1", "FILTRO-1", 0)));
}

// The search: a blank code searches; the row chosen is read; a blank search
// text finds nothing and goes back without "LE-PECA"; the average cost is cut
// to cents; a code not on file says so.
TEST_F(Qvman33, SearchCyclesAndTheItemShown) {
  std::string filtro = Filtro();
  filtro.replace(it::kAverageCost.offset, 10, Digits(12345678, 10));
  home_.Put(rec::ItemFileDescriptor(), kItemFile, {Pastilha(), filtro});
  RunClean(
      "expect DESABILITAR\n  action 0\n"
      "expect ROTINA3\n  set PESQUISA FILTRO\n  action 0\n"
      "expect LE-PECA\n  check QTDE_LISTA 002\n"
      "  check LISTA[1] raw \"CÓDIGO ÍTEM: FILTRO-1             FILTRO DE OLEO  FILTRO-1\"\n"
      "  select LISTA 1\n"
      "expect ROTINA4\n  check DESCRICAO \"FILTRO DE OLEO\"\n  check CUSTO_MEDIO 1234,56\n"
      "  action D\n"
      "expect DESABILITAR\n  set CODIGO \"\"\n  action 0\n"
      "expect ROTINA3\n  set PESQUISA \"\"\n  action 0\n"
      "expect DESABILITAR\n  set CODIGO XYZ\n  action 0\n"
      "expect MENSAGEM\n  message \"Peça/Insumo não cadastrada\"\n" +
      std::string(kLeave));
  EXPECT_THAT(Relations(), IsEmpty());
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMANAU.LOG"));
}

// "D" at "LE-PECA", "ROTINA4" and "INCLUIR" changes nothing; so does a form
// call that fails at "ROTINA4" or at "INCLUIR": the cycles end there.
TEST_F(Qvman33, BackAndFailedCallsApplyNothing) {
  home_.Put(rec::ServiceItemDescriptor(), kRelationFile, {Relation("S1", "FILTRO-1", 10000)});
  const std::string before = home_.Snapshot();
  RunClean(
      "expect DESABILITAR\n  action 0\n"
      "expect ROTINA3\n  set PESQUISA FILTRO\n  action 0\n"
      "expect LE-PECA\n  action D\n"
      "expect DESABILITAR\n  set CODIGO FILTRO-1\n  action 0\n"
      "expect ROTINA4\n  set QUANTIDADE 0\n  action D\n"
      "expect DESABILITAR\n  action 0\n"
      "expect ROTINA4\n  set QUANTIDADE 0\n  action 0\n"
      "expect INCLUIR\n  action D\n" + std::string(kLeave));
  for (const char* at : {"ROTINA4", "INCLUIR"}) {
    std::string script = "expect DESABILITAR\n  set CODIGO FILTRO-1\n  action 0\n"
                         "expect ROTINA4\n";
    script += std::string(at) == "ROTINA4" ? "  set QUANTIDADE 0\n  fail 5\n"
                                           : "  set QUANTIDADE 0\n  action 0\nexpect INCLUIR\n  fail 5\n";
    home_.RunParts(script, "S1");
    EXPECT_THAT(home_.Procedures("QVMAN33").back(), at);
  }
  EXPECT_EQ(home_.Snapshot(), before);
}

std::string Spool(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    if (l == "\f") {
      out += "\r\f";
      continue;
    }
    std::string t = l;
    t.erase(t.find_last_not_of(' ') + 1);
    out += t + "\r\n";
  }
  return out;
}

std::string Heading() {
  std::string h(132, ' ');
  h.replace(0, 4, "ITEM");
  h.replace(21, 9, "DESCRICAO");
  h.replace(74, 10, "QUANTIDADE");
  return h;
}

std::string ItemLine(std::string_view code, std::string_view description, std::string edited) {
  return Pad(code, 20) + " " + Pad(description, 50) + " " + edited;
}

// 61 items fill page 1; the 62nd opens page 2 after its heading. Items gone
// from the register print "ITEM REMOVIDO DO CADASTRO".
TEST_F(Qvman33, ListingPages) {
  for (int n : {61, 62}) {
    std::vector<std::string> relations = {Relation("A", "X", 1), Relation("S1", "FILTRO-1", 25000)};
    std::vector<std::string> lines = {Heading(), ItemLine("FILTRO-1", "FILTRO DE OLEO", "      2,5000")};
    for (int i = 2; i <= n; ++i) {
      const std::string code = "I-" + Digits(i, 3);
      relations.push_back(Relation("S1", code, 12345678));
      lines.push_back(ItemLine(code, "ITEM REMOVIDO DO CADASTRO", "  1.234,5678"));
      if (i == 61) {
        lines.push_back("\f");
        lines.push_back(Heading());
      }
    }
    relations.push_back(Relation("T1", "FILTRO-1", 1));
    home_.Put(rec::ServiceItemDescriptor(), kRelationFile, relations);
    RunClean("expect DESABILITAR\n  action P\n" + std::string(kLeave));
    const std::vector<std::string> printed = home_.PrintedSpools();
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.back(), Spool(lines)) << n;
  }
}

// No key above the service's: nothing printed, the print program not called.
// Only another service's records above it: the heading alone.
TEST_F(Qvman33, ListingOfAServiceWithoutItems) {
  home_.Put(rec::ServiceItemDescriptor(), kRelationFile, {Relation("A", "FILTRO-1", 1)});
  RunClean("expect DESABILITAR\n  action P\n" + std::string(kLeave));
  EXPECT_THAT(home_.PrintedSpools(), IsEmpty());
  home_.Put(rec::ServiceItemDescriptor(), kRelationFile, {Relation("T1", "FILTRO-1", 1)});
  RunClean("expect DESABILITAR\n  action P\n" + std::string(kLeave));
  EXPECT_THAT(home_.PrintedSpools(), ElementsAre(Spool({Heading()})));
}

// Another workstation holds the relation: the rewrite is refused with
// "Registro bloqueado", nothing is stored or audited.
TEST_F(Qvman33, RelationHeldElsewhere) {
  home_.Put(rec::ServiceItemDescriptor(), kRelationFile, {Relation("S1", "FILTRO-1", 10000)});
  const std::string before = home_.Snapshot();
  Holder holder(rec::ServiceItemDescriptor(), home_.Host("C/QV/DTA/QVMAN07.DTA").string(),
                Pad("S1", 20) + Pad("FILTRO-1", 20));
  ASSERT_TRUE(holder.locked());
  RunClean(Typed("FILTRO-1", "1", "3") + "expect MENSAGEM\n  message \"Registro bloqueado\"\n" +
           kLeave);
  EXPECT_EQ(home_.Snapshot(), before);
}

// Between the read and the store another workstation adds the relation, or
// removes it: the write meets "Registro já existe", the rewrite "Registro
// inexistente"; nothing of ours is stored or audited.
TEST_F(Qvman33, RelationAddedOrRemovedMeanwhile) {
  struct Case {
    std::vector<std::string> at_start;
    std::vector<std::string> meanwhile;
    const char* message;
  };
  const Case cases[] = {
      {{}, {Relation("S1", "FILTRO-1", 70000)}, "Registro já existe"},
      {{Relation("S1", "FILTRO-1", 10000)}, {}, "Registro inexistente"},
  };
  for (const Case& c : cases) {
    home_.Put(rec::ServiceItemDescriptor(), kRelationFile, c.at_start);
    auto fe = qv::forms::UseHandlers();
    std::string message;
    fe->Add([](qv::forms::FormCall&) { return 0; });
    fe->Add([](qv::forms::FormCall& call) {
      std::string why;
      call.Write("CODIGO", "FILTRO-1", false, &why);
      call.set_action('0');
      return 0;
    });
    fe->Add([&](qv::forms::FormCall& call) {
      home_.Put(rec::ServiceItemDescriptor(), kRelationFile, c.meanwhile);
      std::string why;
      call.Write("QUANTIDADE", "5", false, &why);
      call.set_action('0');
      return 0;
    });
    fe->Add([](qv::forms::FormCall& call) {
      call.set_action('0');
      return 0;
    });
    fe->Add([&](qv::forms::FormCall& call) {
      message = call.message();
      return 0;
    });
    fe->Add([](qv::forms::FormCall& call) {
      call.set_action('Z');
      return 0;
    });
    std::string u = Pad("JOAO", 10), s = Pad("S1", 20);
    qv::loader::CallProgram("C:\\QV\\PRG\\QVMAN33", {{u.data(), 10}, {s.data(), 20}});
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(fe->pending(), 0u);
    EXPECT_EQ(Relations(), c.meanwhile);
  }
  EXPECT_FALSE(home_.Exists("C/QV/LOG/QVMANAU.LOG"));
}

}  // namespace
