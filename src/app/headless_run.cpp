/*
 * Turns a command line or a script text into one run of the program and its exit code. Main picks
 * between a measurement series, a headless run and the window; RunHeadless reads the script from a
 * file, while RunScript is handed the text. Both of these meet in RunParsed, which parses the
 * script, checks the outputs, builds the headless backend and gives it to shell::RunOn. Checks
 * come before effects throughout, so a refused run returns 2 before the simulation starts.
 */
#include "app/headless_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <set>
#include <string_view>
#include <utility>

#include "diagramme/diagramm.h"
#include "messreihe/befehl.h"
#include "platform/headless/headless.h"
#include "platform/text/text.h"
#include "shell/outputs.h"
#include "shell/shell.h"
#include "sprache/sprache.h"

namespace app {

namespace {

using text::Quote;
using text::Reason;

// Reads a regular file of at most MaxScriptBytes without blocking on a FIFO
// or a device. On failure returns false with the message.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  const std::string name = Quote(path);
  // Without O_NONBLOCK, opening a FIFO for reading would hang until a writer appears. The type is
  // then tested on the open descriptor, so it is the file actually read that was tested.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Kept at once, because building the message may change errno.
    int e = errno;
    error = e == ENOENT ? Sprache::Trf("Skript %1 ist nicht vorhanden", {name})
                        : Sprache::Trf("Skript %1 lässt sich nicht lesen (%2)", {name, Reason(e)});
    return false;
  }
  struct stat st {};
  bool ok = false;
  if (::fstat(fd, &st) != 0) {
    error = Sprache::Trf("Skript %1 lässt sich nicht lesen (%2)", {name, Reason(errno)});
  } else if (S_ISDIR(st.st_mode)) {
    error = Sprache::Trf("Skript %1 ist ein Verzeichnis, keine Datei", {name});
  } else if (!S_ISREG(st.st_mode)) {
    error = Sprache::Trf("Skript %1 ist keine gewöhnliche Datei", {name});
  } else if (static_cast<uint64_t>(st.st_size) > headless::MaxScriptBytes) {
    error = Sprache::Trf("Skript %1 ist größer als 16 MB", {name});
  } else {
    // One byte more than the limit: the size from fstat can be out of date if the file grows
    // meanwhile, and filling that extra byte shows it.
    text.resize(headless::MaxScriptBytes + 1);
    size_t have = 0;
    ok = true;
    while (have < text.size()) {
      ssize_t n = ::read(fd, text.data() + have, text.size() - have);
      // A signal broke the read off before any data came; it is simply repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = Sprache::Trf("Skript %1 lässt sich nicht lesen (%2)", {name, Reason(errno)});
        ok = false;
        break;
      }
      if (n == 0) break;
      have += static_cast<size_t>(n);
    }
    if (ok && have > headless::MaxScriptBytes) {
      error = Sprache::Trf("Skript %1 ist größer als 16 MB", {name});
      ok = false;
    }
    // A failed read leaves no partial text behind. After a good one the buffer, sized for the
    // largest script, is cut down to the bytes read.
    text.resize(ok ? have : 0);
    text.shrink_to_fit();
  }
  ::close(fd);
  return ok;
}

// The script's shots, recordings and figures, once per name, as outputs in the
// folder for the shots.
void AddScriptOutputs(const headless::Script& script, const std::string& outDir,
                      std::vector<shell::Output>& outputs) {
  // The key is kind and name together: a.png shot twice gives one output, but one name used for a
  // shot and a recording gives two entries for CheckOutputs.
  std::set<std::pair<headless::Kind, std::string_view>> names;
  for (const headless::Command& c : script.commands) {
    const char* what = c.kind == headless::Kind::Shot      ? shell::kBildschirmfoto
                       : c.kind == headless::Kind::Record  ? shell::kAufnahme
                       : c.kind == headless::Kind::Diagram ? shell::kDiagramm
                                                           : nullptr;
    if (what == nullptr || !names.emplace(c.kind, script.Name(c)).second) continue;
    const std::string name(script.Name(c));
    outputs.push_back({what, outDir.empty() ? name : outDir + "/" + name, true});
  }
}

int RunParsed(const shell::Options& opt, const std::string& text) {
  // RunScript may have no file name to offer, so its parse errors carry the general word instead.
  const std::string scriptName = opt.script.empty() ? Sprache::Tr("Skript") : Quote(opt.script);
  headless::Script script;
  headless::ScriptError parseError;
  shell::UseCatalogue();
  if (!headless::ParseScript(text, script, parseError)) {
    std::cerr << "netzlabor: " << scriptName << ":" << parseError.line << ": "
              << parseError.message << "\n";
    return 2;
  }
  // Every output is checked before the first one is made or truncated.
  std::string error;
  std::vector<shell::Output> outputs = shell::OutputsOf(opt);
  AddScriptOutputs(script, opt.out, outputs);
  // The folder is made only once the outputs have passed, so a refusal here creates none.
  if (!shell::CheckOutputs(opt, opt.out, outputs, error) || !shell::MakeOutDir(opt.out, error)) {
    std::cerr << "netzlabor: " << error << "\n";
    return 2;
  }
  // The script is moved away here; its output names had to be collected before.
  headless::HeadlessBackend backend(std::move(script), opt.out, opt.seed, opt.log);
  if (!opt.log.empty() && !backend.LogOpen()) {
    std::cerr << "netzlabor: "
              << Sprache::Trf("Protokoll %1 lässt sich nicht schreiben (%2)",
                              {Quote(opt.log), Reason(backend.LogError())})
              << "\n";
    return 2;
  }
  backend.SetPicture({opt.bildgroesse, opt.bildstreifen, opt.bilddiagramm});
  if (!opt.record.empty()) backend.RecordWholeRun(opt.record);
  // The script's diagramm commands write the figure as it stands.
  const bool diagramme = backend.WantsDiagrams();
  if (diagramme) Diagramme::Anfordern();
  backend.SetDiagramWriter([](const std::string& path, std::string& fehler) {
    return Diagramme::SchreibeSvg(Diagramme::Aktuell(), path, fehler);
  });
  // 2: the event file failed, 1: a figure could not be written; each said so
  const int rc = shell::RunOn(opt, backend);
  if (diagramme) Diagramme::Freigeben();
  backend.StopRecording();  // also a script's recording without stop: nothing is lost
  // Tested before rc, so a failed log outranks the run's own result: if RunOn returned 1 and the
  // log broke, the exit code is 2.
  if (!backend.LogOk()) {
    std::cerr << "netzlabor: "
              << Sprache::Trf("Protokoll %1 ließ sich nicht schreiben (%2)",
                              {Quote(opt.log), Reason(backend.LogError())})
              << "\n";
    return 2;
  }
  if (rc != 0) return rc;
  if (!backend.RecordingsOk()) return 1;  // the line on stderr came with the fault
  if (!backend.DiagramsOk()) return 1;
  // Reached only if the run, its recordings and its figures succeeded; the first fault in this
  // order decides the exit code.
  if (!backend.ShotsOk()) {
    std::cerr << "netzlabor: "
              << Sprache::Trf("Bildschirmfoto %1 ließ sich nicht schreiben (%2)",
                              {Quote(backend.FailedShot()), Reason(backend.ShotError())})
              << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunHeadless(const shell::Options& opt) {
  std::string text, error;
  if (!ReadScript(opt.script, text, error)) {
    std::cerr << "netzlabor: " << error << "\n";
    return 2;
  }
  return RunParsed(opt, text);
}

int Main(const std::vector<std::string>& args, const WindowOpener& openWindow) {
  shell::Options opt;
  int rc = 0;
  if (shell::Answer(args, opt, rc)) return rc;
  // A series takes precedence: with headless set as well, RunHeadless is not reached.
  if (opt.messreihe != 0) return Messreihe::Befehl(opt);
  if (opt.headless) return RunHeadless(opt);
  if (!openWindow) {
    std::cerr << "netzlabor: "
              << Sprache::Tr(
                     "ohne Fenster gebaut; ohne Fenster läuft es mit --headless --script DATEI")
              << "\n";
    return 1;
  }
  // With --start the window goes straight to the item.
  if (opt.start != 0) opt.introWarten = false;
  std::string error;
  // Done before the window opens, so a refused output shows on stderr without a window appearing.
  if (!shell::CheckOutputs(opt, "", shell::OutputsOf(opt), error)) {
    std::cerr << "netzlabor: " << error << "\n";
    return 2;
  }
  std::unique_ptr<events::Backend> window = openWindow(opt, error);
  if (!window) {
    std::cerr << "netzlabor: " << error << "\n";
    return 1;
  }
  return shell::RunOn(opt, *window);
}

int RunScript(const std::string& scriptText, const std::string& outDir, uint32_t seed,
              const std::vector<std::string>& extraArgs) {
  shell::Options opt;
  std::string error;
  if (!shell::ParseArgs(extraArgs, opt, error)) {
    std::cerr << "netzlabor: " << error << "\n";
    return 2;
  }
  // Set on each call, so a language chosen by an earlier run in the same process does not carry
  // over.
  Sprache::Setze(opt.sprache.value_or(Sprache::Kennung::De));
  // Assigned after ParseArgs, so the parameters win over a folder or seed given in extraArgs.
  opt.headless = true;
  opt.out = outDir;
  opt.seed = seed;
  return RunParsed(opt, scriptText);
}

}  // namespace app
