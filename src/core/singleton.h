// Base of the manager objects (APP, Log, Kernel, PM, DM, SG, FX, SX, the profiler, the editor):
// each lives once and is reached through its class's one instance pointer, T::instance().
#pragma once

template <class T> class Singleton {
  public:
    Singleton() { s_instance = static_cast<T*>(this); }
    virtual ~Singleton() {
        if (s_instance == static_cast<T*>(this)) s_instance = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T* instance() { return s_instance; }

  private:
    static inline T* s_instance = nullptr;
};
