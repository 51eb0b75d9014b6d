#include "shell/outputs.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <regex>

#include "platform/files/files.h"
#include "platform/text/text.h"
#include "sprache/sprache.h"

namespace shell {

const char* const kProtokoll = Sprache::TrNoop("Ausgabe", "Protokoll");
const char* const kEreignisdatei = Sprache::TrNoop("Ausgabe", "Ereignisdatei");
const char* const kAufnahme = Sprache::TrNoop("Ausgabe", "Aufnahme");
const char* const kDiagramm = Sprache::TrNoop("Ausgabe", "Diagramm");
const char* const kBildschirmfoto = Sprache::TrNoop("Ausgabe", "Bildschirmfoto");
const char* const kMesswerte = Sprache::TrNoop("Ausgabe", "CSV-Datei");
const char* const kPlot = Sprache::TrNoop("Ausgabe", "Plot");

namespace {

using text::Quote;
using text::Reason;

// An output's name in messages (context "Ausgabe": "Aufnahme" is also the
// strip's word for a recording that runs, translated otherwise).
std::string Was(const Output& o) { return Sprache::Tr("Ausgabe", o.what); }

constexpr int kMaxLinks = 40;  // as the kernel follows them
constexpr int kSampleFiles = 12;

// Where an output's file is, or would be made, with every link on the way
// followed.
struct Target {
  std::string dir;  // "" for the current directory
  std::string name;
  bool exists = false;
  struct stat file {};
  struct stat folder {};
  std::string Path() const { return dir.empty() ? name : dir + "/" + name; }
  std::string Folder() const { return dir.empty() ? "." : dir; }
};

bool Same(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Follows path to its file; 0, or the errno of what stands in the way.
int Resolve(const std::string& path, Target& t) {
  std::string p = path;
  for (int links = 0;; ++links) {
    if (links > kMaxLinks) return ELOOP;
    files::SplitPath(p, t.dir, t.name);
    if (t.name.empty() || t.name == "." || t.name == "..") return EISDIR;
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      t.exists = false;
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      t.exists = true;
      t.file = st;
      break;
    }
    std::string to(PATH_MAX, '\0');
    const ssize_t n = ::readlink(p.c_str(), to.data(), to.size());
    if (n < 0) return errno;
    if (static_cast<size_t>(n) >= to.size()) return ENAMETOOLONG;
    to.resize(static_cast<size_t>(n));
    p = to[0] == '/' || t.dir.empty() ? to : t.dir + "/" + to;
  }
  if (::stat(t.Folder().c_str(), &t.folder) != 0) return errno;
  return S_ISDIR(t.folder.st_mode) ? 0 : ENOTDIR;
}

// The same output: one existing file, or one new name in one folder.
bool SameOutput(const Target& a, const Target& b) {
  if (a.exists || b.exists) return a.exists && b.exists && Same(a.file, b.file);
  return Same(a.folder, b.folder) && a.name == b.name;
}

std::string Refused(const Output& o, const std::string& reason) {
  return Sprache::Trf("%1 %2 lässt sich nicht schreiben (%3)",
                      {Was(o), Quote(o.path), reason});
}

// 0 when the folder takes a new file, else the errno.
int FolderRefuses(const std::string& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

// The one rule for a single output, apart from the others.
bool CheckOne(const Options& opt, const Output& o, const Target& t, std::string& error) {
  const long nameMax = ::pathconf(t.Folder().c_str(), _PC_NAME_MAX);
  if (nameMax > 0 && t.name.size() > static_cast<size_t>(nameMax)) {
    error = Refused(o, Reason(ENAMETOOLONG));
    return false;
  }
  if (const int e = FolderRefuses(t.Folder()); e != 0) {
    error = Refused(o, e == EACCES || e == EPERM ? Sprache::Tr("Ordner nicht beschreibbar")
                                                 : Reason(e));
    return false;
  }
  if (t.exists) {
    if (S_ISDIR(t.file.st_mode)) {
      error = Refused(o, Reason(EISDIR));
      return false;
    }
    // A FIFO, a device: refused unopened, for opening one may wait for ever.
    if (!S_ISREG(t.file.st_mode)) {
      error = Refused(o, Sprache::Tr("keine gewöhnliche Datei"));
      return false;
    }
    if ((t.file.st_mode & 0222) == 0 || ::access(t.Path().c_str(), W_OK) != 0) {
      error = Refused(o, Sprache::Tr("schreibgeschützt"));
      return false;
    }
  }
  struct stat script {};
  if (t.exists && !opt.script.empty() && ::stat(opt.script.c_str(), &script) == 0 &&
      Same(script, t.file)) {
    error = Sprache::Trf("%1 %2 ist das Skript selbst; es bleibt unverändert",
                         {Was(o), Quote(o.path)});
    return false;
  }
  // A sample file: Datei1 .. Datei12 as they are, and any DateiN the data
  // directory may get.
  struct stat data {};
  bool sample = false;
  if (::stat(opt.dataDir.c_str(), &data) == 0 && S_ISDIR(data.st_mode)) {
    static const std::regex name("Datei[0-9]+");
    sample = Same(data, t.folder) && std::regex_match(t.name, name);
    for (int k = 1; !sample && t.exists && k <= kSampleFiles; ++k) {
      struct stat st {};
      const std::string file = opt.dataDir + "/Datei" + std::to_string(k);
      sample = ::stat(file.c_str(), &st) == 0 && Same(st, t.file);
    }
  }
  if (sample) {
    error = Sprache::Trf("%1 %2 ist eine Abtastdatei; sie bleibt unverändert",
                         {Was(o), Quote(o.path)});
    return false;
  }
  return true;
}

// The folder for the shots: one that is there and takes files, or one that
// can be made.
bool CheckOutDir(const std::string& out, std::string& error) {
  const std::string name = Quote(out);
  struct stat st {};
  if (::stat(out.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      error = Sprache::Trf("Ausgabeverzeichnis %1 ist kein Verzeichnis", {name});
      return false;
    }
    if (const int e = FolderRefuses(out); e != 0) {
      error = Sprache::Trf("Ausgabeverzeichnis %1 ist nicht beschreibbar (%2)", {name, Reason(e)});
      return false;
    }
    return true;
  }
  std::string why = errno == ENOENT ? "" : Reason(errno);
  // Missing: the nearest folder above that is there must take the new one.
  std::string above = out;
  while (why.empty()) {
    while (above.size() > 1 && above.back() == '/') above.pop_back();
    const size_t slash = above.rfind('/');
    above = slash == std::string::npos ? "." : slash == 0 ? "/" : above.substr(0, slash);
    if (::stat(above.c_str(), &st) != 0) {
      if (errno != ENOENT) why = Reason(errno);
      continue;
    }
    const int e = S_ISDIR(st.st_mode) ? FolderRefuses(above) : ENOTDIR;
    if (e == 0) return true;
    why = Reason(e);
  }
  error = Sprache::Trf("Ausgabeverzeichnis %1 lässt sich nicht anlegen (%2)", {name, why});
  return false;
}

}  // namespace

std::vector<Output> OutputsOf(const Options& opt) {
  std::vector<Output> outputs;
  if (!opt.log.empty()) outputs.push_back({kProtokoll, opt.log});
  if (!opt.events.empty()) outputs.push_back({kEreignisdatei, opt.events});
  if (!opt.record.empty()) outputs.push_back({kAufnahme, opt.record});
  if (!opt.diagramm.empty()) outputs.push_back({kDiagramm, opt.diagramm});
  if (!opt.csv.empty()) outputs.push_back({kMesswerte, opt.csv});
  if (!opt.plot.empty()) outputs.push_back({kPlot, opt.plot});
  return outputs;
}

bool CheckOutputs(const Options& opt, const std::string& outDir, const std::vector<Output>& outputs,
                  std::string& error) {
  if (!outDir.empty() && !CheckOutDir(outDir, error)) return false;
  struct stat st {};
  const bool outDirThere = outDir.empty() || ::stat(outDir.c_str(), &st) == 0;
  std::vector<Target> seen;
  std::vector<const Output*> seenOutputs;
  for (const Output& o : outputs) {
    // In a folder yet to be made every file is new: nothing it could meet.
    if (o.inOutDir && !outDirThere) continue;
    Target t;
    if (const int e = Resolve(o.path, t); e != 0) {
      error = Refused(o, e == ENOENT ? Sprache::Tr("Ordner nicht vorhanden") : Reason(e));
      return false;
    }
    if (!CheckOne(opt, o, t, error)) return false;
    for (size_t i = 0; i < seen.size(); ++i) {
      if (!SameOutput(seen[i], t)) continue;
      const Output& other = *seenOutputs[i];
      error = Sprache::Trf("%1 %2 ist dieselbe Datei wie %3 %4",
                           {Was(o), Quote(o.path), Was(other),
                            Quote(other.path)});
      return false;
    }
    seen.push_back(t);
    seenOutputs.push_back(&o);
  }
  return true;
}

bool MakeOutDir(const std::string& outDir, std::string& error) {
  struct stat st {};
  if (outDir.empty() || ::stat(outDir.c_str(), &st) == 0) return true;
  // Part by part, as a missing part of the path is made.
  for (size_t pos = outDir.find('/', 1);; pos = outDir.find('/', pos + 1)) {
    const std::string part = outDir.substr(0, pos);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      error = Sprache::Trf("Ausgabeverzeichnis %1 lässt sich nicht anlegen (%2)",
                           {Quote(outDir), Reason(errno)});
      return false;
    }
    if (pos == std::string::npos) break;
  }
  return true;
}

}  // namespace shell
