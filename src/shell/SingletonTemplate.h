#pragma once

#include <new>

namespace diceboard {

// A lazily created plain singleton that lives for the whole process at one address.
// Renew() makes it again in that place, so whatever holds it by address (a callback
// that captured it) reaches the new one. T needs a parameterless constructor that this
// base can reach (public, or `friend class SingletonTemplate<T>`).
template <class T>
class SingletonTemplate {
  public:
    static T& Instance() {
        if (_instance == nullptr) {
            _instance = new T();  // lives for the whole process
        } else if (!_alive) {
            Construct();
        }
        return *_instance;
    }

    // The instance destroyed and default-constructed again in its place: the state of a
    // fresh process, whatever fields T has. The caller has first taken off whatever the
    // old one had running outside itself (its Dispose()). When the constructor throws
    // (an allocation that fails), the place holds no object: the error goes to the
    // caller, and the next Instance() makes the object again instead of handing out the
    // destroyed one.
    static T& Renew() {
        T& old = Instance();
        old.~T();
        _alive = false;
        Construct();
        return *_instance;
    }

    SingletonTemplate(const SingletonTemplate&) = delete;
    SingletonTemplate& operator=(const SingletonTemplate&) = delete;

  protected:
    SingletonTemplate() = default;
    ~SingletonTemplate() = default;

  private:
    static void Construct() {
        _instance = ::new (static_cast<void*>(_instance)) T();
        _alive = true;
    }

    inline static T* _instance = nullptr;
    inline static bool _alive = true;
};

}  // namespace diceboard
