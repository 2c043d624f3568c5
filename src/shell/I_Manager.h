#pragma once

namespace diceboard {

// A manager that the game manager starts (Init) at the beginning of a run and
// tears down (Dispose) at its end.
class I_Manager {
  public:
    virtual ~I_Manager() = default;
    virtual void Dispose() = 0;
    virtual void Init() = 0;
};

}  // namespace diceboard
