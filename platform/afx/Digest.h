#pragma once

// CDigest: the one digest of this program, 64-bit FNV-1a over bytes, fed piece by piece. Fast and well spread,
// not a guard against anyone who chooses the bytes: it tells a file's content from another's (a journal's
// identity of a file), and keys values held in memory. A value: copy it freely.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unistd.h>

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

    // The digest of the first nBytes that the file open as fd holds from its start (read with pread, so the
    // descriptor's offset stays): false where they cannot be read whole.
    static bool OfOpen(int fd, unsigned long long nBytes, unsigned long long& nDigest)
    {
        CDigest digest;
        char buffer[65536];
        unsigned long long nRead = 0;
        while (nRead < nBytes) {
            const ssize_t n = ::pread(fd, buffer, static_cast<std::size_t>(std::min<unsigned long long>(sizeof buffer, nBytes - nRead)),
                                      static_cast<off_t>(nRead));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            digest.Add(buffer, static_cast<std::size_t>(n));
            nRead += static_cast<unsigned long long>(n);
        }
        nDigest = digest.Value();
        return true;
    }

private:
    std::uint64_t m_uValue = 0xcbf29ce484222325ull; // the FNV-1a offset basis: the digest of no bytes
};
