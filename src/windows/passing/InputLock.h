#pragma once

namespace diceboard {

// The global input switch of the curtains: false makes the whole UI root untouchable
// until it is switched on again.
void SetInputOpen(bool open);

}  // namespace diceboard
