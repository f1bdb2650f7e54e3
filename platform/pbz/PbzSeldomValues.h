#pragma once

// CPbzSeldomValues: the members of a project object that most objects leave at their defaults, kept
// in one block beside the object and made only when one of them is set to something else. A project
// holds hundreds of thousands of bars, joints and workings; room for values that only a few of them
// carry would be most of their size.
// A value: a copy copies the block (copies never share it). T is a struct of members with their
// defaults; its default-constructed value is what every getter answers while there is no block.

#include <bit>
#include <cstdint>
#include <memory>
#include <type_traits>

template <class T>
class CPbzSeldomValues
{
public:
    CPbzSeldomValues() = default;
    CPbzSeldomValues(const CPbzSeldomValues& other) : m_p(other.m_p ? std::make_unique<T>(*other.m_p) : nullptr) {}
    CPbzSeldomValues(CPbzSeldomValues&&) noexcept = default;
    CPbzSeldomValues& operator=(const CPbzSeldomValues& other)
    {
        if (this != &other)
            m_p = other.m_p ? std::make_unique<T>(*other.m_p) : nullptr;
        return *this;
    }
    CPbzSeldomValues& operator=(CPbzSeldomValues&&) noexcept = default;
    ~CPbzSeldomValues() = default;

    // The values: the block, or the defaults while there is none.
    const T& Get() const { return m_p ? *m_p : Defaults(); }
    // Sets one member; a default value on an object without a block makes none.
    template <class V, class A>
    void Set(V T::*pMember, A&& value)
    {
        if (!m_p) {
            if (IsSame(Defaults().*pMember, value))
                return;
            m_p = std::make_unique<T>();
        }
        (*m_p).*pMember = std::forward<A>(value);
    }
    // The block to change, made now when there is none.
    T& Edit()
    {
        if (!m_p)
            m_p = std::make_unique<T>();
        return *m_p;
    }

private:
    // Numbers by their bits, so that -0.0 is kept apart from the default 0.0.
    template <class V, class A>
    static bool IsSame(const V& def, const A& value)
    {
        if constexpr (std::is_floating_point_v<V>)
            return std::bit_cast<std::uint64_t>(static_cast<double>(def)) == std::bit_cast<std::uint64_t>(static_cast<double>(value));
        else
            return def == value;
    }

    static const T& Defaults()
    {
        static const T s_defaults{};
        return s_defaults;
    }

    std::unique_ptr<T> m_p; // null: every member at its default
};
