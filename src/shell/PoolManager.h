#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "shell/I_Manager.h"
#include "shell/I_Pool.h"
#include "shell/SingletonTemplate.h"
#include "shell/TypeNames.h"

namespace diceboard {

// Pools of reusable objects, one first-in first-out queue per item type. The
// pools exist from Init() to Dispose(); neither Get nor Release disposes or
// resets an item (a pooled class neutralises itself before releasing itself).
class PoolManager : public SingletonTemplate<PoolManager>, public I_Manager {
  public:
    using Queue = std::deque<std::shared_ptr<I_Pool>>;

    PoolManager() = default;

    // Absent before Init() and after Dispose().
    std::optional<std::map<std::string, Queue>> poolDict;

    void Init() override { poolDict.emplace(); }
    void Dispose() override { poolDict.reset(); }

    // The oldest pooled T, or a new one from `factory` (not recorded anywhere
    // until it is released). Without pools (before Init) it is always the factory's.
    template <class T>
    std::shared_ptr<T> Get(const std::function<std::shared_ptr<T>()>& factory) {
        static_assert(std::is_base_of_v<I_Pool, T>);
        if (poolDict) {
            Queue& queue = (*poolDict)[KeyOf<T>()];
            if (!queue.empty()) {
                std::shared_ptr<I_Pool> item = std::move(queue.front());
                queue.pop_front();
                return std::static_pointer_cast<T>(item);
            }
        }
        return factory ? factory() : nullptr;
    }

    // Puts the item back into T's queue; dropped when there are no pools.
    template <class T>
    void Release(std::shared_ptr<T> item) {
        static_assert(std::is_base_of_v<I_Pool, T>);
        if (!poolDict || item == nullptr) {
            return;
        }
        (*poolDict)[KeyOf<T>()].push_back(std::move(item));
    }

  private:
    template <class T>
    static std::string KeyOf() {
        return DemangleTypeName(typeid(T));
    }
};

}  // namespace diceboard
