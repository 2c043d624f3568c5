#pragma once

namespace diceboard {

// A lazily created plain singleton. The instance is never replaced or cleared:
// a restart of the run calls Dispose() and later Init() on the same objects, so
// a constructor runs once per process. T needs a parameterless constructor that
// this base can reach (public, or `friend class SingletonTemplate<T>`).
template <class T>
class SingletonTemplate {
  public:
    static T& Instance() {
        if (_instance == nullptr) {
            _instance = new T();  // lives for the whole process
        }
        return *_instance;
    }

    SingletonTemplate(const SingletonTemplate&) = delete;
    SingletonTemplate& operator=(const SingletonTemplate&) = delete;

  protected:
    SingletonTemplate() = default;
    ~SingletonTemplate() = default;

  private:
    inline static T* _instance = nullptr;
};

}  // namespace diceboard
