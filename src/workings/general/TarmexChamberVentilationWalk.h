#pragma once

// CTarmexChamberVentilationWalk: the layout that the front-chamber ventilation (working type 103) and
// the top ventilation (114) share. It walks the joints on face 6 of the bar, takes for every window
// field along it the clear stretch between the two profiles that bound it (the faces of the joined
// profiles, allowing for the system welt and half the chambers) and puts the macros of one rule
// evaluation per stretch at the edge distance from each end of it, measure 1 replaced by the position.
// The two drivers differ only in the edge distance, whether a stretch is laid out at all and the
// working class they evaluate: the kind below. Lives for one host working.

#include "eav/TVector.h"
#include "job/TarmexMacro.h"

#include <functional>

class CPbzConnection;
class CPbzWorkPiece;
class CPbzWorking;

class CTarmexChamberVentilationWalk
{
public:
    struct SKind
    {
        double dEdgeDistance = 0.0; // mm from each end of a stretch
        bool bLayOut = true;        // false: the bar gets no slots at all
        // Runs the driver's rule working on the bar for the host working; its macros, or none.
        std::function<CTVector<CTarmexMacro>(CPbzWorkPiece*, CPbzWorking*)> fnEvaluate;
        const wchar_t* pszSource = L"";
    };

    // REQUIRES: pPiece and pWorking not null.
    CTarmexChamberVentilationWalk(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, SKind kind);

    // The slot macros of the whole bar; empty when face 6 has no joint.
    CTVector<CTarmexMacro> Go();

private:
    // Tells the job summary why no window field along face 6 was laid out: the first joint without a
    // joined profile that closes a window field (pUnjoined), the face-2 joint that does not name the window
    // field behind the last face-6 joint (pTailEnd), or that last joint when a window field lies behind it
    // and face 2 has no joint (pOpenTail); else that no joint names a window field. Each may be null.
    void ReportNoWindowField(const CPbzConnection* pUnjoined, const CPbzConnection* pTailEnd,
                             const CPbzConnection* pOpenTail) const;
    // Lays out one stretch from dStart to dEnd (mm).
    void SetWorking(double dStart, double dEnd, CTVector<CTarmexMacro>& vctResult);

    CPbzWorkPiece* m_pPiece;
    CPbzWorking* m_pWorking;
    SKind m_Kind;
    bool m_bWindowField = false; // a window field met along face 6
};
