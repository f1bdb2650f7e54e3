#pragma once

// CTVector: the framework's vector, a std::vector whose checked access throws std::out_of_range (and so
// arrives through the catch chain as "STL_EXCEPTION::...").

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

template <class T>
class CTVector : public std::vector<T>
{
public:
    using std::vector<T>::vector;
    CTVector() = default;
    CTVector(const std::vector<T>& v) : std::vector<T>(v) {}
    CTVector(std::vector<T>&& v) : std::vector<T>(std::move(v)) {}

    // Checked element access (the framework's vectors were always checked).
    T& operator[](size_t n) { return this->at(n); }
    const T& operator[](size_t n) const { return this->at(n); }

    long GetSize() const { return static_cast<long>(this->size()); }
    void Add(const T& value) { this->push_back(value); }
    void Add(T&& value) { this->push_back(std::move(value)); }
    void RemoveAt(size_t n)
    {
        (void)this->at(n); // range check
        this->erase(this->begin() + static_cast<std::ptrdiff_t>(n));
    }
    bool Contains(const T& value) const { return std::find(this->begin(), this->end(), value) != this->end(); }
};
