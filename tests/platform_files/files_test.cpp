// The files service: bounded reads that refuse what is not a regular file,
// atomic replaces through a private temporary file; every case checks the
// files involved byte for byte afterwards.
#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "support/support.h"

namespace fs = std::filesystem;

namespace {

using files::Error;
using testsupport::ReadFile;
using testsupport::WriteFile;

std::vector<uint8_t> B(const std::string& s) { return {s.begin(), s.end()}; }

// The names in dir, sorted.
std::set<std::string> Eintraege(const fs::path& dir) {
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
  if (!Root()) return f();
  int rohr[2];
  if (::pipe(rohr) != 0) return {};
  const pid_t kind = ::fork();
  if (kind == 0) {
    ::close(rohr[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    for (Error e : f()) {
      const uint8_t b = static_cast<uint8_t>(e);
      if (::write(rohr[1], &b, 1) != 1) ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(rohr[1]);
  std::vector<Error> ergebnis;
  uint8_t b = 0;
  while (::read(rohr[0], &b, 1) == 1) ergebnis.push_back(static_cast<Error>(b));
  ::close(rohr[0]);
  int status = 0;
  ::waitpid(kind, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return ergebnis;
}

TEST(Files, WhatTheUserMayNotReadOrWrite) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  WriteFile(d / "Datei1", "geheim");
  fs::permissions(d / "Datei1", fs::perms::none);
  fs::create_directory(d / "zu");
  WriteFile(d / "zu" / "Datei1", "x");
  fs::permissions(d / "zu", fs::perms::none);
  fs::create_directory(d / "nurlesen");
  fs::permissions(d / "nurlesen", fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
  const std::vector<Error> ergebnis = AlsNutzer([&] {
    return std::vector<Error>{
        files::ReadBounded((d / "Datei1").string(), 100).error,
        files::ReadBounded((d / "zu" / "Datei1").string(), 100).error,
        files::WriteAtomic((d / "nurlesen").string(), "Datei1", B("neu")),
        files::WriteAtomic((d / "zu").string(), "Datei1", B("neu")),
    };
  });
  EXPECT_EQ(ergebnis, (std::vector<Error>{Error::NotReadable, Error::NotReadable,
                                          Error::NotWritable, Error::NotWritable}));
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
  fs::permissions(neu / "Datei1", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(files::WriteAtomic(neu.string() + "/", "Datei1", B("zweite")), Error::None);
  EXPECT_EQ(ReadFile(neu / "Datei1"), "zweite");
  EXPECT_EQ(fs::status(neu / "Datei1").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write) << "the mode is kept";
  EXPECT_EQ(Eintraege(neu), std::set<std::string>{"Datei1"});
}

TEST(Files, WriteNeverFollowsALinkAndRefusesWhatItMustNotReplace) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  const fs::path daten = d / "rechtdat";
  fs::create_directory(daten);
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
    for (const auto& e : fs::directory_iterator(daten)) fs::remove_all(e.path());
    f.anlegen();
    EXPECT_EQ(files::WriteAtomic(daten.string(), "Datei1", B("neu")), f.fehler) << f.was;
    if (std::string(f.danach) == "-") {
      EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(daten / "Datei1"))) << f.was;
    } else {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(daten / "Datei1"))) << f.was;
      EXPECT_EQ(ReadFile(daten / "Datei1"), f.danach) << f.was;
    }
    EXPECT_EQ(ReadFile(d / "opfer.txt"), "bleibt") << f.was;
    for (const auto& e : Eintraege(daten))
      EXPECT_TRUE(e == "Datei1" || e == "Datei1.tmp") << f.was << ": " << e;
    if (fs::exists(daten / "Datei1"))
      fs::permissions(daten / "Datei1", fs::perms::owner_all, fs::perm_options::add);
  }
}

TEST(Files, WriteWhereNothingCanBeCreated) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  WriteFile(d / "datei", "x");
  EXPECT_EQ(files::WriteAtomic((d / "datei").string(), "Datei1", B("neu")), Error::NotWritable);
  EXPECT_EQ(files::WriteAtomic((d / "datei" / "unter").string(), "Datei1", B("neu")),
            Error::NotWritable);
  EXPECT_EQ(ReadFile(d / "datei"), "x");
  EXPECT_EQ(Eintraege(d), std::set<std::string>{"datei"});
}

TEST(Files, AStaleTemporaryFileOfAKilledRunGoesAtTheNextSave) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  // A child that has ended stands for a killed run; its pid is no longer used.
  const pid_t kind = ::fork();
  if (kind == 0) ::_exit(0);
  ASSERT_GT(kind, 0);
  ::waitpid(kind, nullptr, 0);
  const std::string alt = "Datei3.tmp-" + std::to_string(kind) + "-0";
  const std::string lebend = "Datei3.tmp-" + std::to_string(::getppid()) + "-0";
  const std::string eigen = "Datei2.tmp-" + std::to_string(::getpid()) + "-7";
  WriteFile(d / alt, "halb");
  WriteFile(d / eigen, "aus einem frueheren Lauf mit derselben pid");
  WriteFile(d / lebend, "laeuft");  // a run still going: left alone
  WriteFile(d / "Notizen.tmp-abc", "fremd");
  ASSERT_EQ(files::WriteAtomic(d.string(), "Datei1", B("neu")), Error::None);
  EXPECT_EQ(Eintraege(d), (std::set<std::string>{"Datei1", lebend, "Notizen.tmp-abc"}));
  EXPECT_EQ(ReadFile(d / lebend), "laeuft");
}

TEST(Files, DiskFullIsReportedAndLeavesTheEarlierFile) {
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  WriteFile(d / "Datei1", "alt");
  // A file size limit fails the write as a full disk would.
  const pid_t kind = ::fork();
  if (kind == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit grenze {4, 4};
    ::setrlimit(RLIMIT_FSIZE, &grenze);
    ::_exit(files::WriteAtomic(d.string(), "Datei1", B("viel zu lang")) == Error::DiskFull ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(d / "Datei1"), "alt");
  EXPECT_EQ(Eintraege(d), std::set<std::string>{"Datei1"});
}

// A backend's store hears of every read and every replace.
TEST(Files, TheStoreIsToldBeforeReadsAndAfterWrites) {
  struct Protokoll : files::Store {
    std::vector<std::string> zeilen;
    void BeforeRead(const std::string& p) override { zeilen.push_back("read " + p); }
    void AfterWrite(const std::string& p) override { zeilen.push_back("write " + p); }
  } store;
  const fs::path d = testsupport::FreshDirForTest("platform_files");
  files::SetStore(&store);
  files::WriteAtomic(d.string(), "Datei2", B("x"));
  files::Exists((d / "Datei2").string());
  files::ReadBounded((d / "Datei2").string(), 10);
  WriteFile(d / "f", "x");
  EXPECT_EQ(files::WriteAtomic((d / "f").string(), "Datei2", B("x")), Error::NotWritable);
  files::SetStore(nullptr);
  files::ReadBounded((d / "Datei2").string(), 10);
  const std::string p = (d / "Datei2").string();
  EXPECT_EQ(store.zeilen, (std::vector<std::string>{"write " + p, "read " + p, "read " + p}));
}

}  // namespace
