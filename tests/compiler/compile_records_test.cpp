// The records a compile keeps for an observer: one entry for each record
// of the format the readers read, numbered as the provenance of the cells
// and of the scenario table gives them. Fields that open no record (empty
// fields, empty lines, words of no format) are keyword candidates too, but
// leave no entry behind: a text of millions of them would otherwise keep
// an entry for each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compile_context.h"
#include "compiler/memorizza_dati.h"
#include "compiler/route_model.h"
#include "compiler/source_store.h"

namespace scenario {
namespace {

struct Listener : CompileObserver {
  void error_recorded(const ErrorEvent& e) override { errors.push_back(e); }
  std::vector<ErrorEvent> errors;
};

struct Compiled {
  RouteModel model;
  RecordReads records;
  std::vector<ErrorEvent> errors;
};

Compiled compile(const std::string& line, const std::string& train) {
  Compiled c;
  reset_model(c.model, 1);
  MemorySources sources(line, train);
  Listener listener;
  CompileContext ctx(c.model, sources, &listener);
  memorizza_dati(ctx);
  c.records = std::move(ctx.records);
  c.errors = std::move(listener.errors);
  return c;
}

std::vector<std::string> keywords_of(const RecordReads& records) {
  std::vector<std::string> out;
  for (const RecordRead& r : records) out.push_back(r.keyword);
  return out;
}

TEST(CompileRecords, FieldsThatOpenNoRecordLeaveNoEntry) {
  const std::string filler[] = {"", std::string(5000, ','), std::string(5000, '\n'), "x\r\nparola, 12\r\n"};
  for (const std::string& f : filler) {
    SCOPED_TRACE(f.substr(0, 20));
    const std::string line = "[generale]\r\n" + f + "lunghezza percorso, 10000\r\n" + f + "[cartelli]\r\n" + f +
                             "cartello_indicatore, 1700, (P.253)\r\n" + f + "pendenza, 100, 5\r\n" + f + "[fine]\r\n";
    const std::string train = "[generale]\r\n" + f + "numero vetture, 16\r\n" + f + "velocita, 100, x\r\n" + f;
    const Compiled c = compile(line, train);
    EXPECT_EQ(keywords_of(c.records), (std::vector<std::string>{"lunghezza percorso", "cartello_indicatore", "pendenza",
                                                                "numero vetture", "velocita"}));
    // The numbers the provenance gives still name the records.
    const CellOrigin board = c.model.provenance.cells.at(35);
    ASSERT_EQ(c.model.cell(35).kind, cell_kind::kSignBoard);
    EXPECT_EQ(c.records.at(static_cast<size_t>(board.record)).keyword, "cartello_indicatore");
    EXPECT_EQ(c.records.at(static_cast<size_t>(board.record)).fields.size(), 2u);
    // And so does the error that ends the reading.
    ASSERT_EQ(c.errors.size(), 1u);
    EXPECT_EQ(c.errors[0].code, 25);
    ASSERT_GE(c.errors[0].record_index, 0);
    EXPECT_EQ(c.records.at(static_cast<size_t>(c.errors[0].record_index)).keyword, "velocita");
  }
}

}  // namespace
}  // namespace scenario
