// invoice_bench [benchmark options]
//
// One whole invoice stock import through the loader, as its outside caller
// runs it: a generated NF-e of 400 items, every one matched by its EAN in a
// register of 20,000 items, read, listed, matched, costed and entered (400
// item rewrites, ledger days and stock-log lines, one QVMAN18 call). The goal
// is under 2 s an import (the manual entry's 5 ms an entry, 400 times).
// The register and the ledgers are made once, before timing; each iteration
// imports the same invoice again. Not a test: run by hand or through the
// `bench_invoice` target.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/records/item_record.h"
#include "platform/forms/forms.h"
#include "platform/loader/loader.h"
#include "tests/support/temp_workstation.h"
#include "tests/support/test_records.h"

namespace {

namespace rec = qv::records;
namespace it = qv::records::item;

constexpr int kItems = 20000;
constexpr int kInvoiceItems = 400;

std::string Ean(int k) {
  char b[14];
  std::snprintf(b, sizeof b, "789%010d", k);
  return b;
}

std::string Code(int k) {
  char b[11];
  std::snprintf(b, sizeof b, "ITEM%06d", k);
  return std::string(b) + std::string(10, ' ');
}

std::string Invoice() {
  std::string x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc><NFe><infNFe versao=\"4.00\" "
      "Id=\"NFe43240311222333000181550010000043211000043210\"><ide><nNF>4321</nNF>"
      "<dhEmi>2024-03-14T09:00:00-03:00</dhEmi></ide><emit><CNPJ>11222333000181</CNPJ>"
      "<xNome>Distribuidora</xNome><IE>1</IE></emit>";
  for (int n = 1; n <= kInvoiceItems; ++n) {
    x += "<det nItem=\"" + std::to_string(n) + "\"><prod><cProd>F" + std::to_string(n) +
         "</cProd><cEAN>" + Ean(n * 50) + "</cEAN><xProd>Item " + std::to_string(n) +
         "</xProd><uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>10.00</vUnCom><vProd>20.00</vProd>"
         "</prod><imposto><ICMS><ICMS00><vBC>20.00</vBC><pICMS>18.00</pICMS><vICMS>3.60</vICMS>"
         "</ICMS00></ICMS></imposto></det>";
  }
  return x + "<total><ICMSTot><vProd>8000.00</vProd><vNF>8000.00</vNF></ICMSTot></total>"
             "</infNFe></NFe></nfeProc>";
}

void BM_ImportFourHundredItems(benchmark::State& state) {
  qv::testing::TempWorkstation ws("invbench", {"C/QV/PRG", "C/QV/TMP", "C/QV/DTA", "C/QV/RAZ"});
  ws.FixClock("20240315", "103000");
  for (const char* f : {"QVMANX1.so", "QVMANX1.qvf", "QVMANPU.so", "QVMAN18.so"}) ws.Install(f);
  std::vector<std::string> items;
  items.reserve(kItems);
  for (int k = 1; k <= kItems; ++k) {
    std::string r(rec::kItemRecordLength, ' ');
    rec::InitNewItem(r.data());
    r.replace(0, 20, Code(k));
    r.replace(it::kDescription.offset, 13, "ITEM DE TESTE");
    r.replace(it::kEan.offset, 13, Ean(k));
    r.replace(it::kPurchaseFactor.offset, 5, "00001");
    items.push_back(r);
  }
  qv::testing::PutRecords(rec::ItemFileDescriptor(), "C:\\QV\\DTA\\QVMAN02.DTA", items);
  ws.Write("C/QV/TMP/NOTA.XML", Invoice());

  auto import = [&] {
    ws.UseScript("expect MOSTRAR\n  set GARAGEM 1\n  action R\n");
    std::string user = "BENCH     ", factor = "0000010000", name(90, ' ');
    name.replace(0, 8, "NOTA.XML");
    std::string cnpj(14, ' '), number(8, ' ');
    qv::loader::CallProgram("C:\\QV\\PRG\\QVMANX1", {{user.data(), 10}, {factor.data(), 10},
                                                    {name.data(), 90}, {cnpj.data(), 14},
                                                    {number.data(), 8}});
    // The number comes back before the stock is entered: an import that
    // entered only some items (or none) says so in a message.
    for (const std::string& line : ws.Transcript()) {
      if (line.find(" MENSAGEM ") != std::string::npos) return false;
    }
    return number == "00004321";
  };
  if (!import()) state.SkipWithError("the first import did not enter every item");  // makes the ledgers
  for (auto _ : state) {
    if (!import()) state.SkipWithError("an import did not enter every item");
  }
  state.counters["entries"] = benchmark::Counter(kInvoiceItems * state.iterations());
}
BENCHMARK(BM_ImportFourHundredItems)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
