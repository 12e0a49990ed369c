#include "host/headless/headless_host.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include "host/common/exit_status.h"
#include "host/common/gif_writer.h"
#include "host/common/kept_files.h"
#include "host/common/output_file.h"
#include "host/common/png_writer.h"
#include "host/common/printable.h"
#include "host/common/run_game.h"
#include "host/common/script_recorder.h"
#include "pc/screen_text.h"

namespace host {

namespace {

constexpr uint64_t kInputPollStep_pit = pc::kPitClocksPerSecond / 1000;

void WriteText(const std::string& path, const pc::VideoAdapter& video) {
  OutputFile file(path);
  for (const std::string& row : pc::ScreenRows(video)) {
    file.Write(row);
    file.Write("\n");
  }
  file.Close();
}

// The picture taken whenever it has changed, as time is about to move on.
class GifSampler {
 public:
  void Sample(const pc::Machine& machine) {
    if (sampled_ && machine.ScreenGeneration() == generation_) return;
    generation_ = machine.ScreenGeneration();
    sampled_ = true;
    machine.ComposeFrame(frame_);
    writer_.AddFrame(frame_, machine.Clock().Elapsed());
  }

  // The GIF, ending on the picture the run left.
  std::string Finish(const pc::Machine& machine) {
    Sample(machine);
    return writer_.Finish(machine.Clock().Elapsed());
  }

 private:
  GifWriter writer_;
  pc::Frame frame_;
  uint64_t generation_ = 0;
  bool sampled_ = false;
};

// --gif: the GIF written whole when the run ends. The file is begun before
// the game starts, so that a folder it cannot be written in is said before
// the game has run for nothing.
class GifRecording {
 public:
  explicit GifRecording(const std::string& path) : file_(path) {}

  void Sample(const pc::Machine& machine) { sampler_.Sample(machine); }

  void Write(const pc::Machine& machine) {
    file_.Write(sampler_.Finish(machine));
    file_.Close();
  }

 private:
  OutputFile file_;
  GifSampler sampler_;
};

// An output that would take the script's place is refused before the game
// starts, as a shot onto the script is.
void RefuseOutputOntoScript(const std::string& option, const std::string& output,
                            const std::string& scriptPath) {
  struct stat script {};
  struct stat file {};
  if (scriptPath != "-" && stat(scriptPath.c_str(), &script) == 0 &&
      stat(output.c_str(), &file) == 0 && script.st_dev == file.st_dev &&
      script.st_ino == file.st_ino) {
    throw HostIoError(option + " '" + Printable(output) + "' would write over the script");
  }
}

}  // namespace

HeadlessHost::HeadlessHost(ScriptReader& script)
    : player_([&script] { return script.Next(); },
              [](const ScriptCommand& command, const pc::Machine& machine) {
                if (command.kind == ScriptCommand::Kind::kText) {
                  WriteText(command.path, machine.Video());
                  return;
                }
                pc::Frame frame;
                machine.ComposeFrame(frame);
                WritePng(command.path, frame);
              }) {}

void HeadlessHost::OnPoll(pc::Machine& machine, pc::PollKind kind, bool idle) {
  const std::optional<uint64_t> hold = player_.StartPoll(machine, kind, idle);
  if (!hold) {
    // The program wants time to pass and the script gives it none.
    if (kind == pc::PollKind::kClock || idle) throw ScriptEnded{};
    return;
  }
  const uint64_t now = machine.Clock().Elapsed();
  if (*hold > now) {
    uint64_t step = *hold - now;
    if (!idle) {
      step = std::min(step, kind == pc::PollKind::kClock ? machine.Clock().PitClocksUntilNextTick()
                                                         : kInputPollStep_pit);
    }
    if (beforeTimePasses) beforeTimePasses(machine);
    machine.AdvanceTime(step);
  }
  player_.EndPoll(machine, idle);
}

std::string GifOfGame(ScriptReader& script, const pc::MachineOptions& machineOptions) {
  pc::Machine machine(machineOptions);
  HeadlessHost host(script);
  GifSampler sampler;
  host.beforeTimePasses = [&sampler](const pc::Machine& shown) { sampler.Sample(shown); };
  machine.SetHost(&host);
  try {
    PlayGame(machine);
  } catch (const ScriptEnded&) {
    // The game so far: the script ends where the game is now.
  }
  machine.SetHost(nullptr);
  return sampler.Finish(machine);
}

std::string GifOfGameSoFar(const player::InputLog& log, uint32_t clock_cs, uint64_t until_pit,
                           const pc::MachineOptions& machineOptions) {
  ScriptReader script("the game so far", ScriptOfGame(log, clock_cs, until_pit));
  return GifOfGame(script, machineOptions);
}

int RunHeadless(const Options& options) {
  // A script that cannot be read ends the run before the game starts; one
  // that goes wrong later ends it where it does.
  try {
    const KeptFiles kept = KeptFiles::OfUser();
    ScriptReader script(options.scriptPath, kept);
    std::optional<GifRecording> gif;
    if (!options.gifPath.empty()) {
      RefuseOutputOntoScript("--gif", options.gifPath, options.scriptPath);
      if (const auto what = kept.WrittenOver(options.gifPath)) {
        throw HostIoError("--gif '" + Printable(options.gifPath) + "' would write over " + *what +
                          "; nothing written");
      }
      gif.emplace(options.gifPath);
    }
    pc::Machine machine(
        MachineOptionsFor(options, options.clock_cs.value_or(kHeadlessDefaultClock_cs)));
    HeadlessHost host(script);
    if (gif) host.beforeTimePasses = [&gif](const pc::Machine& shown) { gif->Sample(shown); };
    machine.SetHost(&host);
    GameEnd end;
    try {
      end = PlayGame(machine);
    } catch (const ScriptEnded&) {
      if (gif) gif->Write(machine);
      return kExitScriptEnded;
    }
    // A fault of the game's own logic leaves no game worth a picture.
    if (gif && end.status != kExitInternalFault) gif->Write(machine);
    return ReportEnd(machine, end);
  } catch (const ScriptError& error) {
    std::cerr << error.what() << "\n";
    return kExitUsage;
  } catch (const HostIoError& error) {
    std::cerr << "tessaro: " << error.what() << "\n";
    return kExitUsage;
  }
}

}  // namespace host
