// Warnings for records that the compile reads in an order or a layout the
// author most likely did not mean: runs (gradients, speed limits, adhesion)
// and stations out of rising order, curves that overlap, a montagna written
// end before start, a signal and a code reduction written at the same metre
// that fall into different cells, a train source without "[generale]", and
// a keyword that is its text's last field, which is never read.
#pragma once

#include <string>
#include <vector>

#include "tools/diagnostics.h"
#include "tools/record_warnings_reader.h"

namespace scenario::tool {

void line_order_warnings(const std::string& file, const SourceRecords& source, const DiagnosticSink& found);
void train_order_warnings(const std::string& file, const SourceRecords& source, const DiagnosticSink& found);

}  // namespace scenario::tool
