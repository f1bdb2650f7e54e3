#pragma once

// CPbzCatalogueCache<TCache>: the singleton life that every cache of the window-fittings catalogue shares,
// mixed into the cache class:
//
//   class CPbzFittings : public CEavObject, public CPbzCatalogueCache<CPbzFittings>
//   {
//       friend class CPbzCatalogueCache<CPbzFittings>;   // only GetObjectW constructs it
//       static const wchar_t* const s_pszCatchSource;    // the source its catch chains name
//   protected:
//       CPbzFittings();                                  // reads the whole table
//   };
//
// The first GetObjectW creates the cache, and its constructor reads the whole table; the instance is kept
// only once that read has finished, so a failed read frees the half-built cache and the next GetObjectW
// reads again. DeleteObject ends the instance for every holder (there is no reference count); the next
// GetObjectW reads the table afresh. A copy of a cache is an ordinary object, never the instance.
// Host thread only.

#include "eav/CatchChain.h"

template <class TCache>
class CPbzCatalogueCache
{
public:
    // The instance, created and read on the first call. A failed read passes its exception on (with the
    // cache's source added) and keeps no instance.
    static TCache* GetObjectW()
    {
        return EavCatchChain(TCache::s_pszCatchSource, __LINE__, [] {
            if (!s_pObject)
                s_pObject = new TCache();
            return static_cast<TCache*>(s_pObject);
        });
    }

    // Deletes the instance if there is one; nothing otherwise.
    static void DeleteObject()
    {
        EavCatchChain(TCache::s_pszCatchSource, __LINE__, [] {
            TCache* pObject = static_cast<TCache*>(s_pObject);
            s_pObject = nullptr;
            delete pObject;
        });
    }

protected:
    CPbzCatalogueCache() = default;
    CPbzCatalogueCache(const CPbzCatalogueCache&) = default;
    CPbzCatalogueCache& operator=(const CPbzCatalogueCache&) = default;
    // An instance deleted other than through DeleteObject leaves no dangling pointer behind.
    ~CPbzCatalogueCache()
    {
        if (s_pObject == this)
            s_pObject = nullptr;
    }

private:
    // The instance (held by its base, so that its own destructor can compare itself with it); null until
    // the first GetObjectW.
    static inline CPbzCatalogueCache* s_pObject = nullptr;
};
