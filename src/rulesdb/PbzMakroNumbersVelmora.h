#pragma once

// CPbzMakroNumbersVelmora: the catalogue of table "MakroNumbersVelmora" (logical database "PBZ"): the
// macros the maker delivers.
// Reference-counted: every GetObjectW takes one reference, every DeleteObject gives one back, and the
// last one destroys the catalogue; the next GetObjectW creates and loads a new one. The access hub holds
// one reference until its clean-up; the host's rules editor takes its own.

#include "rulesdb/PbzMakroNumbers.h"

class CPbzMakroNumbersVelmora : public CPbzMakroNumbers
{
    DECLARE_RUNTIME_CLASS(CPbzMakroNumbersVelmora)
public:
    // Takes one reference; creates and loads the catalogue when there is none. When loading fails the
    // exception passes on and no reference is taken.
    static CPbzMakroNumbersVelmora* GetObjectW();
    // Gives one reference back and destroys the catalogue when it was the last. Nothing when no
    // reference is held.
    static void DeleteObject();
    // The references handed out and not yet given back.
    static long GetReferenceCount() { return s_lCount; }

    // A copy is an ordinary object with the same entries; it loads nothing.
    CPbzMakroNumbersVelmora(const CPbzMakroNumbersVelmora& other) = default;
    CPbzMakroNumbersVelmora& operator=(const CPbzMakroNumbersVelmora& other) = default;
    ~CPbzMakroNumbersVelmora() override;

    void LoadData() override;
    void SaveData() override;

    // True when any entry has the current macro number.
    bool HasMakroNr() const { return HasCurrentMakroNumber(); }

protected:
    CPbzMakroNumbersVelmora() = default;

private:
    static CPbzMakroNumbersVelmora* s_pObject; // the one catalogue; null while no reference is out
    static long s_lCount;                     // references handed out
};
