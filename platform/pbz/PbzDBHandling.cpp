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
    return &*m_DumpSetting;
}
