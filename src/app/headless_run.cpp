#include "app/headless_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <regex>

#include "diagramme/diagramm.h"
#include "messreihe/befehl.h"
#include "platform/gif/gif.h"
#include "platform/headless/headless.h"
#include "platform/text/text.h"
#include "shell/shell.h"
#include "sprache/sprache.h"

namespace app {

namespace fs = std::filesystem;

namespace {

using headless::Quote;

// The platform's messages in the language of the rest.
void UseCatalogue() {
  text::SetTranslator([](const char* deutsch) { return Sprache::Tr(deutsch); });
}

// Why a file-system call failed, in the words of the other messages.
std::string Reason(int error) {
  switch (error) {
    case ENOENT:
      return Sprache::Tr("nicht vorhanden");
    case EACCES:
    case EPERM:
      return Sprache::Tr("keine Berechtigung");
    case ELOOP:
      return Sprache::Tr("zu viele symbolische Verweise");
    case ENAMETOOLONG:
      return Sprache::Tr("Name zu lang");
    case ENOTDIR:
      return Sprache::Tr("ein Teil des Pfads ist kein Verzeichnis");
    case EISDIR:
      return Sprache::Tr("ist ein Verzeichnis");
    case ENOSPC:
      return Sprache::Tr("Datenträger voll");
    case EROFS:
      return Sprache::Tr("nur lesbares Dateisystem");
    default:
      return Sprache::Trf("Fehler %1", {std::to_string(error)});
  }
}

// Reads a regular file of at most MaxScriptBytes without blocking on a FIFO
// or a device. On failure returns false with the message.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  const std::string name = Quote(path);
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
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
    text.resize(headless::MaxScriptBytes + 1);
    size_t have = 0;
    ok = true;
    while (have < text.size()) {
      ssize_t n = ::read(fd, text.data() + have, text.size() - have);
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
    text.resize(ok ? have : 0);
    text.shrink_to_fit();
  }
  ::close(fd);
  return ok;
}

// The folder for the shots: made when missing, and writable.
bool CheckOutDir(const std::string& out, std::string& error) {
  const std::string name = Quote(out);
  std::error_code ec;
  fs::create_directories(out, ec);
  fs::file_status st = fs::status(out, ec);
  if (ec) {
    error = Sprache::Trf("Ausgabeverzeichnis %1 lässt sich nicht anlegen (%2)",
                         {name, Reason(ec.value())});
    return false;
  }
  if (!fs::is_directory(st)) {
    error = Sprache::Trf("Ausgabeverzeichnis %1 ist kein Verzeichnis", {name});
    return false;
  }
  if (::access(out.c_str(), W_OK | X_OK) != 0) {
    error =
        Sprache::Trf("Ausgabeverzeichnis %1 ist nicht beschreibbar (%2)", {name, Reason(errno)});
    return false;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// The log must not overwrite the script or a sample file.
bool CheckLog(const shell::Options& opt, std::string& error) {
  if (opt.log.empty()) return true;
  const std::string name = Quote(opt.log);
  if (SameFile(opt.log, opt.script)) {
    error = Sprache::Trf("Protokoll %1 ist das Skript selbst; es bleibt unverändert", {name});
    return false;
  }
  fs::path log(opt.log);
  std::string file = log.filename().string();
  fs::path dir = log.has_parent_path() ? log.parent_path() : fs::path(".");
  static const std::regex sample("Datei[0-9]+");
  if (std::regex_match(file, sample) && SameFile(dir.string(), opt.dataDir)) {
    error = Sprache::Trf("Protokoll %1 ist eine Abtastdatei; sie bleibt unverändert", {name});
    return false;
  }
  return true;
}

int RunParsed(const shell::Options& opt, const std::string& text) {
  const std::string scriptName = opt.script.empty() ? Sprache::Tr("Skript") : opt.script;
  headless::Script script;
  headless::ScriptError parseError;
  UseCatalogue();
  if (!headless::ParseScript(text, script, parseError)) {
    std::cerr << "netzlabor: " << scriptName << ":" << parseError.line << ": "
              << parseError.message << "\n";
    return 2;
  }
  std::string error;
  if (!CheckOutDir(opt.out, error) || !CheckLog(opt, error)) {
    std::cerr << "netzlabor: " << error << "\n";
    return 2;
  }
  headless::HeadlessBackend backend(std::move(script), opt.out, opt.seed, opt.log);
  if (!opt.log.empty() && !backend.LogOpen()) {
    std::cerr << "netzlabor: "
              << Sprache::Trf("Protokoll %1 lässt sich nicht schreiben (%2)",
                              {Quote(opt.log), Reason(errno)})
              << "\n";
    return 2;
  }
  if (!opt.record.empty()) backend.StartRecording(opt.record);
  // The script's diagramm commands write the figure as it stands.
  const bool diagramme = backend.WantsDiagrams();
  if (diagramme) Diagramme::Anfordern();
  backend.SetDiagramWriter([](const std::string& path, std::string& fehler) {
    return Diagramme::SchreibeSvg(Diagramme::Aktuell(), path, fehler);
  });
  int rc = shell::RunOn(opt, backend);
  if (diagramme) Diagramme::Freigeben();
  backend.StopRecording();  // also a script's recording without stop: nothing is lost
  if (!backend.LogOk()) {
    std::cerr << "netzlabor: "
              << Sprache::Trf("Protokoll %1 ließ sich nicht schreiben", {Quote(opt.log)}) << "\n";
    return 2;
  }
  if (!backend.RecordingsOk()) return 1;  // the line on stderr came with the fault
  if (!backend.DiagramsOk()) return 1;
  if (!backend.ShotsOk()) {
    std::cerr << "netzlabor: " << Sprache::Tr("ein Bildschirmfoto ließ sich nicht schreiben")
              << "\n";
    return 1;
  }
  return rc;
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
  UseCatalogue();
  shell::Options opt;
  int rc = 0;
  if (shell::Answer(args, opt, rc)) return rc;
  if (opt.messreihe != 0) return Messreihe::Befehl(opt);
  if (opt.headless) return RunHeadless(opt);
  if (!openWindow) {
    std::cerr << "netzlabor: "
              << Sprache::Tr(
                     "ohne Fenster gebaut; ohne Fenster läuft es mit --headless --script DATEI")
              << "\n";
    return 1;
  }
  std::string error;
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
  Sprache::Setze(opt.sprache.value_or(Sprache::Kennung::De));
  opt.headless = true;
  opt.out = outDir;
  opt.seed = seed;
  return RunParsed(opt, scriptText);
}

}  // namespace app
