// scenario: the authoring tool. Compiles an author's own line and train
// sources with the same compiler as corvale_mirbosco, writes the built-in
// scenario's texts as a starting point, and shows what the compiled files
// hold, as tables or as a picture.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "io/interrupt_cleanup.h"
#include "generated/version.h"
#include "tools/cli/check_command.h"
#include "tools/cli/compile_command.h"
#include "tools/diagnostics/diagnostics.h"
#include "tools/cli/dump_command.h"
#include "tools/cli/exit_status.h"
#include "tools/cli/explain_command.h"
#include "tools/cli/init_command.h"
#include "tools/diagnostics/keyword_suggestion.h"
#include "tools/lsp/lsp_command.h"
#include "tools/cli/plot_command.h"
#include "tools/cli/report_command.h"
#include "tools/cli/decompile_command.h"
#include "tools/cli/scenario_diff_command.h"
#include "tools/cli/watch_command.h"

namespace {

using namespace scenario::tool;

InputEncoding encoding_named(const std::string& name) {
  return CLI::detail::to_lower(name) == "utf-8" ? InputEncoding::kUtf8 : InputEncoding::kWindows1252;
}

// Each line of the text as shown_text shows a command line; the line ends
// stay.
std::string shown_lines(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += shown_text(std::string_view(text).substr(start, end - start), ShownAs::kCommandLine);
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace

namespace {

// For a first argument that names no command: "did you mean compile?" when
// it lies within two edits of one, the list of commands otherwise. Empty
// when the first argument is an option or a command.
std::string command_hint(const CLI::App& app, int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return {};
  const std::string word = argv[1];
  std::string best, all;
  size_t best_distance = 3;
  for (const CLI::App* sub : app.get_subcommands({})) {
    if (sub->get_name() == word) return {};
    all += (all.empty() ? "" : ", ") + sub->get_name();
    const size_t d = scenario::tool::edit_distance(word, sub->get_name());
    if (d < best_distance) {
      best_distance = d;
      best = sub->get_name();
    }
  }
  const std::string is_no_command = "scenario: \"" + shown_text(word, ShownAs::kCommandLine) + "\" is no command; ";
  if (best.empty()) return is_no_command + "the commands are " + all + "\n";
  return is_no_command + "did you mean " + best + "?\n";
}

}  // namespace

int main(int argc, char** argv) {
  scenario::prepare_process_for_interruptions();
  CLI::App app{"Compiles and inspects scenarios of the train-driving simulator.", "scenario"};
  app.set_version_flag("--version", scenario::build::kVersionLine, "Print the version and exit");
  app.require_subcommand(1);
  app.footer(
      "Exit statuses: 0 done; 1 a compile error was recorded (or a dumped check code does not match); 2 fatal, nothing "
      "written; 64 usage error; 65 malformed binary file; 73 init would overwrite a changed file; 74 a file cannot be "
      "read or written.");

  CompileOptions compile;
  std::string route, train;
  auto* c = app.add_subcommand("compile", "Compile a line source and a train source into the simulator's files");
  c->add_option("LINE_SOURCE", compile.line_source, "The line source file, e.g. ROUTE_linea.txt")
      ->required()
      ->type_name("FILE");
  c->add_option("TRAIN_SOURCE", compile.train_source, "The train source file, e.g. ROUTE_TRAIN-.txt")
      ->required()
      ->type_name("FILE");
  auto* route_opt = c->add_option("--route", route, "Route name (default: from ROUTE_linea.txt)")->type_name("NAME");
  auto* train_opt =
      c->add_option("--train", train, "Train number (default: from ROUTE_TRAIN-.txt)")->type_name("NUMBER");
  c->add_flag("--no-profile", compile.no_profile, "Do not build the plan of the line (no ROUTE_linea.dat)");
  c->add_option("--out", compile.out_dir, "Directory for the compiled files (default: the current directory)")
      ->type_name("DIR");
  c->add_flag("--json", compile.json, "Print one JSON object with the outcome on stdout");
  std::string compile_encoding = "windows-1252";
  c->add_option("--input-encoding", compile_encoding,
                "Encoding of the source files: windows-1252 (the default) or utf-8, which converts them to "
                "Windows-1252 before compiling")
      ->type_name("ENCODING")
      ->check(CLI::IsMember({"windows-1252", "utf-8"}, CLI::ignore_case));
  c->add_flag("--write-on-error", compile.write_on_error,
              "Write the files even when the compile records an error, as the one-shot run does");
  c->add_flag("--werror", compile.werror, "Treat warnings as errors");
  c->footer(
      "Writes ROUTE_linea.dat, ROUTE_TRAIN.sim and ROUTE_TRAIN.dat, byte for byte as the one-shot run would, into "
      "DIR (made when missing). Every problem of both sources is reported. The source files are only read. Exit 0 "
      "clean, 1 an error was found (nothing written, unless --write-on-error), 2 fatal (nothing written), 64 usage, "
      "74 input/output.");

  CheckOptions check;
  std::string check_route, check_train, check_encoding = "windows-1252";
  auto* ck = app.add_subcommand("check", "Report every problem of a line source and a train source; write nothing");
  ck->add_option("LINE_SOURCE", check.line_source, "The line source file, e.g. ROUTE_linea.txt")
      ->required()
      ->type_name("FILE");
  ck->add_option("TRAIN_SOURCE", check.train_source, "The train source file, e.g. ROUTE_TRAIN-.txt")
      ->required()
      ->type_name("FILE");
  auto* ck_route = ck->add_option("--route", check_route, "Route name (default: from ROUTE_linea.txt)")->type_name("NAME");
  auto* ck_train =
      ck->add_option("--train", check_train, "Train number (default: from ROUTE_TRAIN-.txt)")->type_name("NUMBER");
  ck->add_flag("--no-profile", check.no_profile, "Check as a compile without the plan of the line");
  ck->add_flag("--json", check.json, "Print one JSON object with the outcome on stdout");
  ck->add_flag("--werror", check.werror, "Treat warnings as errors");
  ck->add_option("--input-encoding", check_encoding, "Encoding of the source files: windows-1252 (the default) or utf-8")
      ->type_name("ENCODING")
      ->check(CLI::IsMember({"windows-1252", "utf-8"}, CLI::ignore_case));
  ck->footer(
      "Reads on past every refused record, as if it were left out, so that one run lists every problem of both "
      "files. Exit 0 no error (warnings allowed), 1 an error, 2 the compile would write nothing, 64 usage, 74 a "
      "source cannot be read.");

  std::string init_dir;
  bool init_force = false;
  auto* i = app.add_subcommand("init", "Write the built-in scenario's sources and documents, as a starting point");
  i->add_option("DIR", init_dir, "Directory to write into (created when missing)")->required()->type_name("DIR");
  i->add_flag("--force", init_force, "Replace files that exist with other content");
  bool init_blank = false;
  i->add_flag("--blank", init_blank,
              "Write the short blank scenario instead: Nuova_linea.txt, Nuova_1-.txt and the guide Nuova_guida.txt");
  i->footer(
      "Writes Corvale_Mirbosco_linea.txt, Corvale_Mirbosco_731-.txt and the three driver documents, byte for "
      "byte as the one-shot run writes them. Does not compile. Exit 0 done, 73 a file exists with other "
      "content (nothing written), 74 input/output.");

  std::string dump_file;
  bool dump_json = false;
  auto* d = app.add_subcommand("dump", "Show what a compiled file holds: .sim, .dat or _linea.dat");
  d->add_option("FILE", dump_file, "The scenario, track or line profile file")->required()->type_name("FILE");
  d->add_flag("--json", dump_json, "JSON lines: one object per record, cell or point");
  d->footer(
      "Checks the markers 610 and 5121 and recomputes both check codes. Exit 0 done, 1 a check does not "
      "match, 65 malformed file, 74 cannot read.");

  PlotOptions plot;
  auto* p = app.add_subcommand("plot", "Draw a scenario as an SVG picture");
  p->add_option("FILES", plot.files, "TRACK_FILE [PROFILE_FILE], or LINE_SOURCE TRAIN_SOURCE")
      ->required()
      ->expected(1, 2)
      ->type_name("FILE");
  p->add_option("--out", plot.out, "The SVG file to write")->required()->type_name("FILE.svg");
  std::string plot_encoding = "windows-1252";
  p->add_option("--input-encoding", plot_encoding, "Encoding of source files: windows-1252 (the default) or utf-8")
      ->type_name("ENCODING")
      ->check(CLI::IsMember({"windows-1252", "utf-8"}, CLI::ignore_case));
  double plot_from = 0, plot_to = 0;
  auto* p_from = p->add_option("--from", plot_from, "Draw from this kilometre on (from the start of the grid)")
                     ->type_name("KM");
  auto* p_to = p->add_option("--to", plot_to, "Draw up to this kilometre (from the start of the grid)")->type_name("KM");
  p->footer(
      "Draws the plan of the line, the gradient, curve, speed limit and adhesion strips along it (the value of each "
      "gradient and speed limit step where there is room), the stations, signals, slowdowns, boards and cab-code "
      "points at their positions, and a legend; --from and --to draw one stretch of the grid. "
      "Exit 0 drawn, 1 drawn but the sources recorded an error, 2 nothing to draw, 64 usage (also: a stretch that "
      "does not run forward or lies outside the grid), 65 malformed file, 74 input/output.");

  ReportOptions report;
  std::string report_route, report_train, report_encoding = "windows-1252";
  auto* rp = app.add_subcommand("report", "Write the whole scenario as one interactive HTML page");
  rp->add_option("FILES", report.files, "LINE_SOURCE TRAIN_SOURCE, or TRACK_FILE [SCENARIO_FILE] [PROFILE_FILE]")
      ->required()
      ->expected(1, 3)
      ->type_name("FILE");
  rp->add_option("--out", report.out, "The HTML file to write")->required()->type_name("FILE.html");
  auto* rp_route = rp->add_option("--route", report_route, "Route name (default: from the file names)")->type_name("NAME");
  auto* rp_train = rp->add_option("--train", report_train, "Train number (default: from the file names)")->type_name("NUMBER");
  rp->add_option("--input-encoding", report_encoding, "Encoding of source files: windows-1252 (the default) or utf-8")
      ->type_name("ENCODING")
      ->check(CLI::IsMember({"windows-1252", "utf-8"}, CLI::ignore_case));
  rp->footer(
      "One self-contained page: the plan, the kilometre posts, gradient, curves, speed limit, adhesion and "
      "montagna strips, a lane for each kind of object, every diagnostic at its place, and tables of stations, "
      "the timetable, slowdowns and signals. Exit 0 written, 1 written but the sources hold an error or a check "
      "code does not match, 2 nothing to draw, 64 usage, 65 malformed file, 74 input/output.");

  std::vector<std::string> explain_words;
  bool explain_json = false;
  auto* x = app.add_subcommand("explain", "Explain an error code, or a record keyword and its fields");
  x->add_option("CODE_OR_KEYWORD", explain_words, "An error code (16) or a keyword field (segnale, lunghezza percorso)")
      ->type_name("WORDS");
  x->add_flag("--json", explain_json, "Print one JSON object");
  x->footer(
      "For a code: its meaning, cause, remedy and sources that record it. For a keyword, matched as the compiler "
      "matches it: the record's fields in order with unit, meaning and range, and an example row. With nothing "
      "given, lists every code and keyword. Exit 0, 64 unknown code or keyword.");

  DecompileOptions decompile;
  std::string decompile_route, decompile_train;
  auto* dc = app.add_subcommand("decompile", "Write the line and train sources that compile back to a compiled scenario");
  dc->add_option("DIR_OR_FILES", decompile.inputs, "A directory with ROUTE_TRAIN.sim, or the .sim, .dat and _linea.dat files")
      ->required()
      ->expected(1, 3)
      ->type_name("PATH");
  dc->add_option("--out", decompile.out_dir, "Directory for ROUTE_linea.txt and ROUTE_TRAIN-.txt")->required()->type_name("DIR");
  auto* dc_route = dc->add_option("--route", decompile_route, "Route name (default: from the file names)")->type_name("NAME");
  auto* dc_train = dc->add_option("--train", decompile_train, "Train number (default: from the file names)")->type_name("NUMBER");
  dc->add_flag("--force", decompile.force, "Replace sources that exist with other content");
  dc->footer(
      "Compiles the sources it writes and compares them with the files byte for byte; lists what it cannot explain. "
      "Exit 0 round trip exact, 1 something unexplained (the closest sources are written), 64 usage, 73 a source "
      "exists with other content (nothing written), 74 input/output.");

  std::string diff_old, diff_new;
  bool diff_json = false;
  auto* df = app.add_subcommand("diff", "List what differs between two compiled scenarios");
  df->add_option("OLD", diff_old, "A directory with a compiled scenario, or one file of it")->required()->type_name("PATH");
  df->add_option("NEW", diff_new, "The same for the other scenario")->required()->type_name("PATH");
  df->add_flag("--json", diff_json, "Print one JSON object");
  df->footer("Exit 0 identical, 1 they differ, 64 usage, 65 malformed file, 74 cannot read.");

  WatchOptions watch;
  std::string watch_route, watch_train, watch_out, watch_encoding = "windows-1252";
  int watch_port = kDefaultWatchPort;
  auto* w = app.add_subcommand("watch", "Check and compile the sources again each time one is saved");
  w->add_option("LINE_SOURCE", watch.line_source, "The line source file, e.g. ROUTE_linea.txt")
      ->required()
      ->type_name("FILE");
  w->add_option("TRAIN_SOURCE", watch.train_source, "The train source file, e.g. ROUTE_TRAIN-.txt")
      ->required()
      ->type_name("FILE");
  auto* w_route = w->add_option("--route", watch_route, "Route name (default: from ROUTE_linea.txt)")->type_name("NAME");
  auto* w_train =
      w->add_option("--train", watch_train, "Train number (default: from ROUTE_TRAIN-.txt)")->type_name("NUMBER");
  w->add_flag("--no-profile", watch.no_profile, "Compile without the plan of the line (no ROUTE_linea.dat)");
  auto* w_out =
      w->add_option("--out", watch_out, "Write the compiled files into DIR at each round, as compile does")
          ->type_name("DIR");
  w->add_flag("--write-on-error", watch.write_on_error, "With --out, write the files even when a round finds an error");
  w->add_flag("--werror", watch.werror, "Treat warnings as errors");
  w->add_option("--input-encoding", watch_encoding, "Encoding of the source files: windows-1252 (the default) or utf-8")
      ->type_name("ENCODING")
      ->check(CLI::IsMember({"windows-1252", "utf-8"}, CLI::ignore_case));
  auto* w_serve = w->add_option("--serve", watch_port,
                                "Serve the round's report page on 127.0.0.1:PORT (default 8731; 0 picks a free port "
                                "and prints the address); the open page follows every save")
                      ->type_name("PORT")
                      ->expected(0, 1)
                      ->default_str("8731")
                      ->check(CLI::Range(0, 65535));
  w->footer(
      "Looks at both sources every few milliseconds; a save (in place, or by renaming over) gives one round once the "
      "files are quiet. Each round prints its diagnostics and a summary with the time it took. Ends on Ctrl+C, or "
      "when standard input (not a terminal) closes; removes nothing of the author's. Exit 0 ended, 64 usage, 74 the "
      "page cannot be served.");

  auto* ls = app.add_subcommand("lsp", "Serve editors over standard input and output (Language Server Protocol)");
  ls->footer(
      "Diagnostics as one types (those of check), help on records and fields, completion, an outline and "
      "formatting, for line and train sources. A line source and its train source pair by their names. Exit 0 "
      "after the editor's shutdown and exit, 1 when it exits without shutdown.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help and --version
    // A misspelt command is named alone: the parser's own words ("A
    // subcommand is required") would tell the author something else.
    if (const std::string hint = command_hint(app, argc, argv); !hint.empty()) {
      std::fputs((hint + "Run with --help for more information.\n").c_str(), stderr);
      return kExitUsage;
    }
    // The message quotes the arguments; they reach the terminal as shown_text
    // shows a command line, line by line.
    std::ostringstream message;
    app.exit(e, std::cout, message);
    std::fputs(shown_lines(message.str()).c_str(), stderr);
    return kExitUsage;
  }

  if (ls->parsed()) return run_lsp();
  if (ck->parsed()) {
    if (ck_route->count()) check.route = check_route;
    if (ck_train->count()) check.train = check_train;
    check.encoding = encoding_named(check_encoding);
    return run_check(check, stdout, stderr);
  }
  if (w->parsed()) {
    if (w_route->count()) watch.route = watch_route;
    if (w_train->count()) watch.train = watch_train;
    if (w_out->count()) watch.out_dir = watch_out;
    if (w_serve->count()) watch.serve = static_cast<uint16_t>(watch_port);
    watch.encoding = encoding_named(watch_encoding);
    return run_watch(watch, stdout, stderr);
  }
  if (c->parsed()) {
    if (route_opt->count()) compile.route = route;
    if (train_opt->count()) compile.train = train;
    compile.encoding = encoding_named(compile_encoding);
    return run_compile(compile, stdout, stderr);
  }
  if (i->parsed())
    return run_init(init_dir, init_force, stdout, stderr, init_blank ? InitContent::kBlank : InitContent::kBuiltIn);
  if (dc->parsed()) {
    if (dc_route->count()) decompile.route = decompile_route;
    if (dc_train->count()) decompile.train = decompile_train;
    return run_decompile(decompile, stdout, stderr);
  }
  if (df->parsed()) return run_diff(diff_old, diff_new, diff_json, stdout, stderr);
  if (x->parsed()) return run_explain(explain_words, explain_json, stdout, stderr);
  if (d->parsed()) return run_dump(dump_file, dump_json, stdout, stderr);
  if (rp->parsed()) {
    if (rp_route->count()) report.route = report_route;
    if (rp_train->count()) report.train = report_train;
    report.encoding = encoding_named(report_encoding);
    return run_report(report, stdout, stderr);
  }
  plot.encoding = encoding_named(plot_encoding);
  if (p_from->count()) plot.from_km = plot_from;
  if (p_to->count()) plot.to_km = plot_to;
  return run_plot(plot, stdout, stderr);
}
