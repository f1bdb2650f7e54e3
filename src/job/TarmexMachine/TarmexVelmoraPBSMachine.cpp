/*
 * Decides macro 55 from the profile type alone, so type 61 gives 2 and type 38 gives -1, and hands
 * other macros to the base class.
 */
#include "job/TarmexMachine/TarmexVelmoraPBSMachine.h"

#include "pbz/PbzWorkPiece.h"

long CTarmexVelmoraPBSMachine::GetMustFixingPosition(CPbzWorkPiece* pPiece, long lMacroNumber, long lTableNumber,
                                                     const CString& strReferencePoint)
{
    if (lMacroNumber == 55) {
        const long lType = pPiece->GetProfileType();
        return lType == 61 || lType == 383 ? 2 : -1;
    }
    return CTarmexMachine::GetMustFixingPosition(pPiece, lMacroNumber, lTableNumber, strReferencePoint);
}
