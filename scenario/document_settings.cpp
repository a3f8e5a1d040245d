#include "scenario/document_settings.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "compiler/error_codes.h"

#include "scenario/line_list.h"
#include "scenario/text_file.h"

namespace scenario {

namespace {

// A part of a line: its text (spaces around it dropped) and where it
// starts, in characters from 1.
struct Piece {
  std::string_view text;
  int column = 1;
  [[nodiscard]] FieldPlace place(int line) const { return {line, column, characters(text)}; }
  static int characters(std::string_view utf8) {
    int n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
  }
};

bool is_space(char c) { return c == ' ' || c == '\t'; }

// The piece of `text` (which starts at column) with its spaces dropped.
Piece trimmed_piece(std::string_view text, int column) {
  while (!text.empty() && is_space(text.front())) {
    text.remove_prefix(1);
    ++column;
  }
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return {text, column};
}

// The first comma-separated piece and the rest after its comma; no rest
// (column 0) when there is no comma.
struct Split {
  Piece first;
  Piece rest;
  int comma = 0;  // the comma's column; 0 without one
};
Split first_field(const Piece& p) {
  const size_t comma = p.text.find(',');
  if (comma == std::string_view::npos) return {trimmed_piece(p.text, p.column), {{}, 0}, 0};
  const int comma_column = p.column + Piece::characters(p.text.substr(0, comma));
  return {trimmed_piece(p.text.substr(0, comma), p.column), trimmed_piece(p.text.substr(comma + 1), comma_column + 1),
          comma_column};
}

std::optional<int> whole_number(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

bool all_digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Minutes with at most one decimal after a point, "1.0", "2", "-0.5", as tenths.
std::optional<int> minutes_in_tenths(std::string_view s) {
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  const size_t point = s.find('.');
  const std::string_view whole = s.substr(0, point);
  std::string_view tenth = point == std::string_view::npos ? std::string_view("0") : s.substr(point + 1);
  if (tenth.empty()) tenth = "0";
  if (!all_digits(whole) || !all_digits(tenth) || tenth.size() != 1) return std::nullopt;
  const auto w = whole_number(whole);
  if (!w || *w > 9999) return std::nullopt;
  const int tenths = *w * 10 + (tenth.front() - '0');
  return negative ? -tenths : tenths;
}

bool read_speed(std::string_view value, std::optional<int>& into) {
  const auto v = whole_number(value);
  if (!v || *v <= 0) return false;
  into = *v;
  return true;
}

// What reading one line found besides its setting.
struct LineRead {
  int line = 0;
  std::vector<SettingsProblem>* problems = nullptr;
  void problem(int32_t code, const Piece& at, std::string message) const {
    if (problems) problems->push_back({line, at.column, Piece::characters(at.text), code, std::move(message)});
  }
};

// Reads the value of a key into the settings; false when it does not read.
using Reader = bool (*)(const Piece& value, const LineRead& l, DocumentSettings& s);

struct Key {
  std::string_view name;
  std::string_view expects;  // what the value must be, for the message
  Reader read;
  bool single = true;  // one setting: a later line replaces an earlier one
};

// A recovery: "1.0, Valdimora"; minutes written with a decimal comma,
// "1,0, Valdimora", are read as meant and told.
bool read_recovery(const Piece& value, const LineRead& l, DocumentSettings& s) {
  Split parts = first_field(value);
  auto tenths = minutes_in_tenths(parts.first.text);
  if (tenths && parts.first.text.find('.') == std::string_view::npos && parts.rest.column > 0) {
    const Split after = first_field(parts.rest);
    if (all_digits(after.first.text) && after.rest.column > 0 && !after.rest.text.empty()) {
      const std::string written = std::string(parts.first.text) + "," + std::string(after.first.text);
      const Piece comma{std::string_view(",").substr(0, 1), parts.comma};
      const auto meant = after.first.text.size() == 1
                             ? minutes_in_tenths(std::string(parts.first.text) + "." + std::string(after.first.text))
                             : std::nullopt;
      if (!meant) {
        l.problem(error::kSettingsDecimalComma, comma,
                  "the minutes \"" + written +
                      "\" are written with a decimal comma, which also separates the values, and have more than one "
                      "decimal: the line is passed over");
        return true;
      }
      l.problem(error::kSettingsDecimalComma, comma,
                "the minutes \"" + written + "\" are written with a decimal comma, which also separates the values; read as " +
                    std::string(parts.first.text) + "." + std::string(after.first.text));
      tenths = meant;
      parts.rest = after.rest;
    }
  }
  if (!tenths || parts.rest.text.empty()) return false;
  s.recoveries.push_back({std::string(parts.rest.text), *tenths, parts.rest.place(l.line)});
  return true;
}

bool read_prescriptions(const Piece& value, const LineRead& l, DocumentSettings& s) {
  const Split parts = first_field(value);
  const auto n = whole_number(parts.first.text);
  if (!n || *n < 1 || parts.rest.text.empty()) return false;
  s.prescriptions.push_back({*n, std::string(parts.rest.text), parts.first.place(l.line)});
  return true;
}

bool read_slowdown_stations(const Piece& value, const LineRead& l, DocumentSettings& s) {
  const Split parts = first_field(value);
  const auto n = whole_number(parts.first.text);
  if (!n || *n < 1 || parts.rest.text.empty()) return false;
  s.slowdown_stations.push_back(
      {*n, std::string(parts.rest.text), parts.first.place(l.line), parts.rest.place(l.line)});
  return true;
}

constexpr Key kKeys[] = {
    {"classificazione", "a text", [](const Piece& v, const LineRead& l, DocumentSettings& s) {
       s.classification = v.text;
       s.places.classification = v.place(l.line);
       return true;
     }},
    {"massa bloccata", "a text", [](const Piece& v, const LineRead& l, DocumentSettings& s) {
       s.locked_mass = v.text;
       s.places.locked_mass = v.place(l.line);
       return true;
     }},
    {"categoria", "a text", [](const Piece& v, const LineRead& l, DocumentSettings& s) {
       s.category = std::string(v.text);
       s.places.category = v.place(l.line);
       return true;
     }},
    {"velocita massima", "a speed in km/h", [](const Piece& v, const LineRead& l, DocumentSettings& s) {
       if (!read_speed(v.text, s.top_speed)) return false;
       s.places.top_speed = v.place(l.line);
       return true;
     }},
    {"velocita senza ripetizione", "a speed in km/h", [](const Piece& v, const LineRead&, DocumentSettings& s) {
       std::optional<int> speed;
       if (!read_speed(v.text, speed)) return false;
       s.speed_without_repetition = *speed;
       return true;
     }},
    {"linea", "a text", [](const Piece& v, const LineRead& l, DocumentSettings& s) {
       s.line_name = std::string(v.text);
       s.places.line_name = v.place(l.line);
       return true;
     }},
    {"recupero", "minutes and a station, \"1.0, Valdimora\"", read_recovery, false},
    {"prescrizioni", "a slowdown's number and letters, \"2, B-C\"", read_prescriptions, false},
    {"fra le stazioni", "a slowdown's number and the text of its stations, \"2, Borgo - Villa\"",
     read_slowdown_stations, false},
    {"nota in calce", "a text", [](const Piece& v, const LineRead& l, DocumentSettings& s) {
       s.footnote = v.text;
       s.places.footnote = v.place(l.line);
       return true;
     }},
    {"modifica", "a text", [](const Piece& v, const LineRead&, DocumentSettings& s) {
       s.changes.emplace_back(v.text);
       return true;
     }, false},
    {"paragrafo", "a text", [](const Piece& v, const LineRead&, DocumentSettings& s) {
       s.paragraphs.emplace_back(v.text);
       return true;
     }, false},
    {"ringraziamenti", "a text", [](const Piece& v, const LineRead&, DocumentSettings& s) {
       s.thanks = v.text;
       return true;
     }},
    {"autore", "a text", [](const Piece& v, const LineRead&, DocumentSettings& s) {
       s.author = v.text;
       return true;
     }},
};

constexpr auto key_names() {
  std::array<std::string_view, std::size(kKeys)> names{};
  for (size_t i = 0; i < std::size(kKeys); ++i) names[i] = kKeys[i].name;
  return names;
}
constexpr auto kKeyNames = key_names();

const Key* key_named(std::string_view name) {
  for (const Key& k : kKeys)
    if (k.name == name) return &k;
  return nullptr;
}

// The built-in train's settings, one line of its file per literal.
// clang-format off
constexpr std::string_view kBuiltinSettings[] = {
    "classificazione, INTERCITY",
    "massa bloccata, 800T",
    "recupero, 1.0, Valdimora",
    "recupero, 1.0, Monteleone Scalo",
    "recupero, 1.0, Riofreddo",
    "recupero, 1.0, Belvedere",
    "recupero, 1.0, Mirbosco Sud",
    "prescrizioni, 2, B-C",
    "nota in calce, Dalle ore 23.30 alle ore 4.30 velocità massima 160 Km/h.",
    "modifica, Inserito ripetizione segnali a nove codici con relativi abbattimenti.",
    "modifica, Inseriti tre rallentamenti con il relativo ordine di rallentamento (Modulo M. 3).",
    "modifica, Rivisti i limiti di velocità della linea e gli orari di tutte le località di servizio.",
    "modifica, Aggiornate le aderenze lungo la linea, più basse in galleria e nel tratto di Sorbolo Monte.",
    "modifica, Aggiunta la scheda treno con la pagina in bianco da compilare per altri treni.",
    "paragrafo, Il treno 731 è un Intercity di 16 carrozze, 800 tonnellate di massa bloccata e il 130% di massa frenata, ammesso a 200 km/h (categoria V200 C). Parte da Corvale alle 12.05 e arriva a Mirbosco alle 14.37 dopo 218 chilometri e diciotto fermate intermedie. La scheda treno riporta per ogni località la progressiva chilometrica, le velocità ammesse da quel punto in avanti, l'orario e gli eventuali minuti di recupero; gli orari tra parentesi sono orari di transito nelle località dove il treno non ferma. Tenete sempre a portata di mano la scheda e l'ordine di rallentamento: il viaggio è lungo e i limiti cambiano spesso.",
    "paragrafo, Si parte da Corvale a 30 km/h fino all'uscita dal piazzale; dal km 1,250 si può salire a 100 km/h e, dopo la fermata di Corvale Borgo, a 130 km/h. Al km 9, prima di Sant'Ilario, c'è subito il primo rallentamento: 80 km/h per 800 metri. Il binario in quel punto è in rettifilo e invita ad accelerare, ma il rallentamento va rispettato per tutta la sua lunghezza; attenzione anche all'aderenza, più bassa proprio in quel tratto.",
    "paragrafo, Dal km 11, poco prima di Sant'Ilario, fino a Mirbosco la linea è attrezzata con la ripetizione segnali a nove codici: in cabina arriva l'aspetto del segnale successivo e, prima dei rallentamenti e dei segnali a via impedita, i codici vengono abbattuti per tempo. Prima del km 11 la ripetizione non c'è e ci si affida soltanto ai segnali laterali. La colonna No Rs della scheda indica la velocità ammessa senza ripetizione segnali, mai oltre 150 km/h: è quella da rispettare se la ripetizione si guasta.",
    "paragrafo, Dopo Fontebella, al km 23,450, il treno lascia la linea di Corvale e si immette sulla linea principale, la cui progressiva chilometrica in quel punto è 194,950 e da lì scende fino a zero a Mirbosco; il cartello al bivio riporta entrambe le progressive. Sulla scheda quindi i chilometri crescono fino al bivio e calano da Casalvecchio in poi, e anche i cippi citati nell'ordine di rallentamento seguono la progressiva della linea principale.",
    "paragrafo, Il tratto di montagna comincia dopo Valdimora: si attraversa una breve galleria con aderenza ridotta e si sale con pendenze fino al 5 per mille verso Colle Alto, il punto più alto della linea a 812 metri sul livello del mare. Tra Pietrafitta e Colle Alto, al km 165, si trova il secondo rallentamento, 40 km/h per 400 metri, in piena salita e con tutte e tre le prescrizioni A, B e C. Non perdete troppa velocità prima del rallentamento e ripartite con dolcezza dopo, aiutandovi con la sabbia se le ruote slittano.",
    "paragrafo, Da Colle Alto comincia la lunga discesa verso San Vito al Bosco e Castelmerlo, con pendenze fino al 16 per mille: è il tratto più impegnativo per la frenatura. Con 800 tonnellate al gancio la velocità va tenuta sotto controllo con una frenatura moderata e continua, senza aspettare l'ultimo momento; una frenata brusca in discesa allunga gli spazi di arresto e rischia di far pattinare le ruote.",
    "paragrafo, Da Borgo Ferrato a Belvedere la linea corre in pianura con diversi tratti a 200 km/h, interrotti da riduzioni di velocità a Monteleone Scalo, prima di Riofreddo e dopo Ferriera. Le località di Acquaviva Alta, Torre dei Gelsi, Villanova Sabbioni e Case Nuove sono attraversate senza fermata: il loro orario di transito serve a controllare l'andamento della corsa, e i minuti di recupero indicati alle stazioni principali permettono di rientrare in orario dopo un ritardo.",
    "paragrafo, Il terzo rallentamento è al km 60, tra Ferriera e Canneto: 80 km/h per 300 metri, con la prescrizione A. La velocità va rispettata con tutto il treno, quindi si può riprendere ad accelerare solo quando anche l'ultima carrozza ha superato la fine del rallentamento, cioè circa 400 metri dopo il cartello che lo chiude.",
    "paragrafo, Dopo Sorbolo Monte la linea scende verso Lagoscuro e passa nella galleria di Lagoscuro, lunga 100 metri; dalla stazione di Lagoscuro la velocità scende a 90 km/h. Fino a Vignale l'aderenza è la più bassa di tutta la linea: in caso di pioggia anticipate le frenate e usate la sabbia con giudizio, perché la dotazione deve bastare fino a Mirbosco. Ricordate anche che dalle 23.30 alle 4.30 la velocità massima della linea è di 160 km/h, come riportato in fondo a ogni pagina della scheda treno: per la corsa pomeridiana del 731 il limite non si applica, ma vale per ogni treno notturno che percorre la stessa linea.",
    "paragrafo, L'arrivo a Mirbosco chiede attenzione: dopo Mirbosco Sud la velocità scende per gradi a 110, 90, 60, 45 e infine 30 km/h, e poco prima della stazione si entra nell'ultima galleria, lunga 300 metri. Presentatevi al segnale di protezione già alla velocità giusta e fermate il treno con precisione al marciapiede: l'orario di arrivo è alle 14.37.",
    "ringraziamenti, Grazie a tutti quelli che hanno provato le versioni precedenti e hanno segnalato errori e suggerimenti.",
    "autore, Paolo Gualandri",
    kEndMarker,
};
// clang-format on

DocumentSettings read_builtin_settings() {
  std::vector<SettingsProblem> problems;
  const std::span<const std::string_view> lines = builtin_settings_text();
  DocumentSettings settings = read_document_settings(lines.first(lines.size() - 1), &problems);
  if (!problems.empty()) built_in_document_fault("document settings", problems.front().message);
  return settings;
}

}  // namespace

std::optional<int> settings_top_speed(const DocumentSettings& s) {
  if (s.top_speed) return s.top_speed;
  if (!s.category || s.category->size() < 2 || s.category->front() != 'V') return std::nullopt;
  const std::string_view digits = std::string_view(*s.category).substr(1);
  const auto end = digits.find_first_not_of("0123456789");
  const auto speed = whole_number(digits.substr(0, end));
  if (!speed || *speed <= 0) return std::nullopt;
  return speed;
}

std::string settings_file_name(std::string_view route, std::string_view train) {
  return std::string(route) + "_" + std::string(train) + "_documenti.txt";
}

std::span<const std::string_view> settings_keys() { return kKeyNames; }

DocumentSettings read_document_settings(std::span<const std::string_view> lines,
                                        std::vector<SettingsProblem>* problems) {
  DocumentSettings s;
  // The line that last gave each single setting.
  std::array<FieldPlace, std::size(kKeys)> given{};
  int number = 0;
  for (std::string_view text : lines) {
    ++number;
    const Piece line = trimmed_piece(text, 1);
    if (line.text.empty()) continue;
    const LineRead l{number, problems};
    const Split split = first_field(line);
    const Piece& key = split.first;
    const Key* found = key_named(key.text);
    if (!found) {
      // A key after the value: "INTERCITY, classificazione".
      std::optional<Piece> later;
      for (Split rest = split; rest.rest.column > 0 && !later;) {
        rest = first_field(rest.rest);
        if (key_named(rest.first.text)) later = rest.first;
      }
      if (later) {
        l.problem(error::kSettingsKeyAfterValue, *later,
                  "the key \"" + std::string(later->text) + "\" stands after its value; the line is passed over");
      } else {
        const size_t before = problems ? problems->size() : 0;
        l.problem(error::kSettingsUnknownKey, key,
                  "\"" + std::string(key.text) + "\" is no key of the document settings" +
                      (split.comma == 0 ? " (the line has no comma after a key)" : "") + "; the line is passed over");
        if (problems && problems->size() > before) problems->back().unknown_key = std::string(key.text);
      }
      continue;
    }
    const Piece value = split.comma == 0 ? Piece{{}, key.column + Piece::characters(key.text)} : split.rest;
    if (split.comma == 0 || !found->read(value, l, s)) {
      l.problem(error::kSettingsValueUnread, split.comma == 0 ? key : value,
                "\"" + std::string(found->name) + "\" needs " + std::string(found->expects) + ", not \"" +
                    std::string(value.text) + "\"; the line is passed over");
      continue;
    }
    const size_t k = static_cast<size_t>(found - kKeys);
    if (found->single && given[k].line > 0) {
      // The earlier line no longer counts.
      if (problems)
        problems->push_back({given[k].line, given[k].column, given[k].length, error::kSettingsGivenAgain,
                             "\"" + std::string(found->name) + "\" is given again on line " + std::to_string(number) +
                                 ", which counts instead of this line"});
    }
    given[k] = key.place(number);
  }
  // A station's recovery or a slowdown's stations given again: the last line counts.
  auto given_again = [&](const FieldPlace& earlier, int later, std::string what) {
    if (problems)
      problems->push_back({earlier.line, earlier.column, earlier.length, error::kSettingsGivenAgain,
                           what + " is given again on line " + std::to_string(later) +
                               ", which counts instead of this line"});
  };
  for (size_t i = 0; i < s.recoveries.size(); ++i)
    for (size_t j = i + 1; j < s.recoveries.size(); ++j)
      if (s.recoveries[j].station == s.recoveries[i].station) {
        given_again(s.recoveries[i].station_at, s.recoveries[j].station_at.line,
                    "the recovery at \"" + s.recoveries[i].station + "\"");
        break;
      }
  for (size_t i = 0; i < s.slowdown_stations.size(); ++i)
    for (size_t j = i + 1; j < s.slowdown_stations.size(); ++j)
      if (s.slowdown_stations[j].slowdown == s.slowdown_stations[i].slowdown) {
        given_again(s.slowdown_stations[i].at, s.slowdown_stations[j].at.line,
                    "the stations of slowdown " + std::to_string(s.slowdown_stations[i].slowdown));
        break;
      }
  if (problems)
    std::stable_sort(problems->begin(), problems->end(),
                     [](const SettingsProblem& a, const SettingsProblem& b) { return a.line < b.line; });
  return s;
}

std::span<const std::string_view> builtin_settings_text() { return kBuiltinSettings; }

const DocumentSettings& builtin_document_settings() {
  static const DocumentSettings settings = read_builtin_settings();
  return settings;
}

}  // namespace scenario
