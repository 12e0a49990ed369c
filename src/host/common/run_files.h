// What a run in the window writes and keeps beside its games: the
// recording, written whole; the results file; the file the game in play is
// kept in, with the game it holds to offer; and the board a replay names.
// Each problem is said on standard error (or the stream given) with the
// file it is about.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "host/common/kept_game_file.h"
#include "host/common/options.h"
#include "host/common/output_file.h"
#include "host/common/results_file.h"
#include "host/common/script.h"
#include "host/common/script_recorder.h"
#include "player/kept_game.h"

namespace host {

// The recording, written whole when the run ends: its header goes out at
// once, so that a file that cannot be made or written stops the run before
// the game starts, with the reason.
class Recording {
 public:
  // False, with the message given, when the recording cannot be started.
  bool Start(const std::string& path);
  ScriptRecorder* Recorder() { return recorder_ ? &*recorder_ : nullptr; }
  bool WriteHeader(uint32_t clock_cs, const Options& options);
  // Gives the recording its name; otherwise says why it is lost. The closing
  // notice, already written, stays on standard output either way.
  int Finish(int status);

 private:
  std::optional<OutputFile> file_;
  std::optional<ScriptRecorder> recorder_;
};

// The clock a replay deals its board at: the one its header names. A script
// whose header names none, or one that is not a clock, cannot be put on its
// board; the player is told so, and may name the board with --clock.
std::optional<uint32_t> ReplayClock(const std::string& path, const ScriptHeader& header);

// Opens the results file in `results`; none with --no-results, or with no
// place for it.
void OpenResults(const Options& options, std::optional<ResultsFile>& results);

// The file the game in play is kept in (none when the environment gives no
// place), the game it holds to offer, and otherwise the note for the first
// game's strip that says why it is not continued. A kept game that is
// refused is removed.
struct OpenedKeptGame {
  std::optional<KeptGameFile> file;
  std::optional<player::KeptGame> offer;
  std::string note;
};
OpenedKeptGame OpenKeptGame(const char* xdgStateHome, const char* home, std::ostream& errors);

}  // namespace host
