#pragma once

// CDigest: the one digest of this program, 64-bit FNV-1a over bytes, fed piece by piece. Fast and well spread,
// not a guard against anyone who chooses the bytes: it tells a file's content from another's (a journal's
// identity of a file), and keys values held in memory. A value: copy it freely.

#include <cstddef>
#include <cstdint>
#include <string_view>

class CDigest
{
public:
    // Adds nCount bytes at pData.
    void Add(const void* pData, std::size_t nCount)
    {
        const auto* pByte = static_cast<const unsigned char*>(pData);
        for (std::size_t i = 0; i < nCount; ++i) {
            m_uValue ^= pByte[i];
            m_uValue *= 0x100000001b3ull;
        }
    }
    // Adds the bytes of a number, as this machine holds it.
    template <class TNumber>
    void AddNumber(TNumber number)
    {
        Add(&number, sizeof number);
    }
    std::uint64_t Value() const { return m_uValue; }

    // The digest of a whole text, as the number a file's head writes with "%llx".
    static unsigned long long Of(std::string_view strBytes)
    {
        CDigest digest;
        digest.Add(strBytes.data(), strBytes.size());
        return digest.Value();
    }

private:
    std::uint64_t m_uValue = 0xcbf29ce484222325ull; // the FNV-1a offset basis: the digest of no bytes
};
