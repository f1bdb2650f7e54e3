/*
 * A function-local static makes one list that every caller shares.
 */
#include "pbz/PbzWorkFromFitting.h"

CTPtr<CPbzWorkFromFitting> CPbzWorkFromFitting::GetObjectW()
{
    static const CTPtr<CPbzWorkFromFitting> s_pObject(new CPbzWorkFromFitting());
    return s_pObject;
}
