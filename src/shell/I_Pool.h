#pragma once

namespace diceboard {

// An object that PoolManager can keep between uses.
class I_Pool {
  public:
    virtual ~I_Pool() = default;
    virtual void Dispose() = 0;
};

}  // namespace diceboard
