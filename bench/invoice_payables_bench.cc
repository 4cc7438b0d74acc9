// invoice_payables_bench [benchmark options]
//
// The invoice payables import's intake and list over 500 documents of about
// 50 KB written on one line (a generated NF-e with its items):
//   * IntakeAndList: the 500 dropped into C:\QV\XML, taken in (named, read,
//     copied one element a line, deleted) and listed from C:\QV\NML;
//   * WaitingCopies: the list built again over the 500 copies waiting;
//   * CopyAndParseOnce: the floor both are held to (within 3x): each file
//     copied once and parsed once by the fiscal XML reader.
// Files are written before timing. Not a test: run by hand or through the
// `bench_invoice_payables` target.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/fiscal_xml/reader.h"
#include "finance/invoice_payables/document_list.h"
#include "finance/invoice_payables/intake.h"
#include "platform/sys/files.h"
#include "tests/support/temp_workstation.h"

namespace {

constexpr int kDocuments = 500;

std::string Document(int n) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
      "<infNFe Id=\"NFe35200159594315000157550010000000012062777161\" versao=\"4.00\"><ide><natOp>VENDA</natOp>"
      "<nNF>" + std::to_string(n) + "</nNF><dhEmi>2024-03-05T10:00:00-03:00</dhEmi></ide>"
      "<emit><CNPJ>11222333000181</CNPJ><xNome>EMITENTE LTDA</xNome><enderEmit><xLgr>RUA A</xLgr><nro>1</nro>"
      "<xMun>RECIFE</xMun><UF>PE</UF><CEP>50070123</CEP></enderEmit><IE>123</IE></emit>"
      "<dest><CNPJ>99888777000166</CNPJ><xNome>DESTINO</xNome></dest>";
  for (int i = 1; xml.size() < 50000; ++i) {
    xml += "<det nItem=\"" + std::to_string(i) + "\"><prod><cProd>" + std::to_string(i) +
           "</cProd><cEAN>7891234567895</cEAN><xProd>PRODUTO DE TESTE NUMERO " + std::to_string(i) +
           "</xProd><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>10.00</vUnCom><vProd>10.00</vProd></prod></det>";
  }
  return xml + "<total><ICMSTot><vNF>100.00</vNF></ICMSTot></total></infNFe></NFe>";
}

std::string Name(int n) { return "NF" + std::to_string(100000 + n) + ".XML"; }

class NoRules : public qv::fiscal_xml::ElementRules {
  qv::fiscal_xml::Answer Offer(const qv::fiscal_xml::Element&) override {
    return qv::fiscal_xml::Answer::kGoOn;
  }
};

struct Home {
  qv::testing::TempWorkstation ws{"payimp-bench", {"C/QV/PRG", "C/QV/DTA", "C/QV/XML", "C/QV/NML", "C/QV/TMP"}};
  std::vector<std::string> docs;
  Home() {
    for (int n = 0; n < kDocuments; ++n) docs.push_back(Document(n));
  }
  void Drop(const char* folder) const {
    for (int n = 0; n < kDocuments; ++n) ws.Write(std::string(folder) + Name(n), docs[n]);
  }
  void Clear(const char* folder) const {
    for (const auto& e : std::filesystem::directory_iterator(ws.Host(folder))) std::filesystem::remove(e.path());
  }
};

void IntakeAndList(benchmark::State& state) {
  Home home;
  for (auto _ : state) {
    state.PauseTiming();
    home.Clear("C/QV/NML");
    home.Drop("C/QV/XML/");
    state.ResumeTiming();
    qvmap05::TakeInDocuments();
    benchmark::DoNotOptimize(
        qvmap05::BuildDocumentList(qvmap05::ListCopyFolder(), "00000000", "000000").rows.size());
  }
}

void WaitingCopies(benchmark::State& state) {
  Home home;
  home.Drop("C/QV/XML/");
  qvmap05::TakeInDocuments();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        qvmap05::BuildDocumentList(qvmap05::ListCopyFolder(), "00000000", "000000").rows.size());
  }
}

void CopyAndParseOnce(benchmark::State& state) {
  Home home;
  for (auto _ : state) {
    state.PauseTiming();
    home.Clear("C/QV/TMP");
    home.Drop("C/QV/XML/");
    state.ResumeTiming();
    for (int n = 0; n < kDocuments; ++n) {
      std::string bytes;
      qv::sys::ReadHostFile(home.ws.Host("C/QV/XML/" + Name(n)).string(), &bytes);
      qv::sys::WriteHostFile(home.ws.Host("C/QV/TMP/" + Name(n)).string(), bytes);
      NoRules rules;
      benchmark::DoNotOptimize(qv::fiscal_xml::ReadFiscalXml(bytes, {{"INFNFE", "NFE", {"NFE"}}}, rules));
    }
  }
}

BENCHMARK(IntakeAndList)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WaitingCopies)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(CopyAndParseOnce)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
