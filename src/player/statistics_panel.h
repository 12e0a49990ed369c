// The statistics panel over the game's picture, in the PC's 8 x 8 font and
// colours: the figures of each mode side by side, then a plot of each
// mode's last games (clicks over par against the game).
#pragma once

#include <optional>
#include <string_view>

#include "player/canvas.h"
#include "player/statistics.h"

namespace player {

// The panel is kPanelWidth_px x kPanelHeight_px (player/panels.h). Without
// figures it shows `note` (its lines split at '\n') in their place: the
// results being read, or none kept. Figures of no game say that no game is
// kept yet.
void DrawStatisticsPanel(Canvas& panel, const std::optional<Statistics>& figures,
                         std::string_view note = {});

}  // namespace player
