/*
 * Holds the interval count, the article offset lookup and the error for a joint without a bar. The
 * functions keep no state of their own, so they can be called in any order.
 */
#include "workings/general/TarmexLayoutTools.h"

#include "afx/QuotedText.h"
#include "eav/AttrList.h"
#include "eav/Convert.h"
#include "eav/EavException.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"

#include <cmath>

long CTarmexLayoutTools::GetIntervalCount(double dLength, double dMaxSpacing)
{
    long n = 2;
    if (!std::isfinite(dLength))
        return n; // a broken stretch must not spin the count forever
    // For 2500 mm and a limit of 750 the quotient runs 1250, 833.3, 625, so n ends at 4. A length
    // of 0 or less stays at 2. An infinite length would never fall below the limit, hence the test
    // above.
    while (dMaxSpacing > 0.0 && dLength / static_cast<double>(n) > dMaxSpacing)
        ++n;
    return n;
}

double CTarmexLayoutTools::GetOffsetX(const CString& strArticle)
{
    const CEavAttrList& measures = CPamComponentLoader::GetObjectW()->GetAllMeasureLists(strArticle);
    return measures.Includes(L"dOffsetX") ? measures.GetDouble(L"dOffsetX", 0.0) : 0.0;
}

void CTarmexLayoutTools::ThrowJointJoinsNoBar(const CPbzWorkPiece& piece, const CPbzConnection& joint,
                                              const wchar_t* pszWorking, const wchar_t* pszSource, long lLine)
{
    // The system's own text stays first: it is what a trace and a support call know the fault by.
    CCriticalException e = pszSource ? CCriticalException(L"pConnProf != NULL", pszSource, lLine)
                                     : CCriticalException(CString(L"pConnProf != NULL"));
    // Uses only data of the joint and of its own piece, since there is no joined bar to name.
    e.AddMessage(CEavException::FormatText(
        L"joint %ld on face %ld of piece %ld %s at %s mm joins no bar: %s of that bar needs the bar the joint "
        L"meets (the joint's connectedPiece in the project file)",
        joint.GetID(), static_cast<long>(joint.GetProfileSide()), piece.GetID(), QuotedText(piece.GetProfileName()),
        ToString(joint.GetPosition()).GetString(), pszWorking));
    throw e;
}
