// A headless session with the screen open, the fastest pace and a script
// long enough for any test that drives the visualisations step by step.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "graphics/grafik.h"
#include "platform/events/events.h"
#include "pacing/vgeschw.h"
#include "platform/headless/headless.h"
#include "visual/sync/rech_syn.h"

class SyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sitzung_ = std::make_unique<headless::Session>("wait 100000000\n");
    Grafik::Graf_Auf();
    Vgeschw::zustand.stufe = 11;
    events::RandSeed(7);
    Rech_Syn::zustand = Rech_Syn::Zustand{};
  }
  void TearDown() override {
    Rech_Syn::Freigeben();
    Grafik::Graf_Zu();
    sitzung_.reset();
  }

 private:
  std::unique_ptr<headless::Session> sitzung_;
};
