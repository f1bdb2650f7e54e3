/*
 * Creates the process-wide rules switch on first use and destroys it on request.
 */
#include "rulesdb/PbzDataBase.h"

CPbzDataBase* CPbzDataBase::s_pObject = nullptr;

CPbzDataBase* CPbzDataBase::GetObjectW()
{
    if (!s_pObject)
        s_pObject = new CPbzDataBase();
    return s_pObject;
}

void CPbzDataBase::Delete()
{
    delete s_pObject;
    s_pObject = nullptr;
}
