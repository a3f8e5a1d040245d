// scenario explain and the data it shows: every error code's example,
// compiled in memory through the real compiler, records exactly that code;
// every record's example row reads cleanly with the field table; and the
// command shows codes and records, and refuses what it does not know.
#include "tools/cli/explain_command.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/run_sequence.h"
#include "compiler/compile_context.h"
#include "compiler/error_table.h"
#include "compiler/record_examples.h"
#include "compiler/source_fields.h"
#include "compiler/source_formats.h"
#include "compiler/source_store.h"
#include "output/memorizza_percorso.h"
#include "scenario/dati.h"
#include "tools/diagnostics/diagnostics.h"
#include "tools/session/check_sources.h"
#include "tests/support/captured_output.h"
#include "tests/support/file_bytes.h"

namespace scenario::tool {
namespace {

using scenario::testing::Captured;

Captured explain(const std::vector<std::string>& words, bool json = false) {
  return scenario::testing::captured([&](std::FILE* out, std::FILE* err) { return run_explain(words, json, out, err); });
}

std::vector<std::string> codes_recorded(const ErrorExample& example) {
  const ExampleTexts texts = example_texts(example);
  MemorySources store;
  if (texts.line) store.set(SourceKind::kLine, *texts.line);
  store.set(SourceKind::kTrain, texts.train);
  RouteModel model;
  model.route_name = "Esempio";
  model.train_number = "1";
  ErrorCollector collector;
  CompileContext ctx{model, store, &collector};
  const PercorsoResult result = compile_scenario(ctx, 1);
  std::vector<std::string> codes;
  for (const auto& e : collector.errors) codes.push_back(std::to_string(e.code));
  codes.push_back("ErrorCode " + std::to_string(model.ErrorCode));
  if (result.failed_check != 0) codes.push_back("final check " + std::to_string(result.failed_check));
  return codes;
}

// The codes of the diagnostics check gives for the example.
std::vector<int32_t> codes_checked(const ErrorExample& example) {
  const ExampleTexts texts = example_texts(example);
  CheckInput in;
  in.line_file = "Esempio_linea.txt";
  in.train_file = "Esempio_1-.txt";
  in.line_bytes = texts.line ? std::string_view(*texts.line) : std::string_view();
  in.train_bytes = texts.train;
  in.route = "Esempio";
  in.train = "1";
  std::vector<int32_t> codes;
  for (const Diagnostic& d : check_sources(in).diagnostics)
    if (d.code) codes.push_back(*d.code);
  return codes;
}

// A code of the compile is recorded once and stays in ErrorCode; a final
// check records nothing and fails with its number; check gives a warning's
// example that warning (the compile may refuse what follows from the slip).
TEST(ErrorExamples, EachRecordsExactlyItsCode) {
  for (const ErrorInfo& e : error_table()) {
    if (e.stage == ErrorStage::kWarning) {
      const std::vector<int32_t> checked = codes_checked(e.example);
      EXPECT_NE(std::find(checked.begin(), checked.end(), e.code), checked.end()) << "the example of warning " << e.code;
      continue;
    }
    const std::vector<std::string> expected =
        e.stage == ErrorStage::kFinalCheck
            ? std::vector<std::string>{"ErrorCode 0", "final check " + std::to_string(e.code)}
            : std::vector<std::string>{std::to_string(e.code), "ErrorCode " + std::to_string(e.code)};
    EXPECT_EQ(codes_recorded(e.example), expected) << "the example of error " << e.code;
  }
}

TEST(ErrorExamples, TextsAreCrLfWithTheRepeatedLineWrittenOut) {
  const auto info = error_info(203);
  ASSERT_TRUE(info);
  const ExampleTexts texts = example_texts(info->example);
  ASSERT_TRUE(texts.line);
  EXPECT_EQ(texts.line->find("\n"), texts.line->find("\r\n") + 1);
  EXPECT_NE(texts.line->find("cartello_indicatore, 1000, (P.1)\r\ncartello_indicatore, 1100, (P.1)\r\n"),
            std::string::npos);
  EXPECT_NE(texts.line->find("cartello_indicatore, 9000, (P.1)\r\n[fine]\r\n"), std::string::npos);
  EXPECT_EQ(texts.train, "[generale]\r\nvelocita, 0, 100\r\n[fine]\r\n");
  EXPECT_FALSE(example_texts(error_info(101)->example).line);
}

// The lines of a built-in text.
using scenario::testing::crlf_lines;

TEST(RecordExamples, EachRowReadsCleanlyWithItsFields) {
  const std::vector<std::string> line_text = crlf_lines(dati_linea(kRouteName).bytes);
  const std::vector<std::string> train_text = crlf_lines(dati_treno(kRouteName, kTrainNumber).bytes);
  const std::pair<std::span<const formats::RecordFormat>, const std::vector<std::string>*> parts[] = {
      {formats::general_records(), &line_text},
      {formats::line_records(), &line_text},
      {formats::train_records(), &train_text},
  };
  for (const auto& [records, built_in] : parts) {
    for (const formats::RecordFormat& r : records) {
      const formats::RecordExample& example = formats::record_example(r);
      const std::string row(example.row);
      const std::string text = row + "\r\n";
      SourceFields in(SourceKind::kTrain, text);
      const Field keyword = in.text();
      EXPECT_TRUE(keywords::matches(r.keyword, keyword.text)) << row;
      try {
        const formats::RecordValues values(in, r);
        // Only an empty field may follow, as a trailing space leaves one.
        while (!in.eof()) EXPECT_EQ(in.text().text, "") << row << ": fields are left after the record";
      } catch (const RuntimeFailure& f) {
        ADD_FAILURE() << row << ": " << f.message;
      }
      if (example.built_in) {
        EXPECT_NE(std::find(built_in->begin(), built_in->end(), row), built_in->end())
            << row << " is no line of the built-in text";
      }
    }
  }
}

TEST(ExplainCommand, CodesShowMeaningCauseRemedyAndExample) {
  const Captured r = explain({"16"});
  EXPECT_EQ(r.status, 0) << r.err;
  const ErrorInfo info = *error_info(16);
  for (std::string_view part : {std::string_view("error 16: "), info.meaning, info.cause, info.remedy,
                                std::string_view("train source (ROUTE_TRAIN-.txt):\n    [generale]\n    [segnali]\n"
                                                 "    segnale, 2800,")})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
  EXPECT_LT(r.out.find("train source"), r.out.find("line source (ROUTE_linea.txt), any that compiles"));

  // A repeated line shows once, with how often it stands there.
  const Captured many = explain({"203"});
  EXPECT_NE(many.out.find("    cartello_indicatore, 1000, (P.1)\n    ... the line above 81 times in all, each 100 m"),
            std::string::npos)
      << many.out;

  const Captured js = explain({"206"}, true);
  EXPECT_EQ(js.status, 0);
  const auto j = nlohmann::json::parse(js.out);
  EXPECT_EQ(j["code"], 206);
  EXPECT_EQ(j["sets_position"], true);
  EXPECT_EQ(j["example"]["train_source"], example_texts(error_info(206)->example).train);
  EXPECT_EQ(j["example"]["line_source"], "[generale]\r\nlunghezza percorso, 10000\r\n[fine]\r\n");
}

TEST(ExplainCommand, EveryRecordShowsItsFieldsInOrderAndItsExample) {
  for (const auto records : {formats::general_records(), formats::line_records(), formats::train_records()}) {
    for (const formats::RecordFormat& r : records) {
      const Captured c = explain({std::string(r.keyword.written)});
      EXPECT_EQ(c.status, 0) << r.keyword.written << c.err;
      size_t at = c.out.find(std::string(r.keyword.written) + " (");
      EXPECT_EQ(at, 0u) << c.out;
      for (const formats::FieldFormat& f : r.fields) {
        const size_t next = c.out.find("  " + std::string(f.name) + " ", at);
        EXPECT_NE(next, std::string::npos) << r.keyword.written << ": " << f.name << "\n" << c.out;
        at = next == std::string::npos ? at : next;
      }
      EXPECT_NE(c.out.find("Example:\n    " + std::string(formats::record_example(r).row) + "\n"), std::string::npos);
    }
  }
}

TEST(ExplainCommand, KeywordsMatchAsTheCompilerMatchesThem) {
  struct Case {
    std::vector<std::string> words;
    std::string shows;  // a record's keyword as written, "" for none
  };
  const Case cases[] = {
      {{"lunghezza", "percorso"}, "lunghezza percorso"},
      {{"Lunghezza percorso"}, "lunghezza percorso"},  // letter case ignored for this row
      {{"curvas4"}, "curvad1"},                        // every curve keyword opens the curve record
      {{"ripetizione segnali 4 codici"}, "ripetizione segnali 9 codici"},
      // A word of what a record is, when no keyword matches.
      {{"tunnel"}, "montagna"},
      {{"Galleria"}, "montagna"},
  };
  for (const Case& c : cases) {
    const Captured r = explain(c.words);
    EXPECT_EQ(r.status, 0) << c.words[0] << r.err;
    EXPECT_EQ(r.out.rfind(c.shows + " (", 0), 0u) << c.words[0] << "\n" << r.out;
  }
  const Captured js = explain({"segnale"}, true);
  const auto j = nlohmann::json::parse(js.out);
  ASSERT_EQ(j["records"].size(), 1u);
  EXPECT_EQ(j["records"][0]["fields"].size(), formats::train_record(keywords::kSignal).fields.size());
  EXPECT_EQ(j["records"][0]["fields"][0]["expects"],
            formats::expects(formats::train_record(keywords::kSignal).fields[0]));
}

// A field's row says what the compiler does with it, as the field table
// describes it: a station's length gives the zone by the kind, the
// simulator's own values are said to be its, and the curve record lists the
// radius of each class.
TEST(ExplainCommand, FieldsSayWhatTheCompilerDoesWithThem) {
  const Captured station = explain({"stazione"});
  ASSERT_EQ(station.status, 0) << station.err;
  EXPECT_NE(station.out.find("posizione - lunghezza to posizione + lunghezza for kinds 7 and 8"), std::string::npos)
      << station.out;
  EXPECT_EQ(station.out.find("the length of the station zone"), std::string::npos) << station.out;
  const Captured background = explain({"sfondo uno"});
  EXPECT_NE(background.out.find("kept in long1 of record 85; its meaning is the simulator's"), std::string::npos)
      << background.out;
  const Captured curve = explain({"curvas6"});
  EXPECT_NE(curve.out.find("  curvad6, curvas6  radius 333 m\n"), std::string::npos) << curve.out;
  EXPECT_NE(curve.out.find("  curvad1, curvas1  radius 10000 m\n"), std::string::npos) << curve.out;
  const auto j = nlohmann::json::parse(explain({"curvad4"}, true).out);
  ASSERT_EQ(j["records"][0]["classes"].size(), 6u);
  EXPECT_NEAR(j["records"][0]["classes"][3]["radius_m"].get<double>(), 1000.0, 0.01);
  const auto fields = nlohmann::json::parse(explain({"stazione"}, true).out)["records"][0]["fields"];
  EXPECT_EQ(fields[2]["meaning"], formats::describe(formats::train_record(keywords::kStation).fields[2]));
}

// A warning is explained as a warning: what --allow and --deny do with it,
// and, for a slip that loses data, that it is an error unless allowed.
TEST(ExplainCommand, WarningsSayWhatAllowAndDenyDo) {
  struct Case {
    const char* code;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"301", {"warning 301: ", "--allow 301 leaves it out, --deny 301 makes it an error",
               "Example: check of these sources gives warning 301", "pendenza, 100 , 3"}},
      {"307", {"warning 307: ", "a slip that loses data: an error of check and compile; --allow 307 makes it a warning",
               "pendneza, 100, 3"}},
  };
  for (const Case& c : cases) {
    const Captured r = explain({c.code});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& part : c.says) EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
  }
  EXPECT_EQ(nlohmann::json::parse(explain({"321"}, true).out)["kind"], "slip");
  // An example's bytes that are no UTF-8 (a UTF-16 byte-order mark) reach
  // the JSON as the Windows-1252 letters the compiler reads.
  const Captured utf16 = explain({"309"}, true);
  EXPECT_EQ(utf16.status, 0) << utf16.err;
  EXPECT_EQ(nlohmann::json::parse(utf16.out)["example"]["line_source"].get<std::string>().rfind("\xC3\xBF\xC3\xBE\r\n", 0),
            0u);
  const Captured all = explain({}, true);
  EXPECT_EQ(nlohmann::json::parse(all.out)["codes"].size(), error_table().size());
  EXPECT_EQ(nlohmann::json::parse(explain({"310"}, true).out)["kind"], "warning");
  EXPECT_EQ(nlohmann::json::parse(explain({"16"}, true).out)["kind"], "error");
}

// The final checks are explained as the codes of the compile are, and say
// that they stop the compile with nothing written.
TEST(ExplainCommand, TheFinalChecksAreExplained) {
  for (const char* code : {"1250", "1251"}) {
    const Captured r = explain({code});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("final check ") + code), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("track cell 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("segnale, 0,"), std::string::npos) << r.out;
  }
}

TEST(ExplainCommand, UnknownCodesAndKeywordsExit64WithHelp) {
  struct Case {
    std::vector<std::string> words;
    std::string says;
  };
  const Case cases[] = {
      {{"14"}, "there is no error code 14; the codes are 1 to 13, 15 to 22, 24, 25, 101 to 103, 200 to 206, 300 to 323, 350 "
                "to 356, 360 to 362, 370, 1250, 1251"},
      {{"1252"}, "there is no error code 1252"},
      {{"99999999999999999999"}, "there is no error code"},
      {{"segnalle"}, "did you mean segnale?"},
      {{"sfondo Uno"}, "did you mean sfondo uno?"},  // a case-sensitive keyword
      {{"treno"}, "is neither an error code nor a field that opens a record (scenario explain lists"},
  };
  for (const Case& c : cases) {
    const Captured r = explain(c.words);
    EXPECT_EQ(r.status, 64) << c.words[0];
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(ExplainCommand, NothingGivenListsEveryCodeAndKeyword) {
  const Captured r = explain({});
  EXPECT_EQ(r.status, 0);
  for (const ErrorInfo& e : error_table()) EXPECT_NE(r.out.find(std::string(e.meaning)), std::string::npos);
  for (const auto records : {formats::general_records(), formats::line_records(), formats::train_records()})
    for (const formats::RecordFormat& rec : records)
      EXPECT_NE(r.out.find("  " + std::string(rec.keyword.written) + " "), std::string::npos) << rec.keyword.written;
}

}  // namespace
}  // namespace scenario::tool
