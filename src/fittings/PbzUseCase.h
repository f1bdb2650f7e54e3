#pragma once

// CPbzUseCase: the PBZ use cases and the text numbers of their captions (table "PbzUseCase" of the
// delivered rules), read once on first use and kept until the library is unloaded. Held in a CTPtr; the
// static keeps one reference for the library's life.

#include "eav/EavObject.h"
#include "eav/TPtr.h"
#include "eav/TVector.h"

#include <utility>

class CPbzUseCase : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzUseCase)
public:
    // A new reference to the one instance, created and loaded on the first call. When loading fails the
    // exception passes on, nothing is kept and the next call tries again.
    static CTPtr<CPbzUseCase> GetObjectW();

    // Loads the table.
    CPbzUseCase();
    CPbzUseCase(const CPbzUseCase& other) = default;
    CPbzUseCase& operator=(const CPbzUseCase& other) = default;
    ~CPbzUseCase() override = default;

    // The ID of the first use case with that text number; 0 when none.
    long GetID(long lTextNumber) const;
    // The text number of the first use case with that ID; 0 when none.
    long GetTextNumber(long lID) const;
    // The (ID, text number) pairs in row order.
    CTVector<std::pair<long, long>> GetPbzUseCases() const { return m_vctData; }

    static CTPtr<CPbzUseCase> s_pObject;

private:
    void ReadPbzUseCase();

    CTVector<std::pair<long, long>> m_vctData; // (ID, text number), in row order
};
