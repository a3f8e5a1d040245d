/*
 * Reads the three binary files of a compiled scenario back into model values, checking each size
 * and type code before the read it guards, so a bad file yields a message with a byte offset.
 * Track cells and the fixed fields of scenario records are read field by field in the order the
 * shared layout tables give, so reading follows the same field order as writing.
 * read_scenario_records keeps every record it read whole, so a caller can still show part of a
 * damaged file, while decode_scenario_file accepts only a complete one. The profile file is read
 * twice: once to validate and count its tagged elements, then to store their values.
 */
#include "output/decoders.h"

#include <type_traits>

#include "output/binary_layouts.h"
#include "output/byte_reader.h"
#include "output/encoders.h"

namespace scenario {

namespace {

// A Decoded with no value, so it tests false, and with the message as its error.
template <class T>
Decoded<T> failure(std::string message) {
  Decoded<T> d;
  d.error = std::move(message);
  return d;
}

// The suffix every message uses to name a position: at(30) gives " at offset 30".
std::string at(size_t offset) { return " at offset " + std::to_string(offset); }

}  // namespace

Decoded<TrackGrid> decode_track_file(std::string_view bytes) {
  if (bytes.empty()) return failure<TrackGrid>("the track file is empty");
  // The offset reported is where the cut cell starts: with 15-byte cells, 31 bytes report offset
  // 30.
  if (bytes.size() % kTrackCellBytes != 0)
    return failure<TrackGrid>("the size " + std::to_string(bytes.size()) + " bytes is not a whole number of " +
                              std::to_string(kTrackCellBytes) + "-byte cells: the last cell is cut short" +
                              at(bytes.size() / kTrackCellBytes * kTrackCellBytes));
  const size_t cells = bytes.size() / kTrackCellBytes;
  // grid_end_for gives the last cell index, hence the + 1 to count cells; the check comes before
  // the grid is allocated.
  if (cells > static_cast<size_t>(grid_end_for(kMaxRouteLength)) + 1)
    return failure<TrackGrid>("the file holds " + std::to_string(cells) + " cells, more than a route of at most " +
                              std::to_string(kMaxRouteLength) + " m can have");
  TrackGrid grid(cells);
  ByteReader r(bytes);
  // Each field takes the type its layout entry declares, so the reader moves by exactly that
  // field's width.
  for (TrackCell& c : grid) {
    layout::for_each_field(layout::kTrackCell, [&](const auto& f) {
      c.*f.member = r.get<typename std::remove_cvref_t<decltype(f)>::Type>();
    });
  }
  Decoded<TrackGrid> d;
  d.value = std::move(grid);
  return d;
}

ScenarioRecordsRead read_scenario_records(std::string_view bytes) {
  ScenarioRecordsRead out;
  ByteReader r(bytes);
  // The length word closes the fields before the text; the rest follows it.
  constexpr size_t kBeforeText = layout::kRecordBeforeText;
  constexpr size_t kAfterText = layout::kRecordAfterText;
  // Every record checks for its head and length word first, then for its text and tail, so no read
  // passes the end of the bytes.
  for (int i = 0; i < kScenarioRecords; ++i) {
    const size_t start = r.offset();
    if (!r.has(kBeforeText)) {
      out.error = "record " + std::to_string(i) + " is cut short" + at(start) + ": the file ends " +
                  std::to_string(r.remaining()) + " bytes into it, before its text length";
      return out;
    }
    ScenarioRecord rec;
    const auto get = [&](const auto& f) { rec.*f.member = r.get<typename std::remove_cvref_t<decltype(f)>::Type>(); };
    layout::for_each_field(layout::kRecordHead, get);
    const size_t n = r.u16();
    // The length word is already consumed, so the bytes left from the record's start are
    // remaining() plus kBeforeText, as the message reports.
    if (!r.has(n + kAfterText)) {
      out.error = "record " + std::to_string(i) + " is cut short" + at(start) + ": it needs " +
                  std::to_string(kRecordFixedBytes + n) + " bytes (a text of " + std::to_string(n) +
                  "), the file has " + std::to_string(r.remaining() + kBeforeText) + " left";
      return out;
    }
    rec.text.assign(r.bytes(n));
    layout::for_each_field(layout::kRecordTail, get);
    out.table[static_cast<size_t>(i)] = std::move(rec);
    // Raised only once a record is stored, so on an early return whole counts the records read
    // complete.
    out.whole = i + 1;
  }
  // Trailing bytes set an error but leave table and whole filled.
  if (r.remaining() != 0)
    out.error = std::to_string(r.remaining()) + " bytes follow the last of the " + std::to_string(kScenarioRecords) +
                " records" + at(r.offset());
  return out;
}

Decoded<ScenarioTable> decode_scenario_file(std::string_view bytes) {
  ScenarioRecordsRead read = read_scenario_records(bytes);
  // Any error, trailing bytes included, rejects the whole file.
  if (!read.error.empty()) return failure<ScenarioTable>(std::move(read.error));
  Decoded<ScenarioTable> d;
  d.value = std::move(read.table);
  return d;
}

Decoded<LineProfile> decode_profile_file(std::string_view bytes) {
  // First pass: check every type code and size, and count the elements.
  size_t count = 0;
  ByteReader r(bytes);
  while (r.remaining() != 0) {
    const size_t start = r.offset();
    if (!r.has(layout::kProfileTypeCodeBytes))
      return failure<LineProfile>("the last element is cut short" + at(start) + ": one byte of its type code");
    const uint16_t code = r.u16();
    size_t value_bytes = 0;
    // An empty element has no value bytes, so its has(0) never fails and this text is never shown.
    const char* what = "";
    switch (code) {
      case static_cast<uint16_t>(ProfileType::kEmpty):
        break;
      case static_cast<uint16_t>(ProfileType::kInt16):
        value_bytes = layout::profile_value_bytes(ProfileType::kInt16);
        what = "a 16-bit integer needs 2 bytes after its type code";
        break;
      case static_cast<uint16_t>(ProfileType::kDouble):
        value_bytes = layout::profile_value_bytes(ProfileType::kDouble);
        what = "a double needs 8 bytes after its type code";
        break;
      default:
        return failure<LineProfile>("element " + std::to_string(count) + " has the type code " + std::to_string(code) +
                                    at(start) +
                                    "; a line profile holds only 0 (empty), 2 (16-bit integer) and 5 (double)");
    }
    if (!r.has(value_bytes))
      return failure<LineProfile>("element " + std::to_string(count) + " is cut short" + at(start) + ": " + what);
    // The value is skipped here; the second pass reads it.
    r.bytes(value_bytes);
    ++count;
  }
  // Every loop turn either counts an element or returns, so count is zero only for empty input.
  if (count == 0) return failure<LineProfile>("the line profile file is empty");
  if (count % 2 != 0)
    return failure<LineProfile>("the file holds " + std::to_string(count) +
                                " elements, an odd number: the x and y halves must be the same length");
  const size_t half = count / 2;
  if (half > static_cast<size_t>(kMaxRouteLength + kGridMargin) + 1)
    return failure<LineProfile>("the plan has " + std::to_string(half) + " points, more than a route of at most " +
                                std::to_string(kMaxRouteLength) + " m can have");

  // Second pass: the values, x half then y half.
  Decoded<LineProfile> d;
  // Points are indexed 0 to half - 1, the range m covers below.
  d.value.emplace(static_cast<int32_t>(half - 1));
  LineProfile& p = *d.value;
  ByteReader v(bytes);
  // The first pass validated every element, so this pass reads without checks. With count 6, half
  // is 3: elements 0 to 2 are x of points 0 to 2, elements 3 to 5 their y. An empty element leaves
  // that point's axis unset.
  for (size_t i = 0; i < count; ++i) {
    const int axis = i < half ? 0 : 1;
    const auto m = static_cast<int32_t>(i < half ? i : i - half);
    switch (static_cast<ProfileType>(v.u16())) {
      case ProfileType::kEmpty:
        break;
      case ProfileType::kInt16:
        p.set_int16(m, axis, v.i16());
        break;
      case ProfileType::kDouble:
        p.set_double(m, axis, v.f64());
        break;
    }
  }
  return d;
}

}  // namespace scenario
