/*
 * Keeps one process-wide map from class names to factories, filled by registration and read when
 * an object has to be made from a name. Every registration ends in the AddClass overload that
 * takes a unique_ptr, which checks the entry before storing it. One mutex guards the map in all
 * methods, and validation and factory calls run outside it.
 */
#include "eav/SerialClasses.h"

#include "eav/CatchChain.h"

static const wchar_t* const s_pszSource = L".\\SerialClasses.cpp";

CEavSerialClasses& CEavSerialClasses::GetObjectW()
{
    static CEavSerialClasses s_registry;
    return s_registry;
}

CEavSerialClasses::SerialClass* CreateNewNormalSerialClass() { return new CEavSerialClasses::SerialClass(); }

// The raw pointer is wrapped at once, so the entry is deleted even when the check in the other
// overload throws.
void CEavSerialClasses::AddClass(SerialClass* pEntry) { AddClass(std::unique_ptr<SerialClass>(pEntry)); }

void CEavSerialClasses::AddClass(std::unique_ptr<SerialClass> pEntry)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        if (!pEntry || pEntry->m_strClassName.IsEmpty() || !pEntry->m_pfnCreate) {
            throw CEavException(CEavException::FormatText(
                L"A serial class needs a name and a factory (\"%s\").",
                pEntry ? pEntry->m_strClassName.GetString() : L""));
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        CString strName = pEntry->m_strClassName;
        // For a name already present, the assignment destroys the old entry and puts the new one
        // in its place.
        m_mapClasses[strName] = std::move(pEntry);
    });
}

void CEavSerialClasses::RegisterClass(const CString& strClassName, EavSerialFactory pfnCreate)
{
    std::unique_ptr<SerialClass> pEntry(CreateNewNormalSerialClass());
    pEntry->m_pfnCreate = pfnCreate;
    pEntry->m_strClassName = strClassName;
    AddClass(std::move(pEntry));
}

bool CEavSerialClasses::IsRegistered(const CString& strClassName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mapClasses.count(strClassName) != 0;
}

std::unique_ptr<CEavSerializable> CEavSerialClasses::CreateObject(const CString& strClassName) const
{
    return EavCatchChain(s_pszSource, __LINE__, [&] {
        EavSerialFactory pfnCreate = nullptr;
        {
            // The lock covers only the look-up. The mutex is not recursive, so a factory that used
            // the registry while it was held would deadlock. The copied pointer also stays usable
            // if another thread replaces or removes the entry meanwhile.
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_mapClasses.find(strClassName);
            if (it != m_mapClasses.end())
                pfnCreate = it->second->m_pfnCreate;
        }
        if (!pfnCreate) {
            throw CEavSerializeException(
                CEavException::FormatText(L"The serial class \"%s\" is not registered.", strClassName.GetString()));
        }
        std::unique_ptr<CEavSerializable> pObject(pfnCreate());
        if (!pObject) {
            throw CEavSerializeException(
                CEavException::FormatText(L"No object of the serial class \"%s\" could be made.",
                                          strClassName.GetString()));
        }
        return pObject;
    });
}

std::vector<CString> CEavSerialClasses::GetClassNames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<CString> vctNames;
    vctNames.reserve(m_mapClasses.size());
    // The map iterates in key order, which gives the ascending names without a sort.
    for (const auto& [strName, pEntry] : m_mapClasses)
        vctNames.push_back(strName);
    return vctNames;
}

long CEavSerialClasses::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<long>(m_mapClasses.size());
}

void CEavSerialClasses::RemoveAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapClasses.clear();
}
