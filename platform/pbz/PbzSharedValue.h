#pragma once

// CPbzSharedValue: a value of a project object that never changes in place (an article, a profile
// name, a list of plane numbers) held as one shared, immutable copy. A project of many copies of the
// same windows holds the same few texts and lists on tens of thousands of bars; a loader that hands
// the same copy to all of them (see Set with a shared pointer) keeps one block instead of one a bar.
// A value: copies share the copy, which nobody changes; setting a new value (or one member of it)
// replaces the pointer.

#include <memory>

template <class T>
class CPbzSharedValue
{
public:
    // The value; the default-constructed T while none is set.
    const T& Get() const { return m_p ? *m_p : Empty(); }
    // A copy of the value of its own (none for the default value, which needs no block).
    void Set(const T& value) { m_p = value == Empty() ? nullptr : std::make_shared<const T>(value); }
    // The copy that other objects hold too.
    void Set(std::shared_ptr<const T> p) { m_p = std::move(p); }
    // A copy of the value of its own with one member changed (T a struct); the others keep theirs.
    template <class V, class A>
    void Set(V T::*pMember, A&& value)
    {
        auto p = std::make_shared<T>(Get());
        (*p).*pMember = std::forward<A>(value);
        m_p = std::move(p);
    }
    // A copy of the value of its own, changed by edit(T&) (members of members, several at once).
    template <class F>
    void Edit(F&& edit)
    {
        auto p = std::make_shared<T>(Get());
        std::forward<F>(edit)(*p);
        m_p = std::move(p);
    }

private:
    static const T& Empty()
    {
        static const T s_empty{};
        return s_empty;
    }

    std::shared_ptr<const T> m_p; // null: the default value
};
