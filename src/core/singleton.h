// Base of the manager objects (APP, Log, Kernel, PM, DM, SG, FX, SX, the profiler, the editor): a
// serialisable object that lives once and is reached through its class's one instance pointer,
// T::instance(), set by the constructor and cleared by the destructor.
#pragma once

#include "core/serializable.h"

template <class T> class Singleton : public ISerializable {
  public:
    Singleton() {
        m_classname = "Singleton";
        s_instance = this;
    }
    ~Singleton() override {
        if (s_instance == this) s_instance = nullptr;
    }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T* instance() { return static_cast<T*>(s_instance); }

  private:
    // Kept as the base type: the object is not yet (or no longer) a T while this part runs.
    static inline Singleton* s_instance = nullptr;
};
