/*
 * Keeps a counted object alive: a RefPtr that holds an object owns one reference to it. Copying
 * and assigning a raw pointer add a reference, moving hands one over without touching the count,
 * and destruction gives it back. T needs retain() and release() where these members are used, so a
 * class can hold a RefPtr to a forward-declared type if its destructor is defined where T is
 * complete.
 */
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

/// An owning pointer to a reference-counted engine object: retains on copy/assign, releases when
/// destroyed or reset.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds a reference of its own and leaves the caller's alone: an object fresh from `new` goes
    // from 1 to 2 here, so its creator still has to release or autorelease the first one.
    RefPtr(T* object) : m_object(object) { retainObject(); }
    RefPtr(const RefPtr& other) : m_object(other.m_object) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~RefPtr() { releaseObject(); }

    // reset retains the new object before it releases the old one, so self-assignment is safe.
    RefPtr& operator=(const RefPtr& other) { // NOLINT(bugprone-unhandled-self-assignment)
        reset(other.m_object);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseObject();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    // m_object already names the new object when the old one is released, so a destructor that
    // runs then does not find the old pointer here.
    void reset(T* object = nullptr) {
        if (object == m_object) {
            return;
        }
        T* old = m_object;
        m_object = object;
        retainObject();
        if (old) {
            old->release();
        }
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const RefPtr& other) const { return m_object == other.m_object; }
    bool operator==(const T* other) const { return m_object == other; }

private:
    void retainObject() {
        if (m_object) {
            m_object->retain();
        }
    }
    void releaseObject() {
        if (m_object) {
            m_object->release();
            m_object = nullptr;
        }
    }

    T* m_object = nullptr;
};

} // namespace engine
