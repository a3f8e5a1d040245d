#include "tools/cli/watch_command.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "io/interrupt_cleanup.h"
#include "compiler/file_names.h"
#include "tools/cli/printing.h"
#include "tools/session/compile_run.h"
#include "tools/session/source_session.h"
#include "tools/cli/exit_status.h"
#include "tools/watch/page_server.h"
#include "tools/watch/round_fingerprint.h"
#include "tools/session/same_file.h"
#include "tools/watch/watch_page.h"

namespace scenario::tool {

namespace {

using Clock = std::chrono::steady_clock;

bool stdin_is_terminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdin)) != 0;
#else
  return isatty(STDIN_FILENO) != 0;
#endif
}

// Ends the watch when standard input closes: a script or a test that
// started it closes its input, a terminal's user presses Ctrl+C (which the
// reading thread leaves to the main thread, as every thread of the watch
// does: a round's set of files is renamed with interruptions held back
// there).
class InputClosing {
 public:
  InputClosing() {
    if (stdin_is_terminal()) return;
    thread_ = thread_without_interruptions([this] {
      while (std::fgetc(stdin) != EOF) {
      }
      closed_ = true;
    });
  }
  ~InputClosing() {
    if (thread_.joinable()) {
      if (closed_)
        thread_.join();
      else
        thread_.detach();  // still blocked on the input; the process is ending
    }
  }
  InputClosing(const InputClosing&) = delete;
  InputClosing& operator=(const InputClosing&) = delete;

  [[nodiscard]] bool closed() const { return closed_; }

 private:
  std::atomic<bool> closed_{false};
  std::thread thread_;
};

std::string milliseconds(Clock::duration d) {
  const double ms = std::chrono::duration<double, std::milli>(d).count();
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", ms);
  return text;
}

// What a round found, as the author would compare two rounds: the same
// text and the same bytes of everything the round makes (the compiled
// files, the documents, the page) is no change.
struct RoundOutcome {
  std::string text;  // the diagnostics as printed, or why nothing was checked
  std::string summary;
  bool wrote = false;
  RoundFingerprint made;
  bool operator==(const RoundOutcome&) const = default;
};

class Watcher {
 public:
  Watcher(const WatchOptions& o, std::FILE* err, PageServer* server) : o_(o), err_(err), server_(server) {}

  void round() {
    const Clock::time_point start = Clock::now();
    ++rounds_;
    CompileOptions co;
    static_cast<SourceOptions&>(co) = o_;
    co.out_dir = o_.out_dir.value_or(".");
    co.write_on_error = o_.write_on_error;
    co.documents = o_.documents;
    const Result<CompileRun> made = compile_sources(co, o_.out_dir.has_value());

    RoundOutcome now;
    if (!made.ok()) {
      now.text = made.failure().message;
      now.summary = "the sources could not be read";
    } else {
      const CompileRun& run = made.value();
      for (const Diagnostic& d : run.diagnostics) now.text += format_diagnostic(d, "scenario watch");
      now.summary = diagnostic_summary(run.diagnostics);
      if (!run.result.written.empty()) {
        now.wrote = true;
        now.summary += "; wrote " + std::to_string(run.result.written.size()) + " files into " + co.out_dir;
      } else if (run.held_back) {
        now.summary += "; no file written (--write-on-error writes them)";
      }
    }
    if (server_) {
      const RoundPage page = round_page(made);
      server_->publish(page.html, page.data);
      now.made = round_fingerprint(made, o_.documents, &page.data);
    } else {
      now.made = round_fingerprint(made, o_.documents, nullptr);
    }
    const std::string took = milliseconds(Clock::now() - start);
    const std::string head = "scenario watch: round " + std::to_string(rounds_) + ": ";
    if (previous_ && *previous_ == now) {
      print_text(err_, head + "no change in the outcome (" + took + ")\n");
    } else {
      print_text(err_, now.text);
      print_text(err_, head + now.summary + " (" + took + ")\n");
    }
    std::fflush(err_);
    previous_ = std::move(now);
  }

 private:
  const WatchOptions& o_;
  std::FILE* err_;
  PageServer* server_;
  int rounds_ = 0;
  std::optional<RoundOutcome> previous_;
};

// A name from the command line, as the terminal may show it.
std::string shown(const std::string& name) { return shown_text(name, ShownAs::kCommandLine); }

// A look at each file; `previous` is the last look, whose settled hashes
// are kept for the files that have not changed since.
std::vector<FileStamp> stamps_of(const std::vector<std::filesystem::path>& files,
                                 const std::vector<FileStamp>& previous) {
  std::vector<FileStamp> stamps;
  for (size_t i = 0; i < files.size(); ++i)
    stamps.push_back(stamp_of(files[i], i < previous.size() ? previous[i] : FileStamp{}));
  return stamps;
}

}  // namespace

int run_watch(const WatchOptions& o, std::FILE* out, std::FILE* err) {
  const ScenarioNames names = derive_names(o.line_source, o.train_source, o.route, o.train);
  if (!names.error.empty()) {
    print_text(err, "scenario watch: " + names.error + "\n");
    return kExitUsage;
  }
  if (o.out_dir) {
    const FileNames out_names = file_names(names.route, names.train);
    std::vector<std::string> outputs;
    for (const std::string* n : {&out_names.line_profile, &out_names.scenario_file, &out_names.track_file})
      if (n != &out_names.line_profile || !o.no_profile)
        outputs.push_back((std::filesystem::path(*o.out_dir) / *n).string());
    if (o.documents)
      for (std::string& p : document_paths(names.route, names.train, *o.out_dir)) outputs.push_back(std::move(p));
    if (auto clash =
            output_over_input({{o.line_source, "the line source"}, {o.train_source, "the train source"}}, outputs)) {
      print_text(err, "scenario watch: " + *clash + "\n");
      return kExitUsage;
    }
  }

  std::unique_ptr<PageServer> server;
  if (o.serve) {
    PageServer::Started started = PageServer::start(*o.serve);
    if (!started.server) {
      print_text(err, "scenario watch: " + started.problem + "\n");
      return kExitIoError;
    }
    server = std::move(started.server);
  }

  const InputClosing input;
  Watcher watcher(o, err, server.get());
  // The two sources, and the document settings when the names say which:
  // saving the settings alone is a change too.
  std::vector<std::filesystem::path> files{o.line_source, o.train_source};
  const size_t sources = files.size();
  if (const ScenarioNames names = derive_names(o.line_source, o.train_source, o.route, o.train); names.error.empty())
    files.push_back(settings_path(o, names));
  std::vector<FileStamp> stamps = stamps_of(files, {});
  watcher.round();
  if (server) {
    print_text(out, "http://127.0.0.1:" + std::to_string(server->port()) + "/\n");
    std::fflush(out);
  }
  print_text(err, "scenario watch: watching " + shown(o.line_source) + " and " + shown(o.train_source) +
                      (stdin_is_terminal() ? "; Ctrl+C ends" : "; ends when its input closes") + "\n");
  std::fflush(err);

  SourceWatch watch(stamps, o.timing, sources);
  while (!input.closed()) {
    std::this_thread::sleep_for(o.poll);
    stamps = stamps_of(files, stamps);
    const WatchEvent event = watch.observe(stamps, Clock::now());
    for (size_t i : event.now_missing)
      print_text(err, "scenario watch: " + shown(files[i].string()) + " is missing; waiting for it to come back\n");
    for (size_t i : event.back_again) print_text(err, "scenario watch: " + shown(files[i].string()) + " is back\n");
    if (event.round) watcher.round();
    std::fflush(err);
  }
  print_text(err, "scenario watch: ended\n");
  return kExitClean;
}

}  // namespace scenario::tool
