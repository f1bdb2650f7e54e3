#pragma once

// The use cases that the machining add-in handles, taken from the profile master's use cases (those
// marked for the add-in). A singleton that its user deletes (Delete) when the rule data is released.

#include "eav/TVector.h"
#include "pbz/PbzPairLongString.h"

class CPbzValidUseCase
{
public:
    // The one object, made on first use.
    static CPbzValidUseCase* GetObjectW();
    // Destroys the object; the next GetObjectW makes a new, empty one. Nothing happens without one.
    static void Delete();

    // Loads the add-in's use cases from the profile master (replacing what was loaded).
    void LoadTarmexUseCases();
    // True when the use case was loaded.
    bool IsValidUseCase(long lUseCase) const;
    // The loaded use cases with their names, in master-data order.
    const CPbzVctPairLongString& GetUseCases() const { return m_vctUseCases; }

    CPbzValidUseCase(const CPbzValidUseCase&) = delete;
    CPbzValidUseCase& operator=(const CPbzValidUseCase&) = delete;

private:
    CPbzValidUseCase() = default;
    CPbzVctPairLongString m_vctUseCases;
};
