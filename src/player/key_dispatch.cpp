#include "player/key_dispatch.h"

namespace player {

namespace {

// What a held key's repeat still does: the pointer steps on, and the game
// hears the repeats of its own keys as the BIOS buffers them. Nothing else
// is done twice.
bool Repeats(KeyAction action) {
  return action == KeyAction::kToGame || action == KeyAction::kMovePointer;
}

// What the player cannot do while a replay plays the game: play it.
bool Plays(KeyAction action) {
  return action == KeyAction::kToGame || action == KeyAction::kMovePointer ||
         action == KeyAction::kButton || action == KeyAction::kHint;
}

}  // namespace

KeyEffect KeyDispatch::Press(const KeyEvent& event, const game::GameView* view) {
  KeyEffect effect;
  // A panel takes every key: one closes it, full screen keeps it up, and a
  // modifier or a repeat (of the key that opened it) leaves it as it is.
  if (event.panelShown || session_.HelpShown()) {
    if (event.repeat || event.modifier) {
      effect.action = KeyAction::kNothing;
    } else {
      effect.action = event.key == PlayerKey::kFullScreen ? KeyAction::kToggleFullScreen
                                                          : KeyAction::kCloseHelp;
    }
    return effect;
  }
  // The closing notice stays for the next key of its own.
  if (event.afterRun && (event.repeat || event.modifier)) {
    effect.action = KeyAction::kNothing;
    return effect;
  }
  KeyPress press;
  press.key = event.key;
  press.repeat = event.repeat;
  press.afterRun = event.afterRun;
  press.replaying = event.replaying;
  const KeyReply reply = session_.Press(press, view);
  effect.action = reply.action;
  effect.repaint = reply.repaint;
  if ((event.repeat && !Repeats(effect.action)) || (event.replaying && Plays(effect.action))) {
    effect.action = KeyAction::kNothing;
    return effect;
  }
  switch (effect.action) {
    case KeyAction::kNewBoard:
    case KeyAction::kNewBoardAtPrompt:
      effect.next = NextGame{};
      break;
    case KeyAction::kSameBoard:
    case KeyAction::kSameBoardAtPrompt:
      effect.next = NextGame{true, std::nullopt};
      break;
    case KeyAction::kDailyBoard:
      if (const std::optional<Date> today = today_()) {
        effect.next = NextGame{false, today};
      } else {
        effect.noted = session_.SetNote(std::string(kNoDailyBoardNote));
        effect.action = KeyAction::kNothing;
      }
      break;
    case KeyAction::kUndo:
    case KeyAction::kRedo:
    case KeyAction::kContinue:
      effect.rebuild = reply.rebuild;
      if (!effect.rebuild) effect.action = KeyAction::kNothing;
      break;
    default:
      break;
  }
  return effect;
}

}  // namespace player
