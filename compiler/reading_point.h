// Where a compile's reading stands as a line record or a train record
// begins: the keyword candidate just read, where the reader stands after
// it, and what the phase carries from one record to the next. With a copy
// of the model and of the records entered as they were at that point, a
// compile can take reading up again there (memorizza_dati_from) instead of
// reading both texts again from their start: the authoring tool's read-on,
// which leaves out one more refused record at a time, does so. A compile
// that nobody observes takes no such point and is not changed by any of
// this.
#pragma once

#include "compiler/compile_context.h"
#include "compiler/field_reader.h"
#include "compiler/line_records.h"
#include "compiler/train_reader.h"

namespace scenario {

struct ReadingPoint {
  SourceKind file = SourceKind::kLine;  // kLine: a line record after the general section; kTrain: a train record
  FieldReader::Position after;          // the reader, just after the candidate
  Field candidate;                      // the keyword candidate, not yet entered
  LineLoop line{};                      // with kLine
  TrainState train{};                   // with kTrain
};

// Hears each point as reading passes it, before the record is entered.
class ReadingObserver {
 public:
  virtual ~ReadingObserver() = default;
  virtual void record_starts(const CompileContext& ctx, const ReadingPoint& point) = 0;
};

}  // namespace scenario
