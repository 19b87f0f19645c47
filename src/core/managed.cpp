/*
 * Reference-counted heap objects are kept on a live or a dead list and move between them as their
 * count crosses zero. operator new notes each address and the constructor claims it, which is how
 * an object learns that it is on the heap. Objects built elsewhere are counted but stay off both
 * lists.
 */
#include "core/managed.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

ManagedObject* g_live_objects = nullptr;
ManagedObject* g_dead_objects = nullptr;

namespace {
// Addresses handed out by the managed operator new and not yet claimed by a constructor.
std::vector<void*>& heap_allocations() {
    static std::vector<void*> list;
    return list;
}
// The static object whose destructor is running: its operator delete must free nothing.
const void* g_static_in_delete = nullptr;
} // namespace

void* ManagedObject::operator new(size_t size) {
    void* memory = ::operator new(size);
    heap_allocations().push_back(memory);
    return memory;
}

void ManagedObject::operator delete(void* memory) {
    if (!memory) return;
    if (memory == g_static_in_delete) {
        g_static_in_delete = nullptr;
        return;
    }
    // A constructor that threw never claimed its address.
    auto& list = heap_allocations();
    auto it = std::find(list.begin(), list.end(), memory);
    if (it != list.end()) list.erase(it);
    ::operator delete(memory);
}

// The match needs this to equal the address operator new returned, so ManagedObject must lie at
// the start of the derived object.
ManagedObject::ManagedObject() {
    auto& list = heap_allocations();
    auto it = std::find(list.begin(), list.end(), static_cast<void*>(this));
    if (it != list.end()) {
        list.erase(it);
        m_static = false;
        // The count is still 0, so an object nobody references by the next collection is deleted
        // there.
        push_front(List::Dead);
    } else {
        m_static = true;
    }
}

ManagedObject::~ManagedObject() {
    // An object deleted outside the collection must not stay on a list.
    if (m_list != List::None) unlink();
    if (m_static) g_static_in_delete = this;
}

// The object must be on a list: m_list chooses which head to repair.
void ManagedObject::unlink() {
    ManagedObject*& head = (m_list == List::Live) ? g_live_objects : g_dead_objects;
    if (m_prev) m_prev->m_next = m_next;
    if (m_next) m_next->m_prev = m_prev;
    if (head == this) head = m_next;
    m_next = m_prev = nullptr;
    m_list = List::None;
}

void ManagedObject::push_front(List list) {
    ManagedObject*& head = (list == List::Live) ? g_live_objects : g_dead_objects;
    m_prev = nullptr;
    m_next = head;
    if (head) head->m_prev = this;
    head = this;
    m_list = list;
}

void ManagedObject::add_ref() {
    ++m_ref_count;
    if (!m_static && m_ref_count == 1 && m_list == List::Dead) {
        unlink();
        push_front(List::Live);
    }
}

void ManagedObject::release() {
    --m_ref_count;
    if (!m_static && m_ref_count <= 0 && m_list == List::Live) {
        unlink();
        push_front(List::Dead);
    }
}

void ManagedObject::collect_garbage() {
    while (g_dead_objects) {
        ManagedObject* object = g_dead_objects;
        // Unlinking first moves the head on. If the destructor drops the last reference to another
        // heap object, that one joins this list and goes in the same pass.
        object->unlink();
        delete object;
    }
}

void ManagedObject::shutdown_sweep() {
    collect_garbage();
    while (g_live_objects) {
        ManagedObject* object = g_live_objects;
        object->unlink();
        delete object;
    }
}
