#include "scenario/train_records.h"

#include <algorithm>
#include <optional>
#include <span>

#include "compiler/arith.h"
#include "compiler/field_reader.h"
#include "compiler/keywords.h"
#include "compiler/memorizza_dati.h"
#include "compiler/route_model.h"
#include "compiler/source_formats.h"
#include "scenario/cp1252.h"

namespace scenario {

namespace {

namespace kw = keywords;

// Listening makes the compile keep every record it entered.
class Listening : public CompileObserver {
 public:
  void error_recorded(const ErrorEvent&) override {}
};

// The fields of one record of the table, as the compile read them.
class ReadFields {
 public:
  ReadFields(const formats::RecordFormat& format, std::span<const FieldPlace> places, const FieldTexts& texts)
      : format_(format), places_(places), texts_(texts) {}

  [[nodiscard]] FieldPlace place(std::string_view name) const {
    for (size_t i = 0; i < format_.fields.size(); ++i)
      if (format_.fields[i].name == name) return places_[i];
    return {};
  }
  [[nodiscard]] std::string_view text(std::string_view name) const {
    const FieldPlace p = place(name);
    return texts_.at(p.line, p.column, p.length).value_or(std::string_view());
  }
  // The compile read the field in its type's range: it converts again.
  [[nodiscard]] int32_t number(std::string_view name) const {
    return static_cast<int32_t>(parse_number(text(name)).value_or(0));
  }
  [[nodiscard]] std::string name_text() const {
    for (size_t i = 0; i < format_.fields.size(); ++i)
      if (format_.fields[i].type == formats::FieldType::kText) {
        const FieldPlace p = places_[i];
        return cp1252_to_utf8(texts_.at(p.line, p.column, p.length).value_or(std::string_view()));
      }
    return {};
  }

 private:
  const formats::RecordFormat& format_;
  std::span<const FieldPlace> places_;
  const FieldTexts& texts_;
};

void take_record(kw::Train row, const RecordRead& read, const ReadFields& f, TrainRecords& out) {
  switch (row) {
    case kw::kStation: {
      StationRecord s;
      s.position = f.number("posizione");
      s.kind = f.number("tipo");
      s.length = f.number("lunghezza");
      // Worked out in 64 bits and kept in 32 as the fields are: hours far
      // outside the day wrap rather than overflow.
      s.time_of_day = low32((int64_t{f.number("ore")} * 60 + f.number("minuti")) * 60 + f.number("secondi"));
      s.name = f.name_text();
      s.position_field = f.place("posizione");
      s.seconds_field = f.place("secondi");
      for (const formats::FieldFormat& field : formats::train_record(row).fields)
        if (field.type == formats::FieldType::kText) s.name_field = f.place(field.name);
      out.stations.push_back(std::move(s));
      break;
    }
    case kw::kSpeed:
      out.speed_limits.push_back(
          {f.number("posizione"), f.number("velocita"), f.place("posizione"), f.place("velocita")});
      break;
    case kw::kSlowdown: {
      SlowdownRecord s{f.number("x"), f.number("v"), f.number("l"), f.number("f_tt") != 0, f.number("f_ta") != 0,
                       f.number("d_v")};
      s.keyword = {read.at.line, read.at.column, static_cast<int>(std::min<size_t>(read.keyword.size(), 1u << 20))};
      s.speed_field = f.place("v");
      s.length_field = f.place("l");
      out.slowdowns.push_back(std::move(s));
      break;
    }
    case kw::kBrakedMass:
      out.braked_mass_percent = f.number("percentuale");
      out.braked_mass_field = f.place("percentuale");
      break;
    default:
      break;
  }
}

}  // namespace

int TrainRecords::limit_at(int32_t position) const {
  int limit = 0;
  for (const SpeedLimitRecord& s : speed_limits) {
    if (s.position > position) break;
    limit = s.limit;
  }
  return limit;
}

TrainRecords train_records(const RecordReads& records, std::string_view train_bytes) {
  const FieldTexts texts(train_bytes);
  TrainRecords out;
  for (const RecordRead& read : records) {
    if (read.at.file != SourceKind::kTrain || read.fields.empty()) continue;
    // One keyword may open the records of several rows, each reading its
    // fields after the one before.
    size_t next = 0;
    kw::for_each_match(kw::kTrainRows, read.keyword, [&](size_t row) {
      const formats::RecordFormat& format = formats::train_record(static_cast<kw::Train>(row));
      if (read.fields.size() - next < format.fields.size()) return false;
      const std::span<const FieldPlace> places(read.fields.begin() + static_cast<std::ptrdiff_t>(next),
                                               format.fields.size());
      take_record(static_cast<kw::Train>(row), read, ReadFields(format, places, texts), out);
      next += format.fields.size();
      return true;
    });
  }
  return out;
}

}  // namespace scenario

namespace scenario {

CompiledRecords compiled_train_records(std::string_view line_bytes, std::string_view train_bytes) {
  RouteModel model;
  MemorySources sources{std::string(line_bytes), std::string(train_bytes)};
  Listening listening;
  CompileContext ctx{model, sources, &listening};
  reset_model(model, 0);
  memorizza_dati(ctx);
  return {train_records(ctx.records, train_bytes), model.ErrorCode};
}

}  // namespace scenario
