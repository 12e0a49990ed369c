// The framed notice that ends every normal run and stays on the screen after
// the program has gone: 23 lines of 80 code page 437 characters, rows 2 to 24.
#include "game/game.h"

namespace game {

namespace {

// Code page 437 box drawing and the few other graphic characters used.
constexpr char kSingleHorizontal = '\xC4';  // ─
constexpr char kDoubleHorizontal = '\xCD';  // ═
constexpr char kDoubleVertical = '\xBA';    // ║
constexpr char kSingleVertical = '\xB3';    // │
constexpr char kGuillemetRight = '\xAF';    // »
constexpr char kGuillemetLeft = '\xAE';     // «
constexpr char kAlmostEqual = '\xF7';       // ≈

// A line of 80 characters: its first and last, blanks between, and texts
// placed at 1-based columns. A text that would not fit where it is placed is
// a fault of this table, found by the tests.
class NoticeLine {
 public:
  NoticeLine(char first, char fill, char last) : text_(kNoticeWidth, fill) {
    text_.front() = first;
    text_.back() = last;
  }
  NoticeLine& At(int column, std::string_view text) {
    if (column < 1 || column - 1 + text.size() > text_.size()) {
      throw GameFault("notice text past column 80: " + std::string(text));
    }
    text_.replace(static_cast<size_t>(column - 1), text.size(), text);
    return *this;
  }
  // Ends at the given column.
  NoticeLine& EndingAt(int column, std::string_view text) {
    return At(column - static_cast<int>(text.size()) + 1, text);
  }
  std::string Text() const { return text_; }

 private:
  std::string text_;
};

NoticeLine Framed() { return NoticeLine(kDoubleVertical, ' ', kDoubleVertical); }

NoticeLine InnerBox() {
  NoticeLine line = Framed();
  line.At(2, std::string(1, kSingleVertical)).At(79, std::string(1, kSingleVertical));
  return line;
}

std::array<std::string, kNoticeLines> BuildNotice() {
  const std::string cat7 = std::string(1, kAlmostEqual) + "<>" + std::string(1, kAlmostEqual);
  const std::array<NoticeLine, kNoticeLines> lines = {
      // row 2
      NoticeLine('\xD6', kSingleHorizontal, '\xB7'),
      // row 3: the title between two rows of guillemets
      Framed()
          .At(3, std::string(14, kGuillemetRight))
          .At(26, "Tessaro! 2026 Tessaro Project")
          .At(64, std::string(15, kGuillemetLeft)),
      // row 4
      NoticeLine('\xC7', kSingleHorizontal, '\xB6'),
      // rows 5 to 7, with the cat's face at their right end
      Framed().At(8, "Made with C++, SDL2, libpng, CMake and a great deal of care.").At(76, "__"),
      Framed()
          .At(8, "Thanks to all the shareware supporters out there! Thanks to the")
          .At(75, "(oo)"),
      Framed().At(8, "members of the Tessaro Project and the boards that carry them.").At(75, cat7),
      // row 8
      NoticeLine('\xCC', kDoubleHorizontal, '\xB9'),
      // rows 9 to 11
      Framed().At(7, "The Tessaro Project provides this program \"as is\" and makes"),
      Framed().At(7, "no warranties, express or implied with respect to the quality,"),
      Framed().At(7, "and, or performance of this software and associated documentation."),
      // row 12: hyphen-minus, not a box-drawing line
      NoticeLine('\xC7', '-', '\xB6'),
      // row 13
      Framed().At(2, '\xD5' + std::string(76, kDoubleHorizontal) + '\xB8'),
      // rows 14 to 22, in the inner box
      InnerBox().At(7, "If you play Tessaro, tell the Tessaro Project what you think of it."),
      InnerBox().At(7, "A list of the Project's other puzzles is yours for a stamped,"),
      InnerBox().At(7, "self-addressed envelope."),
      InnerBox().At(58, "Tessaro Project"),
      InnerBox().At(11, "Online: the Tessaro Project's issue board").At(58, "Box 12 by 8"),
      InnerBox().At(5, "(meow)").At(58, "Coin Flip Lane"),
      InnerBox()
          .At(5, "Please read the documentation file for details.")
          .At(58, "Puzzleland 00000"),
      InnerBox().At(5, "If you would like a copy of the source code on disk"),
      InnerBox()
          .At(5, "please write for details.")
          .At(44, "Thank you")
          .EndingAt(78, "T.P. 12/23/2026"),
      // row 23
      Framed().At(2, '\xD4' + std::string(76, kDoubleHorizontal) + '\xBE'),
      // row 24
      NoticeLine('\xD3', kSingleHorizontal, '\xBD'),
  };
  std::array<std::string, kNoticeLines> text;
  for (size_t i = 0; i < lines.size(); ++i) text[i] = lines[i].Text();
  return text;
}

}  // namespace

const std::array<std::string, kNoticeLines>& ClosingNotice() {
  static const std::array<std::string, kNoticeLines> notice = BuildNotice();
  return notice;
}

}  // namespace game
