/*
 * Turns an Effect into the words that explain and the format docs print, and maps a value to the
 * byte a cell run stores. effect_text switches on the kind. It builds its phrase from cell_words
 * for the rounding formula and byte_words for how the byte holds the value. For the zone kind it
 * uses zone_words, which walks kZoneShapes to describe every station zone. The simulator note goes
 * last, after any phrase. cell_byte_value applies each byte's forward rule by calling
 * gradient_byte, speed_byte, adhesion_byte or montagna_cell_type.
 */
#include "compiler/field_effects.h"

#include "compiler/arith.h"
#include "compiler/cell_values.h"
#include "compiler/line_objects.h"
#include "compiler/station_kinds.h"

namespace scenario::formats {

namespace {

// The montagna phrase names kMarkedMontagnaAbove twice, as both the amount taken off and the
// threshold; the final return covers values outside the enum.
std::string byte_words(CellByte byte) {
  switch (byte) {
    case CellByte::kGradient:
      return "plus 100 in their gradient byte";
    case CellByte::kSpeed:
      return "in fifths (halves to even) in their speed byte";
    case CellByte::kAdhesion:
      return "in their adhesion byte (its low 8 bits)";
    case CellByte::kMontagna:
      return "in their montagna byte, less " + std::to_string(kMarkedMontagnaAbove) + " above " +
             std::to_string(kMarkedMontagnaAbove);
  }
  return {};
}

// A stretch starts at round(p / 50), while an object sits one cell further: with "posizione",
// kObject gives "round(posizione / 50 + 1)".
std::string cell_words(CellOf cell, const std::string& metres) {
  return cell == CellOf::kStretch ? "round(" + metres + " / 50)" : "round(" + metres + " / 50 + 1)";
}

// "posizione - lunghezza", "posizione + lunghezza/2", "posizione + 150".
std::string reach_words(const ZoneReach& r, char sign) {
  std::string out = "posizione";
  // half_lengths counts halves of lunghezza: 0 leaves it out, 1 writes "/2", 2 writes it whole,
  // and any other n writes " * n/2". For example, 3 halves with metres 150 and sign '+' gives
  // "posizione + lunghezza * 3/2 + 150".
  if (r.half_lengths != 0) {
    out += std::string(" ") + sign + " lunghezza";
    if (r.half_lengths != 2) out += r.half_lengths == 1 ? "/2" : " * " + std::to_string(r.half_lengths) + "/2";
  }
  if (r.metres != 0) out += std::string(" ") + sign + " " + std::to_string(r.metres);
  return out;
}

// The last shape is described as covering every other kind, whatever its own kinds are; two
// adjacent kinds are joined by "and" ("kinds 3 and 4"), and wider spans by "to" ("kinds 3 to 6").
std::string kinds_words(const ZoneShape& z, bool last) {
  if (last) return "every other kind, passing places too";
  if (z.first_kind == z.last_kind) return "kind " + std::to_string(z.first_kind);
  return "kinds " + std::to_string(z.first_kind) + (z.last_kind == z.first_kind + 1 ? " and " : " to ") +
         std::to_string(z.last_kind);
}

std::string zone_words() {
  std::string out = "the zone along the line runs from ";
  for (size_t i = 0; i < std::size(kZoneShapes); ++i) {
    const ZoneShape& z = kZoneShapes[i];
    const bool last = i + 1 == std::size(kZoneShapes);
    // Shapes are separated by "; ", and the last one by "; and from".
    if (i > 0) out += last ? "; and from " : "; from ";
    out += reach_words(z.back, '-') + " to " + reach_words(z.ahead, '+') + " for " + kinds_words(z, last);
    if (z.flag3_lengthens) out += ", " + std::to_string(kFlag3Lengthening) + " m further when flag3 is not 0";
  }
  return out + "; a place the train stops at has its stop cell in the zone's last cell";
}

}  // namespace

std::string effect_text(const Effect& e, std::string_view field) {
  const std::string name(field);
  std::string out;
  switch (e.kind) {
    case EffectKind::kNone:
      break;
    case EffectKind::kKept:
      // A single record is named alone; a range reads "one of records first to last".
      out = "kept in " + std::string(member_name(e.member)) + " of " +
            (e.first_record == e.last_record
                 ? "record " + std::to_string(e.first_record)
                 : "one of records " + std::to_string(e.first_record) + " to " + std::to_string(e.last_record));
      // The extra amount is mentioned only when a field is named in added_with.
      if (!e.added_with.empty())
        out += ", plus " + std::to_string(e.added) + " when " + std::string(e.added_with) + " is 1";
      break;
    case EffectKind::kCellRun:
      // An empty `to` means the run lasts until the next record's cell; otherwise it ends at
      // round(to / 50 - 1).
      out = "the cells from " + cell_words(CellOf::kStretch, std::string(e.from)) +
            (e.to.empty() ? " up to the next record's cell" : " to round(" + std::string(e.to) + " / 50 - 1)") +
            " keep it " + byte_words(e.byte);
      break;
    case EffectKind::kObject:
      // The field's own name is the position, offset by `from` when one is set: with from
      // "posizione", field "d" and kObject, the result is "round((posizione + d) / 50 + 1)".
      out = "places " + std::string(e.object) + " in cell " +
            cell_words(e.cell, e.from.empty() ? name : "(" + std::string(e.from) + " + " + name + ")");
      break;
    case EffectKind::kZone:
      out = zone_words();
      break;
  }
  // The "; " joiner is dropped when nothing precedes it, so kNone with the simulator flag gives
  // the note alone, and kNone without it gives an empty string.
  if (e.simulator) out += std::string(out.empty() ? "" : "; ") + "its meaning is the simulator's";
  return out;
}

uint8_t cell_byte_value(CellByte byte, int64_t value) {
  switch (byte) {
    case CellByte::kGradient:
      return gradient_byte(value);
    case CellByte::kSpeed:
      // The speed and montagna rules take the low 32 bits first; a value that speed_byte rejects
      // is stored as 0.
      return speed_byte(low32(value)).value_or(0);
    case CellByte::kAdhesion:
      return adhesion_byte(value);
    case CellByte::kMontagna:
      return low8(montagna_cell_type(low32(value)));
  }
  return 0;
}

}  // namespace scenario::formats
