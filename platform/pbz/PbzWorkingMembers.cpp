#include "pbz/PbzWorkingMembers.h"

CPbzWorkingMembers& CPbzWorkingMembers::GetObjectW()
{
    static CPbzWorkingMembers s_Object;
    return s_Object;
}

void CPbzWorkingMembers::Init()
{
    m_lMissingTVOption = 0;
    ++m_lInitCount;
}
