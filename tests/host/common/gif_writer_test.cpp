// The game as an animated GIF: each frame, read back with giflib and laid on
// the ones before it, shows the picture added; the delays keep the ticks'
// pace over a whole game; and the program's --gif ends on the picture the
// run leaves, the same as the headless shot, its delays adding up to the
// game's emulated time.
#include "host/common/gif_writer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <sstream>

#include "host/common/options.h"
#include "host/common/run_game.h"
#include "host/common/script.h"
#include "host/headless/headless_host.h"
#include "pc/clock_text.h"
#include "pc/video_adapter.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using host::CentisecondsOf;
using host::GifWriter;
using testing_support::ReadFile;
using testing_support::RunTessaro;
using testing_support::ScratchDirectory;

constexpr uint32_t kBlack = 0x000000;

// A GIF as a viewer shows it: the screen after each frame, and how long
// that frame stays.
struct Movie {
  int width = 0;
  int height = 0;
  std::vector<std::vector<uint32_t>> screens;
  std::vector<int> delays_cs;
  std::vector<GifImageDesc> frames;
  bool decoded = false;
};

Movie Play(const std::string& bytes) {
  struct Source {
    const std::string* bytes;
    size_t at;
  } source{&bytes, 0};
  const InputFunc read = [](GifFileType* gif, GifByteType* out, int length) {
    auto* from = static_cast<Source*>(gif->UserData);
    const size_t count = std::min(size_t(length), from->bytes->size() - from->at);
    std::memcpy(out, from->bytes->data() + from->at, count);
    from->at += count;
    return static_cast<int>(count);
  };
  Movie movie;
  int error = 0;
  GifFileType* gif = DGifOpen(&source, read, &error);
  if (gif == nullptr) return movie;
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return movie;
  }
  movie.width = gif->SWidth;
  movie.height = gif->SHeight;
  std::vector<uint32_t> screen(size_t(movie.width) * size_t(movie.height), kBlack);
  for (int index = 0; index < gif->ImageCount; ++index) {
    const SavedImage& image = gif->SavedImages[index];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, index, &control);
    EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
    EXPECT_FALSE(image.ImageDesc.Interlace);
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& at = image.ImageDesc;
    for (int y = 0; y < at.Height; ++y) {
      for (int x = 0; x < at.Width; ++x) {
        const int colour = image.RasterBits[size_t(y) * size_t(at.Width) + size_t(x)];
        if (colour == control.TransparentColor) continue;
        const GifColorType rgb = map->Colors[colour];
        screen[size_t(at.Top + y) * size_t(movie.width) + size_t(at.Left + x)] =
            uint32_t{rgb.Red} << 16 | uint32_t{rgb.Green} << 8 | rgb.Blue;
      }
    }
    movie.screens.push_back(screen);
    movie.delays_cs.push_back(control.DelayTime);
    movie.frames.push_back(at);
  }
  DGifCloseFile(gif, &error);
  movie.decoded = true;
  return movie;
}

int TotalDelay(const Movie& movie) {
  return std::accumulate(movie.delays_cs.begin(), movie.delays_cs.end(), 0);
}

// The screen holds the picture at its top left, black beyond it.
::testing::AssertionResult Shows(const Movie& movie, const std::vector<uint32_t>& screen,
                                 const pc::Frame& picture) {
  for (int y = 0; y < movie.height; ++y) {
    for (int x = 0; x < movie.width; ++x) {
      const uint32_t want = x < picture.width && y < picture.height
                                ? picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)]
                                : kBlack;
      const uint32_t got = screen[size_t(y) * size_t(movie.width) + size_t(x)];
      if (got != want) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", not " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

pc::Frame Picture(int width, int height, uint32_t colour) {
  pc::Frame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(size_t(width) * size_t(height), colour);
  return frame;
}

void Paint(pc::Frame& frame, int left, int top, int width, int height, uint32_t colour) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x)
      frame.pixels[size_t(y) * size_t(frame.width) + x] = colour;
  }
}

constexpr uint64_t kTick = pc::kPitClocksPerTick;

// Each picture is one frame, showing exactly the picture, and holding only
// what changed: a coin redrawn, a whole new screen, colours outside the
// standard palette, and the text mode's larger screen and back.
TEST(GifWriter, EveryFrameShowsItsPicture) {
  std::vector<pc::Frame> pictures;
  pc::Frame picture = Picture(320, 200, pc::kStandardColours[1]);
  Paint(picture, 10, 10, 40, 20, pc::kStandardColours[14]);
  pictures.push_back(picture);
  Paint(picture, 100, 50, 1, 1, pc::kStandardColours[4]);  // one pixel
  pictures.push_back(picture);
  for (int x = 0; x < 320; ++x) Paint(picture, x, 0, 1, 200, pc::kStandardColours[x % 16]);
  pictures.push_back(picture);
  Paint(picture, 30, 30, 20, 20, 0x123456);  // a colour of the 64 but not the 16
  Paint(picture, 60, 30, 20, 20, 0xFF0000);
  pictures.push_back(picture);
  pc::Frame text = Picture(640, 350, kBlack);
  Paint(text, 8, 14, 80, 14, pc::kStandardColours[7]);
  pictures.push_back(text);
  pictures.push_back(picture);  // back to the graphics mode's size

  GifWriter writer;
  for (size_t index = 0; index < pictures.size(); ++index) {
    writer.AddFrame(pictures[index], index * 3 * kTick);
  }
  const Movie movie = Play(writer.Finish(pictures.size() * 3 * kTick));
  ASSERT_TRUE(movie.decoded);
  EXPECT_EQ(movie.width, 640);
  EXPECT_EQ(movie.height, 350);
  ASSERT_EQ(movie.screens.size(), pictures.size());
  for (size_t index = 0; index < pictures.size(); ++index) {
    SCOPED_TRACE("picture " + std::to_string(index));
    EXPECT_TRUE(Shows(movie, movie.screens[index], pictures[index]));
  }
  const GifImageDesc& onePixel = movie.frames[1];
  EXPECT_EQ(std::vector<int>({onePixel.Left, onePixel.Top, onePixel.Width, onePixel.Height}),
            std::vector<int>({100, 50, 1, 1}));
  const GifImageDesc& squares = movie.frames[3];
  EXPECT_EQ(std::vector<int>({squares.Left, squares.Top, squares.Width, squares.Height}),
            std::vector<int>({30, 30, 50, 20}));
}

// A picture every tick for six minutes: every delay is the five or six
// hundredths that the ticks take in turn, each frame starts at its tick's
// time rounded, and the whole adds up to its length to the hundredth.
TEST(GifWriter, DelaysKeepTheTicksPaceWithoutDrift) {
  constexpr uint64_t kTicks = 6554;  // just short of six minutes
  GifWriter writer;
  pc::Frame picture = Picture(32, 8, kBlack);
  for (uint64_t tick = 0; tick < kTicks; ++tick) {
    Paint(picture, int(tick % 32), 0, 1, 8, pc::kStandardColours[1 + tick % 15]);
    writer.AddFrame(picture, tick * kTick);
  }
  const Movie movie = Play(writer.Finish(kTicks * kTick));
  ASSERT_TRUE(movie.decoded);
  ASSERT_EQ(movie.delays_cs.size(), kTicks);
  uint64_t start_cs = 0;
  for (uint64_t tick = 0; tick < kTicks; ++tick) {
    ASSERT_EQ(start_cs, CentisecondsOf(tick * kTick)) << "tick " << tick;
    ASSERT_TRUE(movie.delays_cs[tick] == 5 || movie.delays_cs[tick] == 6) << "tick " << tick;
    start_cs += movie.delays_cs[tick];
  }
  EXPECT_EQ(start_cs, CentisecondsOf(kTicks * kTick));
  EXPECT_EQ(CentisecondsOf(kTicks * kTick), 35998u);  // 359.981 s
}

// What a browser would show slowly, or not at all, never becomes a frame:
// a picture gone within two hundredths gives way to the next, which takes
// its start; a picture the same as the one before adds nothing; a pause
// longer than a frame's delay can hold goes on in frames that change
// nothing.
TEST(GifWriter, ShortPicturesGiveWayAndLongPausesCarryOver) {
  const pc::Frame a = Picture(16, 16, pc::kStandardColours[1]);
  const pc::Frame b = Picture(16, 16, pc::kStandardColours[2]);
  const pc::Frame c = Picture(16, 16, pc::kStandardColours[3]);
  constexpr uint64_t kMillisecond = pc::kPitClocksPerSecond / 1000;
  GifWriter writer;
  writer.AddFrame(a, 0);
  writer.AddFrame(b, 15 * kMillisecond);  // a was shown 1.5 hundredths: b takes its place
  writer.AddFrame(b, 40 * kMillisecond);  // the same again
  writer.AddFrame(c, 50 * kMillisecond);
  writer.AddFrame(a, 50 * kMillisecond + 1000 * pc::kPitClocksPerSecond);
  const uint64_t end = 60 * kMillisecond + 2000 * pc::kPitClocksPerSecond;
  const Movie movie = Play(writer.Finish(end));
  ASSERT_TRUE(movie.decoded);
  ASSERT_GE(movie.screens.size(), 3u);
  EXPECT_TRUE(Shows(movie, movie.screens[0], b));
  EXPECT_EQ(movie.delays_cs[0], 5);
  EXPECT_TRUE(Shows(movie, movie.screens[1], c));
  EXPECT_TRUE(Shows(movie, movie.screens.back(), a));
  for (const int delay : movie.delays_cs) EXPECT_LE(delay, 65535);
  EXPECT_EQ(uint64_t(TotalDelay(movie)), CentisecondsOf(end));
  // c's thousand seconds: 100000 hundredths in two frames.
  EXPECT_EQ(movie.delays_cs[1] + movie.delays_cs[2], 100000);
}

// Writing leaves the writer as it was: the game so far can be written
// again, and again once it has gone on.
TEST(GifWriter, FinishCanBeCalledAgain) {
  GifWriter writer;
  writer.AddFrame(Picture(8, 8, kBlack), 0);
  writer.AddFrame(Picture(8, 8, pc::kStandardColours[15]), 10 * kTick);
  const std::string first = writer.Finish(20 * kTick);
  EXPECT_EQ(writer.Finish(20 * kTick), first);
  writer.AddFrame(Picture(8, 8, pc::kStandardColours[4]), 30 * kTick);
  const Movie longer = Play(writer.Finish(40 * kTick));
  ASSERT_TRUE(longer.decoded);
  EXPECT_EQ(longer.screens.size(), 3u);
  EXPECT_EQ(uint64_t(TotalDelay(longer)), CentisecondsOf(40 * kTick));
  EXPECT_TRUE(Shows(longer, longer.screens.back(), Picture(8, 8, pc::kStandardColours[4])));
}

// The same script run in this process: the emulated time at its end and
// the picture it leaves.
struct RunEnd {
  uint64_t time_pit = 0;
  pc::Frame picture;
};

RunEnd RunHere(const fs::path& script, const host::Options& options) {
  host::ScriptReader reader(script.string());
  pc::Machine machine(host::MachineOptionsFor(options, options.clock_cs.value()));
  host::HeadlessHost headless(reader);
  machine.SetHost(&headless);
  try {
    host::PlayGame(machine);
  } catch (const host::ScriptEnded&) {
  }
  RunEnd end;
  end.time_pit = machine.Clock().Elapsed();
  machine.ComposeFrame(end.picture);
  return end;
}

// Each run's GIF ends on the picture the run leaves (the headless shot
// taken there, where the script can take one) and lasts as long as the
// game did, to the hundredth: a script that ends with the game running, the
// quit path, a whole won game, and the error path.
TEST(GifOption, TheGifEndsOnTheRunsLastPictureAtItsPace) {
  struct Case {
    const char* name;
    const char* arguments;
    std::string script;
    int status;
  };
  const std::string start = "settle\nkey 1\nsettle\n";
  std::string won = ReadFile(fs::path(TESSARO_TEST_DATA) / "golden" / "win_normal.script");
  const Case cases[] = {
      {"running", "--clock 10:20:30.40",
       start + "shot board.png\nclick 111 85\nsettle\nclick 36 35\nwait 100\nmove 200 150\n" +
           "wait 3000\nshot last.png\n",
       3},
      {"quit", "--clock 10:20:30.40", start + "click 111 85\nsettle\nkey Escape\nsettle\nkey a\n",
       0},
      {"won", "--clock 08:15:30.25", won, 0},
      {"no graphics", "--clock 10:20:30.40 --no-graphics", start, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const fs::path dir = ScratchDirectory(std::string("gif_") + test.name);
    const auto run =
        RunTessaro(dir, std::string("--headless --gif game.gif ") + test.arguments, test.script);
    ASSERT_EQ(run.status, test.status) << run.err;

    // Without its shots, the script plays the same.
    std::istringstream lines(test.script);
    std::string line, plain;
    while (std::getline(lines, line)) {
      if (line.rfind("shot ", 0) != 0 && line.rfind("text ", 0) != 0) plain += line + "\n";
    }
    testing_support::WriteFile(dir / "plain.script", plain);
    host::Options options;
    options.headless = true;
    options.noGraphics = std::string(test.arguments).find("--no-graphics") != std::string::npos;
    options.clock_cs = pc::ParseClockText(std::string(test.arguments).substr(8, 11));
    const RunEnd end = RunHere(dir / "plain.script", options);

    const Movie movie = Play(ReadFile(dir / "game.gif"));
    ASSERT_TRUE(movie.decoded);
    EXPECT_TRUE(Shows(movie, movie.screens.back(), end.picture));
    EXPECT_NEAR(TotalDelay(movie), double(end.time_pit) * 100 / pc::kPitClocksPerSecond, 1.0);
    if (fs::exists(dir / "last.png")) {
      testing_support::RgbPicture shot;
      ASSERT_TRUE(testing_support::ReadPng(dir / "last.png", shot));
      pc::Frame shown{shot.width, shot.height, shot.pixels};
      EXPECT_TRUE(Shows(movie, movie.screens.back(), shown));
    }
    // On the way: the board before the first click, as the shot took it.
    if (fs::exists(dir / "board.png")) {
      testing_support::RgbPicture shot;
      ASSERT_TRUE(testing_support::ReadPng(dir / "board.png", shot));
      const pc::Frame board{shot.width, shot.height, shot.pixels};
      EXPECT_TRUE(std::any_of(movie.screens.begin(), movie.screens.end() - 1,
                              [&](const auto& screen) { return Shows(movie, screen, board); }));
    }
  }
}

// --gif is for a scripted run alone, and never takes the script's place.
TEST(GifOption, BadUses) {
  const fs::path dir = ScratchDirectory("gif_bad");
  for (const char* arguments : {"--gif game.gif", "--gif game.gif --solve normal", "--gif"}) {
    SCOPED_TRACE(arguments);
    const auto run = RunTessaro(dir, arguments, "");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--gif"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  const std::string script = "settle\nkey 1\nsettle\n";
  const auto onto = RunTessaro(dir, "--headless --gif input.script", script);
  EXPECT_EQ(onto.status, 2);
  EXPECT_EQ(onto.err, "tessaro: --gif 'input.script' would write over the script\n");
  EXPECT_EQ(ReadFile(dir / "input.script"), script);
  // A run that fails part way keeps the GIF there was.
  testing_support::WriteFile(dir / "kept.gif", "kept");
  const auto failed = RunTessaro(dir, "--headless --gif kept.gif", script + "shot nowhere/x.png\n");
  EXPECT_EQ(failed.status, 2);
  EXPECT_EQ(ReadFile(dir / "kept.gif"), "kept");
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "kept.gif" || name == "input.script" || name == "stdout" ||
                name == "stderr")
        << name << " left behind";
  }
  // A folder that is not there: said before the game is played.
  const auto nowhere = RunTessaro(dir, "--headless --gif missing/game.gif", script);
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_NE(nowhere.err.find("missing/game.gif"), std::string::npos) << nowhere.err;
  EXPECT_EQ(nowhere.out, "");
}

}  // namespace
