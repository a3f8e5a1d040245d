#include "scenario/document_settings.h"

#include <charconv>

#include "scenario/line_list.h"
#include "scenario/text_file.h"

namespace scenario {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The value's first field and the rest after its comma.
std::pair<std::string_view, std::string_view> first_field(std::string_view value) {
  const size_t comma = value.find(',');
  if (comma == std::string_view::npos) return {trimmed(value), {}};
  return {trimmed(value.substr(0, comma)), trimmed(value.substr(comma + 1))};
}

std::optional<int> whole_number(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Minutes with at most one decimal, "1.0", "2", "-0.5", as tenths.
std::optional<int> minutes_in_tenths(std::string_view s) {
  const bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  const size_t point = s.find_first_of(".,");
  const std::string_view whole = s.substr(0, point);
  std::string_view tenth = point == std::string_view::npos ? std::string_view("0") : s.substr(point + 1);
  if (tenth.empty()) tenth = "0";
  const auto w = whole_number(whole);
  const auto t = whole_number(tenth);
  if (!w || *w < 0 || *w > 9999 || !t || tenth.size() != 1 || *t < 0) return std::nullopt;
  const int tenths = *w * 10 + *t;
  return negative ? -tenths : tenths;
}

using Reader = bool (*)(std::string_view value, DocumentSettings& s);

struct Key {
  std::string_view name;
  std::string_view expects;  // what the value must be, for the message
  Reader read;
};

bool read_speed(std::string_view value, std::optional<int>& into) {
  const auto v = whole_number(value);
  if (!v || *v <= 0) return false;
  into = *v;
  return true;
}

constexpr Key kKeys[] = {
    {"classificazione", "a text", [](std::string_view v, DocumentSettings& s) {
       s.classification = v;
       return true;
     }},
    {"massa bloccata", "a text", [](std::string_view v, DocumentSettings& s) {
       s.locked_mass = v;
       return true;
     }},
    {"categoria", "a text", [](std::string_view v, DocumentSettings& s) {
       s.category = std::string(v);
       return true;
     }},
    {"velocita massima", "a speed in km/h", [](std::string_view v, DocumentSettings& s) {
       return read_speed(v, s.top_speed);
     }},
    {"velocita senza ripetizione", "a speed in km/h", [](std::string_view v, DocumentSettings& s) {
       std::optional<int> speed;
       if (!read_speed(v, speed)) return false;
       s.speed_without_repetition = *speed;
       return true;
     }},
    {"linea", "a text", [](std::string_view v, DocumentSettings& s) {
       s.line_name = std::string(v);
       return true;
     }},
    {"recupero", "minutes and a station, \"1.0, Valdimora\"", [](std::string_view v, DocumentSettings& s) {
       const auto [minutes, station] = first_field(v);
       const auto tenths = minutes_in_tenths(minutes);
       if (!tenths || station.empty()) return false;
       s.recoveries.push_back({std::string(station), *tenths});
       return true;
     }},
    {"prescrizioni", "a slowdown's number and letters, \"2, B-C\"", [](std::string_view v, DocumentSettings& s) {
       const auto [number, letters] = first_field(v);
       const auto n = whole_number(number);
       if (!n || *n < 1 || letters.empty()) return false;
       s.prescriptions.push_back({*n, std::string(letters)});
       return true;
     }},
    {"nota in calce", "a text", [](std::string_view v, DocumentSettings& s) {
       s.footnote = v;
       return true;
     }},
    {"modifica", "a text", [](std::string_view v, DocumentSettings& s) {
       s.changes.emplace_back(v);
       return true;
     }},
    {"paragrafo", "a text", [](std::string_view v, DocumentSettings& s) {
       s.paragraphs.emplace_back(v);
       return true;
     }},
    {"ringraziamenti", "a text", [](std::string_view v, DocumentSettings& s) {
       s.thanks = v;
       return true;
     }},
    {"autore", "a text", [](std::string_view v, DocumentSettings& s) {
       s.author = v;
       return true;
     }},
};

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
  DocumentSettings settings = read_document_settings(builtin_settings_text(), &problems);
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

DocumentSettings read_document_settings(std::span<const std::string_view> lines,
                                        std::vector<SettingsProblem>* problems) {
  DocumentSettings s;
  int number = 0;
  for (std::string_view line : lines) {
    ++number;
    if (line == kEndMarker) break;
    if (trimmed(line).empty()) continue;
    const auto [key, value] = first_field(line);
    const Key* found = nullptr;
    for (const Key& k : kKeys) {
      if (k.name == key) found = &k;
    }
    auto problem = [&](std::string message) {
      if (problems) problems->push_back({number, std::move(message)});
    };
    // Appended piece by piece: g++ 12 warns falsely of "\"" + std::string.
    std::string named = "\"";
    named.append(key).append("\"");
    if (!found) {
      problem(named.append(" is no key of the document settings"));
    } else if (!found->read(value, s)) {
      named.append(" needs ").append(found->expects).append(", not \"").append(value).append("\"");
      problem(std::move(named));
    }
  }
  return s;
}

std::span<const std::string_view> builtin_settings_text() { return kBuiltinSettings; }

const DocumentSettings& builtin_document_settings() {
  static const DocumentSettings settings = read_builtin_settings();
  return settings;
}

}  // namespace scenario
