#pragma once

// CEavSerialClasses: the serial-class registry. Maps a serial class name to the factory that makes a new
// object of that class, so that a reader can re-create the objects of a backup file by the names written
// into it. The library registers its classes once at start-up (TarmexRegisterSerialClasses); nothing
// relies on static initialisers. Registration and look-up are safe from several threads.

#include "afx/String.h"
#include "eav/Serialize.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CEavSerialClasses
{
public:
    // One registry entry: the class name and its factory.
    struct SerialClass
    {
        CString m_strClassName;
        EavSerialFactory m_pfnCreate = nullptr;
    };

    // The process-wide registry.
    static CEavSerialClasses& GetObjectW();

    // Takes the entry into the registry, which owns it from then on. A name registered before keeps one
    // entry: the new factory replaces the old. REQUIRES: a non-empty class name and a factory
    // (otherwise CEavException, and the entry is deleted).
    void AddClass(SerialClass* pEntry);
    void AddClass(std::unique_ptr<SerialClass> pEntry);

    // The four steps of one registration in one call: a new entry with this name and factory, added.
    void RegisterClass(const CString& strClassName, EavSerialFactory pfnCreate);
    // Registers class T under the name it gives itself (T::SerialClassName()) with its factory
    // T::CreateNewObject, so that the registered name and the name written into backups are one.
    template <class T>
    void Register()
    {
        RegisterClass(T::SerialClassName(), &T::CreateNewObject);
    }

    bool IsRegistered(const CString& strClassName) const;

    // A new object of the registered class. Throws CEavSerializeException when the name is not
    // registered or the factory gives nothing.
    std::unique_ptr<CEavSerializable> CreateObject(const CString& strClassName) const;

    // The registered names, ascending.
    std::vector<CString> GetClassNames() const;
    long GetCount() const;

    // Forgets every entry (tests only; the library never unregisters).
    void RemoveAll();

private:
    CEavSerialClasses() = default;

    mutable std::mutex m_mutex;
    std::map<CString, std::unique_ptr<SerialClass>> m_mapClasses;
};

// A new, empty registry entry for the caller to fill and hand to AddClass.
CEavSerialClasses::SerialClass* CreateNewNormalSerialClass();
