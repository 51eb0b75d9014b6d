#include "app/headless_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <regex>

#include "platform/headless/headless.h"
#include "shell/shell.h"
#include "sprache/sprache.h"

namespace app {

namespace fs = std::filesystem;

namespace {

using headless::Quote;

// Why a file-system call failed, in the words of the other messages.
std::string Reason(int error) {
  switch (error) {
    case ENOENT: return "nicht vorhanden";
    case EACCES:
    case EPERM: return "keine Berechtigung";
    case ELOOP: return "zu viele symbolische Verweise";
    case ENAMETOOLONG: return "Name zu lang";
    case ENOTDIR: return "ein Teil des Pfads ist kein Verzeichnis";
    case EISDIR: return "ist ein Verzeichnis";
    case ENOSPC: return "Datenträger voll";
    case EROFS: return "nur lesbares Dateisystem";
    default: return "Fehler " + std::to_string(error);
  }
}

// Reads a regular file of at most MaxScriptBytes without blocking on a FIFO
// or a device. On failure returns false with the message.
bool ReadScript(const std::string& path, std::string& text, std::string& error) {
  const std::string name = "Skript " + Quote(path);
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    error = name + (e == ENOENT ? " ist nicht vorhanden"
                                : " lässt sich nicht lesen (" + Reason(e) + ")");
    return false;
  }
  struct stat st {};
  bool ok = false;
  if (::fstat(fd, &st) != 0) {
    error = name + " lässt sich nicht lesen (" + Reason(errno) + ")";
  } else if (S_ISDIR(st.st_mode)) {
    error = name + " ist ein Verzeichnis, keine Datei";
  } else if (!S_ISREG(st.st_mode)) {
    error = name + " ist keine gewöhnliche Datei";
  } else if (static_cast<uint64_t>(st.st_size) > headless::MaxScriptBytes) {
    error = name + " ist größer als 16 MB";
  } else {
    text.resize(headless::MaxScriptBytes + 1);
    size_t have = 0;
    ok = true;
    while (have < text.size()) {
      ssize_t n = ::read(fd, text.data() + have, text.size() - have);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = name + " lässt sich nicht lesen (" + Reason(errno) + ")";
        ok = false;
        break;
      }
      if (n == 0) break;
      have += static_cast<size_t>(n);
    }
    if (ok && have > headless::MaxScriptBytes) {
      error = name + " ist größer als 16 MB";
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
  const std::string name = "Ausgabeverzeichnis " + Quote(out);
  std::error_code ec;
  fs::create_directories(out, ec);
  fs::file_status st = fs::status(out, ec);
  if (ec) {
    error = name + " lässt sich nicht anlegen (" + Reason(ec.value()) + ")";
    return false;
  }
  if (!fs::is_directory(st)) {
    error = name + " ist kein Verzeichnis";
    return false;
  }
  if (::access(out.c_str(), W_OK | X_OK) != 0) {
    error = name + " ist nicht beschreibbar (" + Reason(errno) + ")";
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
  const std::string name = "Protokoll " + Quote(opt.log);
  if (SameFile(opt.log, opt.script)) {
    error = name + " ist das Skript selbst; es bleibt unverändert";
    return false;
  }
  fs::path log(opt.log);
  std::string file = log.filename().string();
  fs::path dir = log.has_parent_path() ? log.parent_path() : fs::path(".");
  static const std::regex sample("Datei[0-9]+");
  if (std::regex_match(file, sample) && SameFile(dir.string(), opt.dataDir)) {
    error = name + " ist eine Abtastdatei; sie bleibt unverändert";
    return false;
  }
  return true;
}

int RunParsed(const shell::Options& opt, const std::string& text) {
  const std::string scriptName = opt.script.empty() ? "Skript" : opt.script;
  headless::Script script;
  headless::ScriptError parseError;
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
    std::cerr << "netzlabor: Protokoll " << Quote(opt.log) << " lässt sich nicht schreiben ("
              << Reason(errno) << ")\n";
    return 2;
  }
  int rc = shell::RunOn(opt, backend);
  if (!backend.LogOk()) {
    std::cerr << "netzlabor: Protokoll " << Quote(opt.log) << " ließ sich nicht schreiben\n";
    return 2;
  }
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
  shell::Options opt;
  int rc = 0;
  if (shell::Answer(args, opt, rc)) return rc;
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
