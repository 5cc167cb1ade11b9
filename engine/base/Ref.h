#pragma once

namespace engine {

/// Intrusive reference count shared by every engine object.
///
/// A new object starts with a count of 1, owned by whoever called `new`. `autorelease` hands that
/// reference to the autorelease pool, which releases it at the end of the frame; whoever wants to
/// keep the object longer calls `retain` (parents retain their children). The object deletes
/// itself when the count reaches 0.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    /// Puts one reference into the current autorelease pool; returns this.
    Ref* autorelease();
    int getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int m_referenceCount = 1;
};

/// Autoreleases `object` when `initialised` is true, otherwise deletes it and returns nullptr.
/// The usual tail of a static `create`:
///     auto* foo = new Foo();
///     return autoreleaseOrDelete(foo, foo->init());
template <class T>
T* autoreleaseOrDelete(T* object, bool initialised) {
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine
