// The files service: bounded reads that refuse what is not a regular file,
// atomic replaces through a private temporary file; every case checks the
// files involved byte for byte afterwards.
#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "support/support.h"

namespace fs = std::filesystem;

namespace {

using files::Error;
using testsupport::ReadFile;
using testsupport::WriteFile;

// The bytes go over as they are, without a terminating zero.
std::vector<uint8_t> B(const std::string& s) { return {s.begin(), s.end()}; }

// The names in dir, sorted.
std::set<std::string> Eintraege(const fs::path& dir) {
  // Comparing the complete set also catches a leftover temporary file, which a look at the target
  // alone would miss.
  std::set<std::string> namen;
  for (const auto& e : fs::directory_iterator(dir)) namen.insert(e.path().filename().string());
  return namen;
}

// Root may read and write anything; permission cases need another user.
bool Root() { return ::geteuid() == 0; }

TEST(Files, ReadRefusesWhatIsNotARegularFileOfTheLimit) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  const struct {
    const char* was;
    std::function<void(const fs::path&)> anlegen;
    Error fehler;
    std::string inhalt;
  } faelle[] = {
      {"missing", [](const fs::path&) {}, Error::Missing, ""},
      {"empty", [](const fs::path& p) { WriteFile(p, ""); }, Error::None, ""},
      {"at the limit", [](const fs::path& p) { WriteFile(p, "12345678"); }, Error::None, "12345678"},
      {"one past the limit", [](const fs::path& p) { WriteFile(p, "123456789"); }, Error::TooLarge, ""},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, Error::NotRegular, ""},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       Error::NotRegular, ""},
      {"a link to a file", [&](const fs::path& p) {
         WriteFile(p.string() + ".ziel", "abc");
         fs::create_symlink(p.filename().string() + ".ziel", p);
       }, Error::None, "abc"},
      {"a dangling link", [](const fs::path& p) { fs::create_symlink("nirgends", p); }, Error::Missing, ""},
      {"a link loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, Error::NotRegular, ""},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, Error::NotRegular, ""},
  };
  WriteFile(d / "f", "x");
  EXPECT_EQ(files::ReadBounded((d / "f" / "Datei1").string(), 8).error, Error::Missing)
      << "below a plain file";
  int k = 0;
  for (const auto& f : faelle) {
    const fs::path p = d / ("Datei" + std::to_string(++k));
    f.anlegen(p);
    // A FIFO opened for reading or a device read to its end would block for
    // good: the test would hang, and the test run's time-out ends it.
    const files::ReadResult r = files::ReadBounded(p.string(), 8);
    EXPECT_EQ(r.error, f.fehler) << f.was;
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), f.inhalt) << f.was;
    EXPECT_EQ(files::Exists(p.string()), fs::exists(fs::symlink_status(p))) << f.was;
  }
}

// Runs f as an ordinary user: root may read and write anything, so as root
// f runs in a child that has become "nobody".
std::vector<Error> AlsNutzer(const std::function<std::vector<Error>()>& f) {
  // An ordinary user needs no child, and f runs right here. As root, f runs in a forked copy:
  // changes it makes to variables are lost, and its errors come back through the pipe, one byte
  // each.
  if (!Root()) return f();
  int rohr[2];
  // An empty result differs from what the callers expect, so a failed pipe makes their comparison
  // fail.
  if (::pipe(rohr) != 0) return {};
  const pid_t kind = ::fork();
  if (kind == 0) {
    ::close(rohr[0]);
    // The group has to change first, because after setuid the process no longer has the right to
    // change it. The child leaves with _exit so that it does not run the exit handlers and flush
    // the buffers it copied from the test program.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    for (Error e : f()) {
      const uint8_t b = static_cast<uint8_t>(e);
      if (::write(rohr[1], &b, 1) != 1) ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(rohr[1]);
  // The parent has closed its own write end, so the reads below end when the child exits. With
  // that end open they would wait forever.
  std::vector<Error> ergebnis;
  uint8_t b = 0;
  while (::read(rohr[0], &b, 1) == 1) ergebnis.push_back(static_cast<Error>(b));
  ::close(rohr[0]);
  int status = 0;
  ::waitpid(kind, &status, 0);
  // A child that could not change its user or write its results ends with 1, which would otherwise
  // look like a short list of errors.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return ergebnis;
}

TEST(Files, WhatTheUserMayNotReadOrWrite) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  WriteFile(d / "Datei1", "geheim");
  fs::permissions(d / "Datei1", fs::perms::none);
  fs::create_directory(d / "zu");
  // The inner file has to be made before the directory is closed to everyone.
  WriteFile(d / "zu" / "Datei1", "x");
  fs::permissions(d / "zu", fs::perms::none);
  fs::create_directory(d / "nurlesen");
  // The rights are given to the owner and to others because the check runs as either: an ordinary
  // user owns the directory, while the child of a root run does not.
  fs::permissions(d / "nurlesen", fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  const std::vector<Error> ergebnis = AlsNutzer([&] {
    // The order matches the expected list below: two reads, then two writes. A file inside a
    // closed directory counts as unreadable and not as missing.
    return std::vector<Error>{
        files::ReadBounded((d / "Datei1").string(), 100).error,
        files::ReadBounded((d / "zu" / "Datei1").string(), 100).error,
        files::WriteAtomic((d / "nurlesen").string(), "Datei1", B("neu")),
        files::WriteAtomic((d / "zu").string(), "Datei1", B("neu")),
    };
  });
  EXPECT_EQ(ergebnis, (std::vector<Error>{Error::NotReadable, Error::NotReadable,
                                          Error::NotWritable, Error::NotWritable}));
  // The rights come back first, since an ordinary user could not read the files to compare them.
  fs::permissions(d / "zu", fs::perms::owner_all);
  fs::permissions(d / "Datei1", fs::perms::owner_read);
  EXPECT_EQ(ReadFile(d / "Datei1"), "geheim");
  EXPECT_EQ(ReadFile(d / "zu" / "Datei1"), "x");
  EXPECT_TRUE(fs::is_empty(d / "nurlesen"));
}

// Another user's file in a directory everybody may write to: a rename would
// replace it, so it is refused like a write-protected one.
TEST(Files, AnotherUsersFileIsNotReplaced) {
  if (!Root()) GTEST_SKIP() << "needs a file of another user";
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  // Everyone may create and rename here, so the refusal must come from the file and not from its
  // directory.
  fs::permissions(d, fs::perms::all);
  WriteFile(d / "Datei1", "von root");
  const std::vector<Error> ergebnis =
      AlsNutzer([&] { return std::vector<Error>{files::WriteAtomic(d.string(), "Datei1", B("neu"))}; });
  EXPECT_EQ(ergebnis, std::vector<Error>{Error::WriteProtected});
  EXPECT_EQ(ReadFile(d / "Datei1"), "von root");
  EXPECT_EQ(Eintraege(d), std::set<std::string>{"Datei1"});
}

TEST(Files, WriteReplacesAtomicallyAndLeavesOnlyTheTarget) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  // A missing directory and its parent are created.
  const fs::path neu = d / "a" / "b";
  ASSERT_EQ(files::WriteAtomic(neu.string(), "Datei1", B("erste")), Error::None);
  EXPECT_EQ(ReadFile(neu / "Datei1"), "erste");
  // A mode narrower than usual shows whether the replacement takes over the old file's rights; a
  // newly created file would otherwise bring its own.
  fs::permissions(neu / "Datei1", fs::perms::owner_read | fs::perms::owner_write);
  // The same directory with a trailing slash must lead to the same target.
  ASSERT_EQ(files::WriteAtomic(neu.string() + "/", "Datei1", B("zweite")), Error::None);
  EXPECT_EQ(ReadFile(neu / "Datei1"), "zweite");
  EXPECT_EQ(fs::status(neu / "Datei1").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write) << "the mode is kept";
  EXPECT_EQ(Eintraege(neu), std::set<std::string>{"Datei1"});
}

// Each case puts something in the way of Datei1 and then saves over it. Links and plain writable
// files give way to a new regular file; a protected file, a directory and a FIFO stay as they are.
TEST(Files, WriteNeverFollowsALinkAndRefusesWhatItMustNotReplace) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  const fs::path daten = d / "rechtdat";
  fs::create_directory(daten);
  // Lies one level above the target directory, where the links of the first two cases point; a
  // write that followed a link would change this text.
  WriteFile(d / "opfer.txt", "bleibt");
  const struct {
    const char* was;
    std::function<void()> anlegen;
    Error fehler;
    std::string danach;  // Datei1 afterwards; "-" for no regular file
  } faelle[] = {
      {"the old fixed temporary name is a link to another file",
       [&] { fs::create_symlink("../opfer.txt", daten / "Datei1.tmp"); }, Error::None, "neu"},
      {"the target is a link: the link is replaced, not followed",
       [&] { fs::create_symlink("../opfer.txt", daten / "Datei1"); }, Error::None, "neu"},
      {"an earlier file", [&] { WriteFile(daten / "Datei1", "alt"); }, Error::None, "neu"},
      {"write-protected",
       [&] {
         // The content goes in before the protection, which would keep an ordinary user from
         // writing it.
         WriteFile(daten / "Datei1", "alt");
         fs::permissions(daten / "Datei1", fs::perms::owner_read | fs::perms::group_read);
       },
       Error::WriteProtected, "alt"},
      {"a directory of that name", [&] { fs::create_directory(daten / "Datei1"); },
       Error::NotRegular, "-"},
      {"a FIFO of that name", [&] { ASSERT_EQ(::mkfifo((daten / "Datei1").c_str(), 0644), 0); },
       Error::NotRegular, "-"},
  };
  for (const auto& f : faelle) {
    // Each case starts with an empty directory. For a link, remove_all deletes the link and leaves
    // its target alone.
    for (const auto& e : fs::directory_iterator(daten)) fs::remove_all(e.path());
    f.anlegen();
    EXPECT_EQ(files::WriteAtomic(daten.string(), "Datei1", B("neu")), f.fehler) << f.was;
    if (std::string(f.danach) == "-") {
      EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(daten / "Datei1"))) << f.was;
    } else {
      // symlink_status does not follow links, so a link still standing at Datei1 fails here even
      // if the text behind it is right.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(daten / "Datei1"))) << f.was;
      EXPECT_EQ(ReadFile(daten / "Datei1"), f.danach) << f.was;
    }
    EXPECT_EQ(ReadFile(d / "opfer.txt"), "bleibt") << f.was;
    // Datei1.tmp may remain because the first case creates it itself; any other name would be a
    // temporary file left behind by the save.
    for (const auto& e : Eintraege(daten))
      EXPECT_TRUE(e == "Datei1" || e == "Datei1.tmp") << f.was << ": " << e;
    if (fs::exists(daten / "Datei1"))
      fs::permissions(daten / "Datei1", fs::perms::owner_all, fs::perm_options::add);
  }
}

TEST(Files, WriteWhereNothingCanBeCreated) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  WriteFile(d / "datei", "x");
  // Here the directory given is itself a plain file; in the next call a plain file stands where
  // its parent should be, so the missing directory cannot be created.
  EXPECT_EQ(files::WriteAtomic((d / "datei").string(), "Datei1", B("neu")), Error::NotWritable);
  EXPECT_EQ(files::WriteAtomic((d / "datei" / "unter").string(), "Datei1", B("neu")),
            Error::NotWritable);
  EXPECT_EQ(ReadFile(d / "datei"), "x");
  EXPECT_EQ(Eintraege(d), std::set<std::string>{"datei"});
}

// Another process (here, in another PID namespace or on another machine
// sharing the folder) that holds a lock on a file, as a live save does,
// until it goes out of scope.
class Halter {
 public:
  Halter(const fs::path& file, int art) {
    int bereit[2], ende[2];
    if (::pipe(bereit) != 0 || ::pipe(ende) != 0) return;
    kind_ = ::fork();
    if (kind_ == 0) {
      ::close(bereit[0]);
      ::close(ende[1]);
      const int fd = ::open(file.c_str(), art == LOCK_EX ? O_WRONLY : O_RDONLY);
      const char ok = fd >= 0 && ::flock(fd, art | LOCK_NB) == 0 ? 1 : 0;
      if (::write(bereit[1], &ok, 1) != 1) ::_exit(1);
      char b;
      while (::read(ende[0], &b, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(bereit[1]);
    ::close(ende[0]);
    ende_ = ende[1];
    char ok = 0;
    gehalten_ = ::read(bereit[0], &ok, 1) == 1 && ok == 1;
    ::close(bereit[0]);
  }
  ~Halter() { Loslassen(); }
  void Loslassen() {
    if (kind_ <= 0) return;
    // Killed, as a save may be: its lock goes with it. (The other holders'
    // children keep this pipe open, so its end alone would not do.)
    ::close(ende_);
    ::kill(kind_, SIGKILL);
    ::waitpid(kind_, nullptr, 0);
    kind_ = 0;
  }
  bool Gehalten() const { return gehalten_; }

 private:
  pid_t kind_ = 0;
  int ende_ = -1;
  bool gehalten_ = false;
};

pid_t BeendeterProzess() {
  const pid_t kind = ::fork();
  if (kind == 0) ::_exit(0);
  ::waitpid(kind, nullptr, 0);
  return kind;
}

// A save removes the temporary files nobody writes any more, whatever pid
// their names carry, and leaves every one that a live save holds locked,
// also one whose pid is not alive here or is our own.
TEST(Files, AStaleTemporaryFileGoesALockedOneStays) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  const std::string tot = std::to_string(BeendeterProzess());
  const std::string eigen = std::to_string(::getpid());
  const std::string lebend = std::to_string(::getppid());
  const struct {
    std::string name;
    bool gesperrt;  // a live save elsewhere holds it
    int alterTage;  // its last change, days ago
    bool bleibt;
  } faelle[] = {
      // of the file written now, in the older form too
      {"Datei1.tmp-" + tot + "-0", false, 0, false},
      {"Datei1.tmp-" + eigen + "-7", false, 0, false},
      {"Datei1.tmp-" + lebend + "-1", false, 0, false},  // a pid alive here tells nothing
      {"Datei1.tmp-" + tot + "-12345678901234567", true, 3, true},
      // of any file, in the form with 16 hex digits
      {"Datei2.tmp-" + eigen + "-00000000000000a2", false, 0, false},
      {"Datei6.tmp-" + eigen + "-00000000000000b3", true, 0, true},
      {"x.png.tmp-1-0123456789abcdef", true, 0, true},
      {"x.png.tmp-1-fedcba9876543210", false, 0, false},
      // recordings of an older version: by age
      {".a.gif." + tot + "-3.tmp", false, 0, true},
      {".b.gif." + tot + "-4.tmp", false, 2, false},
      {".c.gif." + tot + "-5.tmp", true, 2, true},
      // what may be the user's: left alone
      {"Datei3.tmp-" + tot + "-0", false, 5, true},
      {"bericht.tmp-2024-05", false, 5, true},
      {".sitzung.12-3.tmp", false, 5, true},
      {"Notizen.tmp-abc", false, 5, true},
      {"Datei7.tmp-", false, 5, true},
      {"Datei8.tmp-1-2-3", false, 5, true},
      {"Datei9.tmp-1-00000000000000C4", false, 5, true},
  };
  std::vector<std::unique_ptr<Halter>> halter;
  for (const auto& f : faelle) {
    WriteFile(d / f.name, "inhalt " + f.name);
    if (f.alterTage > 0)
      fs::last_write_time(d / f.name, fs::file_time_type::clock::now() -
                                          std::chrono::hours(24 * f.alterTage));
    if (f.gesperrt) {
      halter.push_back(std::make_unique<Halter>(d / f.name, LOCK_EX));
      ASSERT_TRUE(halter.back()->Gehalten()) << f.name;
    }
  }
  // no regular file: left alone
  fs::create_directory(d / "Datei10.tmp-1-00000000000000c4");
  fs::create_symlink("Notizen.tmp-abc", d / "Datei11.tmp-1-00000000000000d5");
  ASSERT_EQ(files::WriteAtomic(d.string(), "Datei1", B("neu")), Error::None);
  std::set<std::string> erwartet = {"Datei1", "Datei10.tmp-1-00000000000000c4",
                                    "Datei11.tmp-1-00000000000000d5"};
  for (const auto& f : faelle) {
    EXPECT_EQ(fs::exists(d / f.name), f.bleibt) << f.name;
    if (f.bleibt) {
      erwartet.insert(f.name);
      EXPECT_EQ(ReadFile(d / f.name), "inhalt " + f.name);
    }
  }
  EXPECT_EQ(Eintraege(d), erwartet);
  EXPECT_EQ(ReadFile(d / "Datei1"), "neu");
  // Once their saves are gone, the next save removes them.
  halter.clear();
  ASSERT_EQ(files::WriteAtomic(d.string(), "Datei1", B("neuer")), Error::None);
  for (const char* weg : {"Datei6.tmp-", "x.png.tmp-1-0123", ".c.gif."})
    for (const auto& e : Eintraege(d)) EXPECT_NE(e.rfind(weg, 0), 0u) << e;
  EXPECT_FALSE(fs::exists(d / ("Datei1.tmp-" + tot + "-12345678901234567")));
  EXPECT_EQ(Eintraege(d).size(), erwartet.size() - 4);
}

// The moment between creating the temporary file and locking it, with
// another process's save in it: its clean-up finds the file unlocked.
fs::path zwischenOrdner;
int zwischenArt = 0;  // 0: a whole save of another process; LOCK_SH: a clean-up holds the file
std::unique_ptr<Halter> zwischenHalter;
void Dazwischen(int, const std::string& temp) {
  files::testing::SetAfterCreate(nullptr);  // once
  if (zwischenArt == LOCK_SH) {
    zwischenHalter = std::make_unique<Halter>(zwischenOrdner / temp, LOCK_SH);
    return;
  }
  const pid_t kind = ::fork();
  if (kind == 0) {
    const Error e = files::WriteAtomic(zwischenOrdner.string(), "Datei1", B("anderer"));
    ::_exit(e == Error::None ? 0 : 1);
  }
  int status = 0;
  ::waitpid(kind, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Files, ASaveGoesOnWhenAnotherCleansUpBeforeItsLock) {
  for (int art : {0, LOCK_SH}) {
    const fs::path d = testsupport::FreshDir("platform_files", "dazwischen" + std::to_string(art));
    WriteFile(d / "Datei1", "frueher");
    zwischenOrdner = d;
    zwischenArt = art;
    files::testing::SetAfterCreate(Dazwischen);
    int fehler = 0;
    EXPECT_EQ(files::WriteAtomic(d.string(), "Datei1", B("eigener"), &fehler), Error::None)
        << art << ": " << fehler;
    files::testing::SetAfterCreate(nullptr);
    EXPECT_EQ(ReadFile(d / "Datei1"), "eigener") << art;
    if (art == LOCK_SH) {
      EXPECT_TRUE(zwischenHalter && zwischenHalter->Gehalten());
      zwischenHalter.reset();  // the clean-up ends without removing: the next one does
      ASSERT_EQ(files::WriteAtomic(d.string(), "Datei1", B("eigener")), Error::None);
    }
    EXPECT_EQ(Eintraege(d), std::set<std::string>{"Datei1"}) << art;
  }
}

// Four instances save into one folder at once, each in a PID namespace of
// its own where it is pid 1 (as root; otherwise as plain processes): no
// save fails, and the file is always one of the four complete versions.
TEST(Files, FourInstancesInOneFolderLoseNoSave) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  constexpr int kInstanzen = 4, kSicherungen = 300;
  std::vector<std::string> fassungen;
  for (int i = 0; i < kInstanzen; ++i)
    fassungen.push_back(std::string(34, static_cast<char>('a' + i)));
  std::vector<pid_t> kinder;
  for (int i = 0; i < kInstanzen; ++i) {
    const pid_t kind = ::fork();
    if (kind == 0) {
      // The saving process is pid 1 of a namespace of its own.
      if (Root() && ::unshare(CLONE_NEWPID) == 0) {
        const pid_t enkel = ::fork();
        if (enkel != 0) {
          int status = 0;
          ::waitpid(enkel, &status, 0);
          ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 100);
        }
        if (::getpid() != 1) ::_exit(101);
      }
      int fehlgeschlagen = 0;
      for (int n = 0; n < kSicherungen; ++n)
        if (files::WriteAtomic(d.string(), "Datei1", B(fassungen[static_cast<size_t>(i)])) !=
            Error::None)
          ++fehlgeschlagen;
      ::_exit(std::min(fehlgeschlagen, 99));
    }
    kinder.push_back(kind);
  }
  // Read while they save: Datei1 is missing only before the first save.
  std::set<std::string> gesehen;
  std::vector<int> status(kinder.size(), -1);
  int falsch = 0, offen = kInstanzen;
  while (offen > 0) {
    for (size_t k = 0; k < kinder.size(); ++k)
      if (status[k] == -1 && ::waitpid(kinder[k], &status[k], WNOHANG) == kinder[k]) --offen;
    const files::ReadResult r = files::ReadBounded((d / "Datei1").string(), 100);
    if (r.error == Error::Missing && gesehen.empty()) continue;
    const std::string inhalt(r.bytes.begin(), r.bytes.end());
    if (r.error != Error::None ||
        std::find(fassungen.begin(), fassungen.end(), inhalt) == fassungen.end())
      ++falsch;
    else
      gesehen.insert(inhalt);
  }
  for (int s : status)
    EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0) << "failed saves: " << WEXITSTATUS(s);
  EXPECT_EQ(falsch, 0);
  EXPECT_FALSE(gesehen.empty());
  EXPECT_EQ(Eintraege(d), std::set<std::string>{"Datei1"});
}

TEST(Files, DiskFullIsReportedAndLeavesTheEarlierFile) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  WriteFile(d / "Datei1", "alt");
  // A file size limit fails the write as a full disk would.
  const pid_t kind = ::fork();
  if (kind == 0) {
    // By default this signal ends the process at the limit; ignored, it lets the write fail with
    // an error code that WriteAtomic can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Four bytes are allowed and the text has twelve. The limit is set in the child because an
    // ordinary user cannot raise the hard limit again, and the test program has to go on writing.
    struct rlimit grenze {4, 4};
    ::setrlimit(RLIMIT_FSIZE, &grenze);
    ::_exit(files::WriteAtomic(d.string(), "Datei1", B("viel zu lang")) == Error::DiskFull ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  // The child ends with 0 just when WriteAtomic returned DiskFull, so any other result shows up
  // here.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(d / "Datei1"), "alt");
  EXPECT_EQ(Eintraege(d), std::set<std::string>{"Datei1"});
}

// A backend's store hears of every read and every replace.
TEST(Files, TheStoreIsToldBeforeReadsAndAfterWrites) {
  // Notes the calls in their order, together with the path each one is given.
  struct Protokoll : files::Store {
    std::vector<std::string> zeilen;
    void BeforeRead(const std::string& p) override { zeilen.push_back("read " + p); }
    void AfterWrite(const std::string& p) override { zeilen.push_back("write " + p); }
  } store;
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  files::SetStore(&store);
  files::WriteAtomic(d.string(), "Datei2", B("x"));
  // An existence check counts as a read, so the store hears of it beforehand as well.
  files::Exists((d / "Datei2").string());
  files::ReadBounded((d / "Datei2").string(), 10);
  WriteFile(d / "f", "x");
  // A failed write is not reported: AfterWrite follows a completed replace.
  EXPECT_EQ(files::WriteAtomic((d / "f").string(), "Datei2", B("x")), Error::NotWritable);
  // The store is a local object, so it is taken out before it goes out of scope; the read that
  // follows leaves no line.
  files::SetStore(nullptr);
  files::ReadBounded((d / "Datei2").string(), 10);
  const std::string p = (d / "Datei2").string();
  // Three lines remain: the save, the existence check and the first read. Each names the target
  // itself and not the temporary file.
  EXPECT_EQ(store.zeilen, (std::vector<std::string>{"write " + p, "read " + p, "read " + p}));
}

}  // namespace
