#pragma once

// CPbzMakroNumbersCustomer: the catalogue of table "MakroNumbersCustomer" (logical database "pbzuser1"):
// the user's own macros.
// Reference-counted: every GetObjectW takes one reference, every DeleteObject gives one back, and the
// last one destroys the catalogue; the next GetObjectW creates and loads a new one. The access hub holds
// one reference until its clean-up; the host's rules editor takes its own.

#include "rulesdb/PbzMakroNumbers.h"

class CPbzMakroNumbersCustomer : public CPbzMakroNumbers
{
    DECLARE_RUNTIME_CLASS(CPbzMakroNumbersCustomer)
public:
    // Takes one reference; creates and loads the catalogue when there is none. When loading fails the
    // exception passes on and no reference is taken.
    static CPbzMakroNumbersCustomer* GetObjectW();
    // Gives one reference back and destroys the catalogue when it was the last. Nothing when no
    // reference is held.
    static void DeleteObject();
    // The references handed out and not yet given back.
    static long GetReferenceCount() { return s_lCount; }

    // A copy is an ordinary object with the same entries; it loads nothing.
    CPbzMakroNumbersCustomer(const CPbzMakroNumbersCustomer& other) = default;
    CPbzMakroNumbersCustomer& operator=(const CPbzMakroNumbersCustomer& other) = default;
    ~CPbzMakroNumbersCustomer() override;

    void LoadData() override;
    void SaveData() override;

protected:
    CPbzMakroNumbersCustomer() = default;

private:
    static CPbzMakroNumbersCustomer* s_pObject; // the one catalogue; null while no reference is out
    static long s_lCount;                     // references handed out
};
