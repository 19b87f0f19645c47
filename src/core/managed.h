// Reference-counted objects freed at one fixed point of the frame (the kernel's collection), so a
// task may drop the last reference to itself mid-frame; and the smart pointer that counts them.
#pragma once

#include "core/object.h"

#include <cstddef>

class ManagedObject : public IObject {
  public:
    ManagedObject();
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;
    virtual ~ManagedObject();

    // The object's size in bytes; nothing relies on the value.
    virtual int size() = 0;

    // Heap memory noted as "managed": an object built in it joins the lists.
    static void* operator new(size_t size);
    // Frees the memory of a heap object; does nothing for a static one.
    static void operator delete(void* memory);
    // Building in memory of one's own gives a static object.
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

    void add_ref();
    void release();

    // Deletes every object whose count went to zero (once per kernel frame).
    static void collect_garbage();
    // Deletes every object on the dead list, then every object still live, whatever its count.
    static void shutdown_sweep();

    int ref_count() const { return m_ref_count; }
    bool is_static() const { return m_static; }
    bool on_dead_list() const { return m_list == List::Dead; }
    bool on_live_list() const { return m_list == List::Live; }

  private:
    enum class List { None, Live, Dead };
    void unlink();
    void push_front(List list);

    ManagedObject* m_next = nullptr;
    ManagedObject* m_prev = nullptr;
    int m_ref_count = 0;
    bool m_static = true;
    List m_list = List::None;
};

// Heads of the two lists (heap objects with a positive count, and those waiting for deletion).
extern ManagedObject* g_live_objects;
extern ManagedObject* g_dead_objects;

// Holds one managed object, or null; copying adds a reference, dropping releases it.
template <class T = ManagedObject> class ManagedPtr {
  public:
    ManagedPtr() = default;
    ManagedPtr(T* object) : m_object(object) {
        if (m_object) m_object->add_ref();
    }
    ManagedPtr(const ManagedPtr& other) : ManagedPtr(other.m_object) {}
    ~ManagedPtr() { reset(); }

    ManagedPtr& operator=(const ManagedPtr& other) { return assign(other.m_object); }
    ManagedPtr& operator=(T* object) { return assign(object); }

    // Releases the old target first, then takes the new one: assigning the held object moves it to
    // the dead list and straight back.
    ManagedPtr& assign(T* object) {
        T* old = m_object;
        m_object = nullptr;
        if (old) old->release();
        m_object = object;
        if (m_object) m_object->add_ref();
        return *this;
    }
    void reset() { assign(nullptr); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const T* other) const { return m_object == other; }

  private:
    T* m_object = nullptr;
};
