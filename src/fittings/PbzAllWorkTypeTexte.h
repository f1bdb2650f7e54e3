#pragma once

// CPbzAllWorkTypeTexte: the text numbers of the work-type texts (table "AllWorkTypeTexte" of the
// delivered rules), read once on first use and kept until the library is unloaded: later changes to the
// table are not seen. Held in a CTPtr; the static keeps one reference for the library's life.

#include "eav/EavObject.h"
#include "eav/TPtr.h"
#include "eav/TVector.h"

class CPbzAllWorkTypeTexte : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CPbzAllWorkTypeTexte)
public:
    // A new reference to the one instance, created and loaded on the first call. When loading fails the
    // exception passes on, nothing is kept and the next call tries again.
    static CTPtr<CPbzAllWorkTypeTexte> GetObjectW();

    // Loads the table.
    CPbzAllWorkTypeTexte();
    CPbzAllWorkTypeTexte(const CPbzAllWorkTypeTexte& other) = default;
    CPbzAllWorkTypeTexte& operator=(const CPbzAllWorkTypeTexte& other) = default;
    ~CPbzAllWorkTypeTexte() override = default;

    // The text numbers in row order, duplicates included.
    CTVector<long> GetAllWorkTypeTexte() const { return m_vctData; }

    static CTPtr<CPbzAllWorkTypeTexte> s_pObject;

private:
    void ReadAllWorkTypeTexte();

    CTVector<long> m_vctData;
};
