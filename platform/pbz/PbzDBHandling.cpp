/*
 * Hands out the one instance, created on first call, and the data it holds; callers get pointers
 * into it and must not delete them.
 */
#include "pbz/PbzDBHandling.h"

CPbzDBHandling* CPbzDBHandling::GetObjectW()
{
    static CPbzDBHandling s_Object;
    return &s_Object;
}

const CPbzDumpSetting* CPbzDBHandling::GetObjectDumpSetting()
{
    if (!m_DumpSetting)
        m_DumpSetting = CPbzDumpSetting::ReadFromSettings();
    // Clear destroys the object this points to, so fetch it again after a Clear.
    return &*m_DumpSetting;
}

const CPbzMDFAluFacade* CPbzDBHandling::GetObjectMDFAluFacade(long lFabricationDataNo) const
{
    static const CPbzMDFAluFacade s_Empty;
    auto it = m_mapMDFAluFacades.find(lFabricationDataNo);
    return it == m_mapMDFAluFacades.end() ? &s_Empty : &it->second;
}
