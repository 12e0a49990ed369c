// The soak: game after game on fresh machines, played by a seeded stream of
// random inputs, with the game's invariants checked at every poll (see
// fuzz/checked_game.h). Clicks land anywhere on and off the board, buttons
// stay down through flips, every kind of key arrives, bursts overflow the
// keyboard buffer, and Escape comes only rarely, so most of the inputs reach
// a running game. Some games start with counters about to wrap, and some are
// brought to a win.
//
// The inputs: TESSARO_SOAK_INPUTS (default 100000), the seed:
// TESSARO_SOAK_SEED (default 1). tools/soak.sh runs the long form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "checked_game.h"

namespace {

uint64_t FromEnvironment(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

class RandomInputs : public checked::InputSource {
 public:
  RandomInputs(uint64_t seed, uint64_t count) : random_(seed), left_(count) {}

  uint64_t Left() const { return left_; }
  std::mt19937_64& Random() { return random_; }

  std::optional<checked::Input> Next() override {
    if (left_ == 0) return std::nullopt;
    --left_;
    if (burstLeft_ > 0) {
      --burstLeft_;
      checked::Input input = AnyKey();
      input.samePoll = burstLeft_ > 0;
      return input;
    }
    checked::Input input;
    const int roll = Uniform(0, 999);
    if (roll < 300) {
      // Anywhere, well past the screen's edges and the pointer's limits.
      input.kind = checked::Input::Kind::kMove;
      input.x_units = Uniform(-80, 720);
      input.y_units = Uniform(-40, 240);
    } else if (roll < 540) {
      input.kind = roll < 420 ? checked::Input::Kind::kPress : checked::Input::Kind::kRelease;
      // Releases come in more evenly, so that no button stays down for long:
      // of twenty, a press is 16 left, 3 right, 1 middle; a release 12, 4, 4.
      const bool press = input.kind == checked::Input::Kind::kPress;
      const int which = Uniform(0, 19);
      input.button = which < (press ? 16 : 12)   ? pc::kLeftButton
                     : which < (press ? 19 : 16) ? pc::kRightButton
                                                 : pc::kMiddleButton;
    } else if (roll < 790) {
      input = AnyKey();
    } else if (roll < 800) {
      // More keys than the buffer holds, all at one poll.
      burstLeft_ = Uniform(16, 24);
      ++bursts_;
      return Next();
    } else if (roll < 990) {
      input.kind = checked::Input::Kind::kWait;
      input.wait_pit = static_cast<uint64_t>(Uniform(0, 3)) * pc::kPitClocksPerTick;
    } else {
      input.kind = checked::Input::Kind::kWait;
      input.wait_pit = static_cast<uint64_t>(Uniform(0, 2000)) * pc::kPitClocksPerSecond / 1000;
    }
    return input;
  }

  uint64_t Bursts() const { return bursts_; }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  checked::Input AnyKey() {
    checked::Input input;
    input.kind = checked::Input::Kind::kKey;
    // Escape one key in some fifteen hundred.
    if (Uniform(0, 1499) == 0) {
      input.key = *pc::KeyForName("Escape");
    } else if (Uniform(0, 2) == 0) {
      input.key = *pc::KeyForName(
          checked::kNamedKeys[Uniform(0, static_cast<int>(checked::kNamedKeys.size()) - 2)]);
    } else if (Uniform(0, 9) == 0) {
      // The mode prompt's answers, often enough that a new game soon starts.
      input.key = *pc::KeyForCharacter(Uniform(0, 1) == 0 ? '0' : '1');
    } else {
      input.key = *pc::KeyForCharacter(static_cast<char>(Uniform(32, 126)));
    }
    return input;
  }

  std::mt19937_64 random_;
  uint64_t left_;
  int burstLeft_ = 0;
  uint64_t bursts_ = 0;
};

TEST(Soak, RandomInputsKeepTheGameSound) {
  const uint64_t inputs = FromEnvironment("TESSARO_SOAK_INPUTS", 100000);
  const uint64_t seed = FromEnvironment("TESSARO_SOAK_SEED", 1);
  RandomInputs source(seed, inputs);

  struct Totals {
    uint64_t games = 0, normal = 0, hard = 0, ended = 0, wins = 0, clicks = 0, coins = 0;
    uint64_t clickWraps = 0, flipWraps = 0, fullBuffers = 0;
  } totals;
  while (source.Left() > 0) {
    auto& random = source.Random();
    checked::GameSetup setup;
    // Any time of day, now and then just before midnight.
    setup.machine.timeOfDay_cs = random() % 8 == 0 ? pc::kCentisecondsPerDay - 1 - random() % 3000
                                                   : random() % pc::kCentisecondsPerDay;
    // Every other game starts with counters about to wrap, every third is
    // brought to a win.
    if (totals.games % 2 == 0) {
      setup.startClicks = static_cast<int16_t>(32767 - random() % 40);
      setup.startFlips = static_cast<int16_t>(32767 - random() % 200);
    }
    if (totals.games % 3 == 1) setup.winOnClick = 1 + random() % 100;

    checked::GameOutcome outcome;
    try {
      outcome = checked::PlayCheckedGame(source, setup);
    } catch (const checked::InvariantBroken& broken) {
      FAIL() << broken.what() << " in game " << totals.games + 1 << " of seed " << seed;
    }
    ++totals.games;
    if (outcome.status) {
      EXPECT_EQ(*outcome.status, 0) << "game " << totals.games;
      ++totals.ended;
    }
    totals.normal += outcome.stats.mode == 1;
    totals.hard += outcome.stats.mode == 0;
    totals.wins += outcome.stats.won;
    totals.clicks += outcome.stats.clicks;
    totals.coins += outcome.stats.coinsTurned;
    totals.clickWraps += outcome.stats.clicksWrapped;
    totals.flipWraps += outcome.stats.flipsWrapped;
    totals.fullBuffers += outcome.stats.fullKeyBuffers;
  }
  std::cout << inputs << " inputs, seed " << seed << ": " << totals.games << " games ("
            << totals.normal << " normal, " << totals.hard << " hard, " << totals.ended
            << " ended, " << totals.wins << " won), " << totals.clicks << " clicks, "
            << totals.coins << " coins turned, " << totals.clickWraps << " + " << totals.flipWraps
            << " counter wraps, " << source.Bursts() << " key bursts\n";

  // The run reached what it is meant to: without these it proves little.
  if (inputs >= 100000) {
    EXPECT_GT(totals.normal, 0u);
    EXPECT_GT(totals.hard, 0u);
    EXPECT_GT(totals.wins, 0u);
    EXPECT_GT(totals.clicks, inputs / 100);
    EXPECT_GT(totals.clickWraps, 0u);
    EXPECT_GT(totals.flipWraps, 0u);
    EXPECT_GT(totals.fullBuffers, 0u);
  }
}

}  // namespace
