#include "tools/cli/commands.h"

#include <memory>

#include "tools/cli/dump_command.h"
#include "tools/cli/exit_status.h"
#include "tools/cli/explain_command.h"
#include "tools/cli/init_command.h"
#include "tools/cli/scenario_diff_command.h"
#include "tools/cli/shared_options.h"
#include "tools/lsp/lsp_command.h"

namespace scenario::tool {

namespace {

void declare_compile(CLI::App& c, CommandLine& g) {
  CompileOptions& o = g.compile;
  add_sources(c, o);
  c.add_flag("--no-profile", o.no_profile, "Do not build the plan of the line (no ROUTE_linea.dat)");
  c.add_option("--out", o.out_dir, "Directory for the compiled files (default: the current directory)")
      ->type_name("DIR");
  add_json(c, o.json);
  c.add_flag("--write-on-error", o.write_on_error,
             "Write the files even when the compile records an error, as the one-shot run does");
  c.add_flag("--documents", o.documents,
             "Write the three driver documents too, in the same set as the compiled files");
}

void declare_documents(CLI::App& c, CommandLine& g) {
  DocumentsOptions& o = g.documents;
  add_sources(c, o);
  c.add_option("--out", o.out_dir, "Directory for the documents (default: the current directory)")->type_name("DIR");
  add_json(c, o.json);
}

void declare_check(CLI::App& c, CommandLine& g) {
  add_sources(c, g.check);
  c.add_flag("--no-profile", g.check.no_profile, "Check as a compile without the plan of the line");
  add_json(c, g.check.json);
  c.add_flag("--fix", g.check.fix,
             "Write the sources with the fixes that keep the author's intent (a separator, a misspelt keyword or "
             "header, a value as it is stored), report each and those left for the editor, and check them again; "
             "nothing is written when two fixes would change the same text");
}

void declare_init(CLI::App& c, CommandLine& g) {
  c.add_option("DIR", g.init_dir, "Directory to write into (created when missing)")->required()->type_name("DIR");
  c.add_flag("--force", g.init_force, "Replace files that exist with other content");
  c.add_flag("--blank", g.init_blank,
             "Write the short blank scenario instead: Nuova_linea.txt, Nuova_1-.txt and the guide Nuova_guida.txt");
}

void declare_dump(CLI::App& c, CommandLine& g) {
  c.add_option("FILE", g.dump_file, "The scenario, track or line profile file")->required()->type_name("FILE");
  add_json(c, g.dump_json, "JSON lines: one object per record, cell or point");
}

void declare_plot(CLI::App& c, CommandLine& g) {
  PlotOptions& o = g.plot;
  c.add_option("FILES", o.files, "TRACK_FILE [PROFILE_FILE], or LINE_SOURCE TRAIN_SOURCE")
      ->required()
      ->expected(1, 2)
      ->type_name("FILE");
  c.add_option("--out", o.out, "The SVG file to write")->required()->type_name("FILE.svg");
  add_input_encoding(c, o.sources.encoding, "Encoding of source files: windows-1252 (the default) or utf-8");
  add_warning_choices(c, o.sources.allow, o.sources.deny);
  c.add_option_function<double>(
       "--from", [&o](double km) { o.from_km = km; }, "Draw from this kilometre on (from the start of the grid)")
      ->type_name("KM");
  c.add_option_function<double>(
       "--to", [&o](double km) { o.to_km = km; }, "Draw up to this kilometre (from the start of the grid)")
      ->type_name("KM");
}

void declare_report(CLI::App& c, CommandLine& g) {
  ReportOptions& o = g.report;
  c.add_option("FILES", o.files, "LINE_SOURCE TRAIN_SOURCE, or TRACK_FILE [SCENARIO_FILE] [PROFILE_FILE]")
      ->required()
      ->expected(1, 3)
      ->type_name("FILE");
  c.add_option("--out", o.out, "The HTML file to write")->required()->type_name("FILE.html");
  add_names(c, o.sources.route, o.sources.train, "the file names", "the file names");
  add_input_encoding(c, o.sources.encoding, "Encoding of source files: windows-1252 (the default) or utf-8");
  add_warning_choices(c, o.sources.allow, o.sources.deny);
}

void declare_explain(CLI::App& c, CommandLine& g) {
  c.add_option("CODE_OR_KEYWORD", g.explain_words,
               "An error code (16) or a keyword field (segnale, lunghezza percorso)")
      ->type_name("WORDS");
  add_json(c, g.explain_json, "Print one JSON object");
}

void declare_decompile(CLI::App& c, CommandLine& g) {
  DecompileOptions& o = g.decompile;
  c.add_option("DIR_OR_FILES", o.inputs, "A directory with ROUTE_TRAIN.sim, or the .sim, .dat and _linea.dat files")
      ->required()
      ->expected(1, 3)
      ->type_name("PATH");
  c.add_option("--out", o.out_dir, "Directory for ROUTE_linea.txt and ROUTE_TRAIN-.txt")->required()->type_name("DIR");
  add_names(c, o.route, o.train, "the file names", "the file names");
  c.add_flag("--force", o.force, "Replace sources that exist with other content");
}

void declare_diff(CLI::App& c, CommandLine& g) {
  c.add_option("OLD", g.diff_old, "A directory with a compiled scenario, or one file of it")->required()->type_name("PATH");
  c.add_option("NEW", g.diff_new, "The same for the other scenario")->required()->type_name("PATH");
  add_json(c, g.diff_json, "Print one JSON object");
}

void declare_watch(CLI::App& c, CommandLine& g) {
  WatchOptions& o = g.watch;
  add_sources(c, o);
  c.add_flag("--no-profile", o.no_profile, "Compile without the plan of the line (no ROUTE_linea.dat)");
  c.add_option_function<std::string>(
       "--out", [&o](const std::string& dir) { o.out_dir = dir; },
       "Write the compiled files into DIR at each round, as compile does")
      ->type_name("DIR");
  c.add_flag("--write-on-error", o.write_on_error, "With --out, write the files even when a round finds an error");
  c.add_flag("--documents", o.documents, "With --out, write the three driver documents too, in the same set");
  // --serve alone serves on the default port.
  auto port = std::make_shared<int>(kDefaultWatchPort);
  CLI::Option* serve = c.add_option("--serve", *port,
                                    "Serve the round's report page on 127.0.0.1:PORT (default 8731; 0 picks a free "
                                    "port and prints the address); the open page follows every save")
                           ->type_name("PORT")
                           ->expected(0, 1)
                           ->default_str("8731")
                           ->check(CLI::Range(0, 65535));
  c.parse_complete_callback([&o, serve, port] {
    if (serve->count()) o.serve = static_cast<uint16_t>(*port);
  });
}

void declare_timing(CLI::App& c, CommandLine& g) {
  TimingOptions& o = g.timing;
  TimingParameters& t = o.timing;
  add_sources(c, o);
  c.add_flag("--no-profile", o.no_profile, "Read the sources as a compile without the plan of the line");
  add_json(c, o.json, "Print one JSON object: the parameters, the sections and the speed profile");
  c.add_option("--accel", t.accel, "Acceleration on the level, in m/s2 (default 0.5)")
      ->type_name("M_S2")
      ->check(CLI::Range(0.01, 5.0));
  c.add_option("--decel", t.decel, "Braking deceleration, in m/s2 (default 0.5)")
      ->type_name("M_S2")
      ->check(CLI::Range(0.01, 5.0));
  c.add_option("--dwell", t.dwell, "Seconds the train stands at each intermediate stop (default 30)")
      ->type_name("SECONDS")
      ->check(CLI::Range(0.0, 3600.0));
  c.add_option_function<int>(
       "--max-speed", [&t](int kmh) { t.max_speed = kmh; }, "The train's maximum speed, in km/h (default 200)")
      ->type_name("KMH")
      ->check(CLI::Range(5, 500));
  c.add_option("--coach-length", t.coach_length, "Length of one coach, in m: the train is coaches x this (default 26.4)")
      ->type_name("M")
      ->check(CLI::Range(0.0, 100.0));
}
void declare_nothing(CLI::App&, CommandLine&) {}

int run_compile_command(const CommandLine& g, std::FILE* out, std::FILE* err) { return run_compile(g.compile, out, err); }
int run_documents_command(const CommandLine& g, std::FILE* out, std::FILE* err) {
  return run_documents(g.documents, out, err);
}
int run_check_command(const CommandLine& g, std::FILE* out, std::FILE* err) { return run_check(g.check, out, err); }
int run_init_command(const CommandLine& g, std::FILE* out, std::FILE* err) {
  return run_init(g.init_dir, g.init_force, out, err, g.init_blank ? InitContent::kBlank : InitContent::kBuiltIn);
}
int run_dump_command(const CommandLine& g, std::FILE* out, std::FILE* err) {
  return run_dump(g.dump_file, g.dump_json, out, err);
}
int run_plot_command(const CommandLine& g, std::FILE* out, std::FILE* err) { return run_plot(g.plot, out, err); }
int run_report_command(const CommandLine& g, std::FILE* out, std::FILE* err) { return run_report(g.report, out, err); }
int run_explain_command(const CommandLine& g, std::FILE* out, std::FILE* err) {
  return run_explain(g.explain_words, g.explain_json, out, err);
}
int run_decompile_command(const CommandLine& g, std::FILE* out, std::FILE* err) {
  return run_decompile(g.decompile, out, err);
}
int run_diff_command(const CommandLine& g, std::FILE* out, std::FILE* err) {
  return run_diff(g.diff_old, g.diff_new, g.diff_json, out, err);
}
int run_watch_command(const CommandLine& g, std::FILE* out, std::FILE* err) { return run_watch(g.watch, out, err); }
int run_timing_command(const CommandLine& g, std::FILE* out, std::FILE* err) { return run_timing(g.timing, out, err); }
int run_lsp_command(const CommandLine&, std::FILE*, std::FILE*) {
  return run_lsp() == LspEnd::kShutDownFirst ? kExitClean : kExitNotShutDown;
}

constexpr Tool kTools[] = {
    {"compile", "Compile a line source and a train source into the simulator's files",
     "Writes ROUTE_linea.dat, ROUTE_TRAIN.sim and ROUTE_TRAIN.dat, byte for byte as the one-shot run would, into "
     "DIR (made when missing). Every problem of both sources is reported. The source files are only read. Exit 0 "
     "clean, 1 an error was found (nothing written, unless --write-on-error), 2 fatal (nothing written), 64 usage, "
     "74 input/output.",
     declare_compile, run_compile_command},
    {"check", "Report every problem of a line source and a train source; write nothing",
     "Reads on past every refused record, as if it were left out, so that one run lists every problem of both "
     "files. Exit 0 no error (warnings allowed), 1 an error, 2 the compile would write nothing, 64 usage, 74 a "
     "source cannot be read.",
     declare_check, run_check_command},
    {"init", "Write the built-in scenario's sources and documents, as a starting point",
     "Writes Corvale_Mirbosco_linea.txt, Corvale_Mirbosco_731-.txt and the three driver documents, byte for "
     "byte as the one-shot run writes them. Does not compile. Exit 0 done, 73 a file exists with other "
     "content (nothing written), 74 input/output.",
     declare_init, run_init_command},
    {"documents", "Write the driver documents of a train: timetable sheet, slowdown order and notes",
     "Writes ROUTE_TRAIN_scheda_treno.txt, ROUTE_TRAIN_rallentamenti.txt and ROUTE_TRAIN_note.txt (Windows-1252, "
     "CR LF) into DIR as one set, made from the sources and the settings ROUTE_TRAIN_documenti.txt beside the train "
     "source (or --settings FILE); what the sources do not hold takes its default. A value that does not fit its "
     "column is cut, with a warning. Exit 0 written, 1 written but the sources hold an error, 2 nothing written "
     "(the train's records do not read), 64 usage, 74 input/output.",
     declare_documents, run_documents_command},
    {"dump", "Show what a compiled file holds: .sim, .dat or _linea.dat",
     "Checks the markers 610 and 5121 and recomputes both check codes; a track file with its scenario file "
     "beside it is decompiled, and each value no source can give is listed. Exit 0 done, 1 a check does not "
     "match or a value no source can give, 65 malformed file, 74 cannot read.",
     declare_dump, run_dump_command},
    {"plot", "Draw a scenario as an SVG picture",
     "Draws the plan of the line, the gradient, curve, speed limit and adhesion strips along it (the value of each "
     "gradient and speed limit step where there is room), the stations, signals, slowdowns, boards and cab-code "
     "points at their positions, and a legend; --from and --to draw one stretch of the grid. From sources it "
     "prints the diagnostics of check, marks each at its place, and draws the scenario read on past every refused "
     "record, saying where the compile stops. "
     "Exit 0 drawn, 1 drawn but the sources recorded an error, 2 nothing to draw, 64 usage (also: a stretch that "
     "does not run forward or lies outside the grid), 65 malformed file, 74 input/output.",
     declare_plot, run_plot_command},
    {"report", "Write the whole scenario as one interactive HTML page",
     "One self-contained page: the plan, the kilometre posts, gradient, curves, speed limit, adhesion and "
     "montagna strips, a lane for each kind of object, every diagnostic at its place, and tables of stations, "
     "the timetable, slowdowns and signals. A page of sources shows the scenario read on past every refused "
     "record, saying where the compile stops. Exit 0 written, 1 written but the sources hold an error or a check "
     "code does not match, 2 nothing to draw, 64 usage, 65 malformed file, 74 input/output.",
     declare_report, run_report_command},
    {"explain", "Explain an error code, or a record keyword and its fields",
     "For a code: its meaning, cause, remedy and sources that record it. For a keyword, matched as the compiler "
     "matches it: the record's fields in order with unit, meaning and range, and an example row. With nothing "
     "given, lists every code and keyword. Exit 0, 64 unknown code or keyword.",
     declare_explain, run_explain_command},
    {"decompile", "Write the line and train sources that compile back to a compiled scenario",
     "Compiles the sources it writes and compares them with the files byte for byte; lists what it cannot explain. "
     "Exit 0 round trip exact, 1 something unexplained (the closest sources are written), 64 usage, 73 a source "
     "exists with other content (nothing written), 74 input/output.",
     declare_decompile, run_decompile_command},
    {"diff", "List what differs between two compiled scenarios",
     "Exit 0 identical, 1 they differ, 64 usage, 65 malformed file, 74 cannot read.", declare_diff,
     run_diff_command},
    {"timing", "Tell whether the train can keep the timetable: minimum running times and margins",
     "For each pair of consecutive stations: the running time the timetable gives (a stop's time is its "
     "arrival; the train leaves a dwell later, the first stop at its time), the least time the fastest run "
     "needs within the speed limits, slowdowns and the train's maximum speed, and the margin in seconds and "
     "percent. A section that cannot be kept is also a warning (370) of check. Exit 0 done, 1 the sources hold "
     "an error, 2 no track to run on, 64 usage, 74 a source cannot be read.",
     declare_timing, run_timing_command},
    {"watch", "Check and compile the sources again each time one is saved",
     "Looks at both sources every few milliseconds; a save (in place, or by renaming over) gives one round once the "
     "files are quiet. Each round prints its diagnostics and a summary with the time it took. Ends on Ctrl+C, or "
     "when standard input (not a terminal) closes; removes nothing of the author's. Exit 0 ended, 64 usage, 74 the "
     "page cannot be served.",
     declare_watch, run_watch_command},
    {"lsp", "Serve editors over standard input and output (Language Server Protocol)",
     "Diagnostics as one types (those of check), help on records and fields, completion, an outline and "
     "formatting, for line and train sources. A line source and its train source pair by their names. Exit 0 "
     "after the editor's shutdown and exit, 1 when it exits without shutdown.",
     declare_nothing, run_lsp_command},
};

}  // namespace

std::span<const Tool> tools() { return kTools; }

}  // namespace scenario::tool
