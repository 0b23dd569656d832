#pragma once
// The direction the Survey grid's cursor advances in after Enter: along the
// row to the right ("LR") or left ("RL"), down the column ("UD") or up it
// ("DU").

namespace tarnwick {

enum class Direction { LR, RL, UD, DU };

}  // namespace tarnwick
