// EM_JS bodies go through the C preprocessor: comments in them are C
// comments and strings use double quotes.
#include "host/web/browser.h"

#include <emscripten.h>

#include <array>
#include <vector>

namespace {

// The page's clock stands still while the tab is hidden or the help is open:
// the game goes on where it was.
EM_JS(double, js_now_ms, (), { return Module.page.now(); });

// Hundredths of a second since local midnight: 13:05:07.089 gives 47107 * 100 + 8 = 4710708. The
// largest value, 8639999, fits an int easily.
EM_JS(int, js_local_time_cs, (), {
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 100 +
         Math.floor(d.getMilliseconds() / 10);
});

/* The fragment as the address holds it, its %-escapes not decoded: the
   link's reader decodes each value, and refuses a broken escape. */
EM_JS(int, js_address_fragment_size, (), { return lengthBytesUTF8(location.hash) + 1; });

// `size` counts the closing NUL, as js_address_fragment_size does; stringToUTF8 writes no more
// than that.
EM_JS(void, js_address_fragment, (char* out, int size),
      { stringToUTF8(location.hash, out, size); });

// The pointers arrive as addresses in the program's memory; the page writes the fields and the
// name there and returns the kind.
EM_JS(int, js_take_event, (double* fields, char* name, int nameSize),
      { return Module.page.takeEvent(fields, name, nameSize); });

EM_JS(void, js_set_picture_box, (int width, int height),
      { Module.page.setPictureBox(width, height); });

// `rgba` is an address, not an array: the page has to read the pixels from the program's memory,
// in a buffer the next frame overwrites.
EM_JS(void, js_draw_frame, (const uint8_t* rgba, int width, int height),
      { Module.page.draw(rgba, width, height); });

// Suspends the C++ side until the promise settles, while the browser runs its own events.
// WaitForEvent passes a negative delay for a wait without a time limit.
EM_ASYNC_JS(void, js_wait_for_event, (double delay_ms),
            { await Module.page.waitForEvent(delay_ms); });

EM_ASYNC_JS(void, js_yield_to_browser, (), { await Module.page.yieldNow(); });

// UTF8ToString makes a JavaScript string of its own, so the C++ text has to last only for the
// call.
EM_JS(void, js_show_clock_link, (const char* clockText, const char* linkNote),
      { Module.page.showClockLink(UTF8ToString(clockText), UTF8ToString(linkNote)); });

EM_JS(void, js_show_end, (int status, const char* message),
      { Module.page.showEnd(status, UTF8ToString(message)); });

EM_JS(void, js_show_in_play, (), { Module.page.showInPlay(); });

EM_JS(void, js_show_link, (const char* label, const char* fragment),
      { Module.page.showLink(UTF8ToString(label), UTF8ToString(fragment)); });

EM_JS(void, js_show_note, (const char* note), { Module.page.showNote(UTF8ToString(note)); });

EM_JS(void, js_show_hint_mark, (int column, int row, int clicks),
      { Module.page.showHintMark(column, row, clicks); });

EM_JS(void, js_wake_host, (), { Module.page.wake(); });

// The clock goes as a double because an unsigned 32-bit value above 2147483647 would reach
// JavaScript negative as an int.
EM_JS(int, js_ask_par, (int game, int mode, double clock_cs),
      { return Module.page.askPar(game, mode, clock_cs); });

// HEAP32 counts in 4-byte cells, hence the address shifted by 2. Array.from copies the board, as
// the caller's array is gone once the call returns. The 96 must agree with the kColumns * kRows
// cells that AskHintWorker passes. A negative lastColumn means no last click and becomes null.
EM_JS(int, js_ask_hint,
      (int game, int question, int mode, double clock_cs, int clicks, const int32_t* board,
       int lastColumn, int lastRow),
      {
        return Module.page.askHint(game, question, mode, clock_cs, clicks,
                                   Array.from(HEAP32.subarray(board >> 2, (board >> 2) + 96)),
                                   lastColumn < 0 ? null : [ lastColumn, lastRow ]);
      });

/* The stored value's size in bytes with its NUL, then the value: -1 when
   there is none or the browser refuses it. */
EM_JS(int, js_stored_size, (const char* key), {
  const value = Module.page.load(UTF8ToString(key));
  return value == null ? -1 : lengthBytesUTF8(value) + 1;
});

// Takes no key: it copies what the page holds as loaded, so it must directly follow the
// js_stored_size call for the value wanted.
EM_JS(void, js_stored, (char* out, int size), { stringToUTF8(Module.page.loaded, out, size); });

EM_JS(int, js_store, (const char* key, const char* value),
      { return Module.page.store(UTF8ToString(key), UTF8ToString(value)); });

EM_JS(void, js_forget, (const char* key), { Module.page.forget(UTF8ToString(key)); });

EM_JS(void, js_show_kept_note, (const char* note),
      { Module.page.showKeptNote(UTF8ToString(note)); });

// One number with fixed places for LocalDate to cut up. getMonth counts from 0, hence the 1 added:
// the fifth of March ends in 0305.
EM_JS(int, js_local_date, (), {
  const now = new Date();
  return now.getFullYear() * 10000 + (now.getMonth() + 1) * 100 + now.getDate();
});

}  // namespace

namespace host::web {

double NowMs() { return js_now_ms(); }

uint32_t LocalTimeOfDay_cs() { return static_cast<uint32_t>(js_local_time_cs()); }

// The whole fragment, however long: a link may carry a long entry (a game's
// clicks) before the clock.
std::string AddressFragment() {
  // The size includes the NUL, so the buffer has at least one byte and an address without a
  // fragment gives an empty string.
  std::vector<char> fragment(static_cast<size_t>(js_address_fragment_size()));
  js_address_fragment(fragment.data(), static_cast<int>(fragment.size()));
  return fragment.data();
}

// The arrays start as zeros, so whatever the page leaves unwritten reads as 0 or an empty name. A
// name has room for 31 bytes and its NUL.
PageEventRecord TakeEvent() {
  double fields[6] = {};
  char name[32] = {};
  PageEventRecord record;
  // The page's number is cast without a check, so its numbering has to match PageEvent.
  record.kind = static_cast<PageEvent>(js_take_event(fields, name, sizeof name));
  // The first two fields lose any fraction here; the other four keep theirs.
  record.a = static_cast<int>(fields[0]);
  record.b = static_cast<int>(fields[1]);
  record.x = fields[2];
  record.y = fields[3];
  record.width = fields[4];
  record.height = fields[5];
  record.name = name;
  return record;
}

void SetPictureBox(int width, int height) { js_set_picture_box(width, height); }

// A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x00AA5500 becomes AA
// 55 00 FF. Its top byte is ignored and alpha is always full.
void DrawFrame(const uint32_t* pixels, int width, int height) {
  // The canvas takes bytes in the order red, green, blue, alpha.
  static std::vector<uint8_t> rgba;
  // The buffer is static, so frames of the same size reuse its memory. The product is taken in
  // size_t from its first factor.
  rgba.resize(size_t(width) * height * 4);
  for (size_t i = 0; i < size_t(width) * height; ++i) {
    rgba[i * 4 + 0] = static_cast<uint8_t>(pixels[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(pixels[i]);
    rgba[i * 4 + 3] = 0xFF;
  }
  js_draw_frame(rgba.data(), width, height);
}

void WaitForEvent() noexcept { js_wait_for_event(-1); }
// A moment already past is raised to 0, as a negative delay would be taken like WaitForEvent's -1.
void WaitForEventOrDelay(double delay_ms) { js_wait_for_event(delay_ms < 0 ? 0 : delay_ms); }
void YieldToBrowser() { js_yield_to_browser(); }

void ShowClockLink(const std::string& clockText, const std::string& linkNote) {
  js_show_clock_link(clockText.c_str(), linkNote.c_str());
}

void ShowEnd(int status, const std::string& message) { js_show_end(status, message.c_str()); }

void ShowInPlay() { js_show_in_play(); }

void ShowLink(const std::string& label, const std::string& fragment) {
  js_show_link(label.c_str(), fragment.c_str());
}

void ShowNote(const std::string& note) { js_show_note(note.c_str()); }

void ShowHintMark(player::BoardCell cell, int clicks) {
  js_show_hint_mark(cell.column, cell.row, clicks);
}

void WakeHost() { js_wake_host(); }

int AskParWorkers(int game, int gameMode, uint32_t clock_cs) {
  return js_ask_par(game, gameMode, clock_cs);
}

bool AskHintWorker(int game, int question, int gameMode, uint32_t clock_cs, int clicks,
                   const game::BoardColours& board, std::optional<player::BoardCell> last) {
  // Board[column][row], as the worker takes it.
  std::array<int32_t, game::kColumns * game::kRows> cells{};
  // Column after column: row 1 of column 2 lands at 2 * kRows + 1.
  for (int c = 0; c < game::kColumns; ++c) {
    for (int r = 0; r < game::kRows; ++r) cells[c * game::kRows + r] = board[c][r];
  }
  return js_ask_hint(game, question, gameMode, clock_cs, clicks, cells.data(),
                     last ? last->column : -1, last ? last->row : -1) != 0;
}

// A missing key and a stored empty value differ: the first has size -1 and gives nothing, the
// second has size 1, its NUL alone, and gives an empty string.
std::optional<std::string> LoadStored(const std::string& key) {
  const int size = js_stored_size(key.c_str());
  if (size < 0) return std::nullopt;
  std::vector<char> value(static_cast<size_t>(size));
  // Nothing may be loaded between the two calls, or the size would belong to another value.
  js_stored(value.data(), size);
  return std::string(value.data());
}

bool Store(const std::string& key, const std::string& value) {
  return js_store(key.c_str(), value.c_str()) != 0;
}

void Forget(const std::string& key) { js_forget(key.c_str()); }

void ShowKeptNote(const std::string& note) { js_show_kept_note(note.c_str()); }

std::string LocalDate() {
  // YYYYMMDD, written YYYY-MM-DD.
  const std::string digits = std::to_string(js_local_date());
  // The cuts count on a year of four digits.
  return digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
}

}  // namespace host::web
