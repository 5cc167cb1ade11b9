/*
 * Counts references and deletes an object when its last one is released; autorelease defers one
 * such release to the pool's next drain.
 */
#include "engine/base/Ref.h"

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ZERB_ASSERT(m_referenceCount > 0, "retain: object is already deleted");
    ++m_referenceCount;
}

void Ref::release() {
    ZERB_ASSERT(m_referenceCount > 0, "release: object released more often than retained");
    if (--m_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    // Never destroyed, like the director: objects still waiting at process exit stay reachable.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Ref* object) {
    // Duplicates are kept: an object added twice is released twice, so it must hold a reference
    // for each.
    m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> draining;
    // Releasing can run destructors that autorelease more objects; swapping first keeps those
    // additions out of the vector being walked.
    draining.swap(m_objects);
    for (Ref* object : draining) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace engine
