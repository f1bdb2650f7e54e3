#pragma once

// CPbzFacadeFileVelmora: the cache of the maker's facade file, table PbzFacadeFileVelmora of "PBZ" (written only when the
// host saves it).
//
// A plain singleton: GetObjectW creates it and reads the table; DeleteObject deletes it at once (no
// reference count) and the next GetObjectW reads the table afresh. The access hub asks GetObjectW for
// it and its clean-up deletes it when the hub handed it out. Host thread only.

#include "workings/facade/PbzFacadeFile.h"

class CPbzFacadeFileVelmora : public CPbzFacadeFile
{
    DECLARE_RUNTIME_CLASS(CPbzFacadeFileVelmora)
public:
    // The instance, created on the first call by reading the table. When reading fails the exception
    // passes on and no instance is kept; the next call tries again.
    static CPbzFacadeFileVelmora* GetObjectW();
    // Deletes the instance if there is one (whatever object it is called on).
    static void DeleteObject();
    // The instance if there is one, else null; creates nothing.
    static CPbzFacadeFileVelmora* GetExisting() { return s_pObject; }

    // A copy is an ordinary object with the same rows; it reads nothing.
    CPbzFacadeFileVelmora(const CPbzFacadeFileVelmora& other) = default;
    CPbzFacadeFileVelmora& operator=(const CPbzFacadeFileVelmora& other) = default;
    ~CPbzFacadeFileVelmora() override;

    void LoadData() override;
    void SaveData() override;

protected:
    // Reads the table.
    CPbzFacadeFileVelmora();

private:
    static CPbzFacadeFileVelmora* s_pObject; // the instance; null until the first GetObjectW
};
