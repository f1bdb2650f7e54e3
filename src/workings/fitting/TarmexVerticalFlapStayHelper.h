#pragma once

// CTarmexVerticalFlapStayHelper: the vertical flap stay (working types 45 and 46).
// A window helper: on the window road only Init act; the rest keeps the base's behaviour.
// A value: a copy shares the host working, the bar and the fitting working (none owned).

#include "workings/fitting/TarmexWorkingHelper.h"

class CTarmexVerticalFlapStayHelper : public CTarmexWorkingHelper
{
    DECLARE_RUNTIME_CLASS(CTarmexVerticalFlapStayHelper)
public:
    CTarmexVerticalFlapStayHelper() = default;
    CTarmexVerticalFlapStayHelper(CPbzWorking* pWorking, CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
        : CTarmexWorkingHelper(pWorking, pPiece, pFittingWorking)
    {
    }
    ~CTarmexVerticalFlapStayHelper() override = default;

    // For the fitting-part code 31411: the stay's "a" and "x" (mm) by the article of the field's stay
    // part (33, 30690), from the table of a field with (table II) or without (table I) a part of fitting
    // type 45, as the helper's formula measures; 0.0 for an article the tables lack. False when the
    // field lists the stay part's type but has no such part. Other codes: true, no measures.
    bool Init() override;
};
