#pragma once

// CPbzFacadeFileCustomer: the cache of the customer's own facade file, table PbzFacadeFileCustomer of "pbzuser1". Its rows carry the
// customer flag. The facade-file backup writes this table and then reloads the cache (LoadData).
//
// A plain singleton: GetObjectW creates it and reads the table; DeleteObject deletes it at once (no
// reference count) and the next GetObjectW reads the table afresh. The access hub asks GetObjectW for
// it and its clean-up deletes it when the hub handed it out. Host thread only.

#include "workings/facade/PbzFacadeFile.h"

class CPbzFacadeFileCustomer : public CPbzFacadeFile
{
    DECLARE_RUNTIME_CLASS(CPbzFacadeFileCustomer)
public:
    // The instance, created on the first call by reading the table. When reading fails the exception
    // passes on and no instance is kept; the next call tries again.
    static CPbzFacadeFileCustomer* GetObjectW();
    // Deletes the instance if there is one (whatever object it is called on).
    static void DeleteObject();
    // The instance if there is one, else null; creates nothing.
    static CPbzFacadeFileCustomer* GetExisting() { return s_pObject; }

    // A copy is an ordinary object with the same rows; it reads nothing.
    CPbzFacadeFileCustomer(const CPbzFacadeFileCustomer& other) = default;
    CPbzFacadeFileCustomer& operator=(const CPbzFacadeFileCustomer& other) = default;
    ~CPbzFacadeFileCustomer() override;

    void LoadData() override;
    void SaveData() override;

protected:
    // Reads the table.
    CPbzFacadeFileCustomer();

private:
    static CPbzFacadeFileCustomer* s_pObject; // the instance; null until the first GetObjectW
};
