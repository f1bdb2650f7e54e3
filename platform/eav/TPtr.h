#pragma once

// CTPtr: the framework's reference-counted pointer. Copies share the object; the last one deletes it.
// Access through an empty pointer throws CEavException "CTPtr::operator->()".

#include "eav/EavException.h"

#include <memory>

template <class T>
class CTPtr
{
public:
    CTPtr() = default;
    explicit CTPtr(T* p) : m_p(p) {}
    CTPtr(std::shared_ptr<T> p) : m_p(std::move(p)) {}
    template <class U>
    CTPtr(const CTPtr<U>& other) : m_p(other.Shared()) {}

    T* operator->() const
    {
        if (!m_p)
            throw CEavException(L"CTPtr::operator->()");
        return m_p.get();
    }
    T& operator*() const { return *operator->(); }
    T* Get() const { return m_p.get(); }
    bool IsNull() const { return !m_p; }
    explicit operator bool() const { return static_cast<bool>(m_p); }
    void Reset(T* p = nullptr) { m_p.reset(p); }
    long UseCount() const { return m_p.use_count(); }
    const std::shared_ptr<T>& Shared() const { return m_p; }

    friend bool operator==(const CTPtr& a, const CTPtr& b) { return a.m_p == b.m_p; }

private:
    std::shared_ptr<T> m_p;
};
