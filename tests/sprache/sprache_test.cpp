// Look-up, placeholders and the recording hook of the language module, on
// the compiled catalogue.
#include "sprache/sprache.h"

#include <gtest/gtest.h>

#include "sprache/katalog.h"

namespace {

// The language, the noted gaps and the recording are global to the module. Resetting on both sides
// lets a test start in German with nothing noted and leaves nothing behind for later tests in the
// same program.
class SpracheTest : public ::testing::Test {
 protected:
  void SetUp() override { Sprache::Zuruecksetzen(); }
  void TearDown() override { Sprache::Zuruecksetzen(); }
};

TEST_F(SpracheTest, GermanUnchangedEnglishFromTheCatalogue) {
  EXPECT_EQ(Sprache::Aktuell(), Sprache::Kennung::De);
  EXPECT_EQ(Sprache::Tr("Hilfe"), "Hilfe");
  EXPECT_EQ(Sprache::Tr("Empfänger"), "Empfänger");
  Sprache::Setze(Sprache::Kennung::En);
  EXPECT_EQ(Sprache::Tr("Hilfe"), "Help");
  EXPECT_EQ(Sprache::Tr("Empfänger"), "Receiver");
  EXPECT_EQ(Sprache::Tr("   Paketvermittlung"), "Packet switching");  // the key keeps its spaces
  EXPECT_TRUE(Sprache::Fehlende().empty());
}

// Where a translated text is placed, its German original tells how: Tr and
// Trf remember it, the last one given for an English text that two German
// texts share; none for German, for a text Tr did not give and for one the
// catalogue keeps left-aligned.
TEST_F(SpracheTest, TheGermanOriginalOfATranslation) {
  EXPECT_EQ(Sprache::Herkunft("Help"), nullptr);
  Sprache::Tr("Hilfe");
  EXPECT_EQ(Sprache::Herkunft("Hilfe"), nullptr);  // German: nothing to place anew
  Sprache::Setze(Sprache::Kennung::En);
  EXPECT_EQ(Sprache::Herkunft("Help"), nullptr);
  Sprache::Tr("Hilfe");
  EXPECT_STREQ(Sprache::Herkunft("Help"), "Hilfe");
  Sprache::Tr("Keiner");
  EXPECT_STREQ(Sprache::Herkunft("None"), "Keiner");
  Sprache::Tr("No");  // parity: "None" as well
  EXPECT_STREQ(Sprache::Herkunft("None"), "No");
  EXPECT_EQ(Sprache::Trf("Datei %1", {"3"}), "File 3");
  EXPECT_STREQ(Sprache::Herkunft("File 3"), "Datei 3");
  EXPECT_EQ(Sprache::Herkunft("File 4"), nullptr);
  Sprache::Tr("Esc        : Menü verlassen");
  EXPECT_EQ(Sprache::Herkunft("Esc        : leave the menu"), nullptr);  // aligned: left
}

// Walks the whole compiled table, so a new entry is covered without touching the test. The single
// missing key at the end counts for the whole test: it is the made-up context, which means no
// table entry was noted as missing on the way.
TEST_F(SpracheTest, EveryEntryIsFoundUnderItsContext) {
  Sprache::Setze(Sprache::Kennung::En);
  for (std::size_t i = 0; i < Sprache::katalog::anzahl; ++i) {
    const auto& e = Sprache::katalog::eintraege[i];
    EXPECT_EQ(Sprache::Tr(e.kontext, e.deutsch), e.englisch) << e.deutsch;
  }
  // A context of its own is another key.
  EXPECT_EQ(Sprache::Tr("kein solcher Kontext", "Hilfe"), "Hilfe");
  EXPECT_EQ(Sprache::Fehlende().size(), 1u);
}

TEST_F(SpracheTest, MissingEntryStaysGermanAndIsNoted) {
  Sprache::Setze(Sprache::Kennung::En);
  EXPECT_EQ(Sprache::Tr("Kein Eintrag dafür"), "Kein Eintrag dafür");
  EXPECT_EQ(Sprache::Tr("Hilf"), "Hilf");  // a prefix of an entry is no entry
  EXPECT_EQ(Sprache::Fehlende(),
            (std::set<Sprache::Schluessel>{{"", "Kein Eintrag dafür"}, {"", "Hilf"}}));
  // In German nothing is looked up, so nothing is noted, unless recording.
  Sprache::Zuruecksetzen();
  Sprache::Tr("Kein Eintrag dafür");
  EXPECT_TRUE(Sprache::Fehlende().empty());
  Sprache::Aufzeichnen(true);
  EXPECT_EQ(Sprache::Tr("Kein Eintrag dafür"), "Kein Eintrag dafür");
  EXPECT_EQ(Sprache::Fehlende().size(), 1u);
}

// The first and the last look-up lie outside the recording and must not show up. Changing the
// language in between does not stop it, and for Trf the key is the pattern "DEE %1", not the
// filled-in text.
TEST_F(SpracheTest, RecordingSeesEveryTextOnlyWhileOn) {
  Sprache::Tr("Hilfe");
  EXPECT_TRUE(Sprache::Aufgezeichnet().empty());
  Sprache::Aufzeichnen(true);
  Sprache::Setze(Sprache::Kennung::En);
  Sprache::Tr("Hilfe");
  Sprache::Trf("DEE %1", {"3"});
  Sprache::Tr("ctx", "Pause");
  Sprache::Aufzeichnen(false);
  Sprache::Tr("Beenden");
  EXPECT_EQ(Sprache::Aufgezeichnet(),
            (std::set<Sprache::Schluessel>{{"", "Hilfe"}, {"", "DEE %1"}, {"ctx", "Pause"}}));
}

TEST_F(SpracheTest, PlaceholdersAreFilledInBothLanguages) {
  struct Fall {
    const char* muster;
    // Only a view of an array. The braces that initialise faelle keep those arrays alive as long
    // as faelle itself; a list assigned later would dangle.
    std::initializer_list<std::string_view> werte;
    const char* ergebnis;
  };
  const Fall faelle[] = {
      {"Datei %1", {"12"}, "Datei 12"},
      {"Differenz = %1 %", {"-5"}, "Differenz = -5 %"},  // a % without a digit stays
      {"%2 vor %1", {"a", "b"}, "b vor a"},
      {"%1%1", {"x"}, "xx"},
      {"ohne %3", {"a"}, "ohne "},  // a value not given is empty
      {"100 %", {}, "100 %"},
      {"%", {}, "%"},
      {"%0 %a", {"x"}, "%0 %a"},
  };
  for (const Fall& f : faelle) EXPECT_EQ(Sprache::Einsetzen(f.muster, f.werte), f.ergebnis) << f.muster;

  // The value goes in as it is: its leading blank follows the one in the pattern, which gives two.
  EXPECT_EQ(Sprache::Trf("Differenz = %1 %", {" 5"}), "Differenz =  5 %");
  Sprache::Setze(Sprache::Kennung::En);
  EXPECT_EQ(Sprache::Trf("Differenz = %1 %", {" 5"}), "Difference =  5 %");
  EXPECT_EQ(Sprache::Trf("DEE %1", {"4"}), "DTE 4");
}

// Only the exact lower-case codes count; other case, a trailing blank or a longer word gives no
// value rather than a default.
TEST_F(SpracheTest, LanguageNames) {
  EXPECT_EQ(Sprache::KennungAus("de"), Sprache::Kennung::De);
  EXPECT_EQ(Sprache::KennungAus("en"), Sprache::Kennung::En);
  for (const char* falsch : {"", "EN", "en ", "fr", "english"})
    EXPECT_FALSE(Sprache::KennungAus(falsch).has_value()) << falsch;
  EXPECT_STREQ(Sprache::Name(Sprache::Kennung::En), "en");
  EXPECT_STREQ(Sprache::Name(Sprache::Kennung::De), "de");
}

}  // namespace
