#pragma once

// CPbzFittingSortsOfTypes: the text numbers of the fitting sorts per work type (table
// "FittingSortsOfTypes" of the delivered rules), read once on first use and kept until the library is
// unloaded. Held in a CTPtr; the static keeps one reference for the library's life.

#include "eav/EavObject.h"
#include "eav/TPtr.h"
#include "eav/TVector.h"

#include <utility>

class CPbzFittingSortsOfTypes : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzFittingSortsOfTypes)
public:
    // A new reference to the one instance, created and loaded on the first call. When loading fails the
    // exception passes on, nothing is kept and the next call tries again.
    static CTPtr<CPbzFittingSortsOfTypes> GetObjectW();

    // Loads the table.
    CPbzFittingSortsOfTypes();
    CPbzFittingSortsOfTypes(const CPbzFittingSortsOfTypes& other) = default;
    CPbzFittingSortsOfTypes& operator=(const CPbzFittingSortsOfTypes& other) = default;
    ~CPbzFittingSortsOfTypes() override = default;

    // The text numbers of the work type, each once, in order of first appearance; empty when none.
    CTVector<long> GetData(long lWorkType) const;

    static CTPtr<CPbzFittingSortsOfTypes> s_pObject;

private:
    void ReadPbzFittingSortsOfTypes();

    CTVector<std::pair<long, long>> m_vctData; // (work type, text number), in row order
};
