#pragma once

// What the facade notch, unitised and free workings share: the joint's angle classification, whether
// the bar is cut square at the joint, the machine's questions and the few profile families CPbzTools
// has no predicate for (ask CPbzTools for every other family, article value and the profile's system).

#include "afx/String.h"
#include "eav/AttrList.h"

class CPbzConnection;
class CPbzWorkPiece;

namespace FacadeNotch {

// The joint's angles as CTarmexTCleatFamily classifies them: rectangular within 0.0001 rad; rising when
// not rectangular and above pi/2; "HorzAngle" its deviation in degrees (0 when rectangular); alpha
// beyond CTarmexFacade::s_dEpsAlpha, and alpha in degrees.
struct SAngles
{
    bool bRectangular = false;
    bool bRising = false;
    double dHorzAngle = 0.0;
    bool bAlpha = false;
    bool bPositiveAlpha = false;
    double dAlphaDeg = 0.0;
};
SAngles Classify(double dHorizontal, double dAlpha);
// The measures a brow or bottom notch's formulas read of a joint's angles: "ProfDe" (the bar's depth)
// and "HorzAngle" at a joint that is not rectangular, "Alpha" (degrees) at a positive alpha.
CEavAttrList AngleMeasures(const SAngles& angles, double dDepth);

// Whether the machine of the bar's job lays it flat: the bar's overall depth (the host's, else the
// profile depth) beyond the machine's standing depth. No machine model: not laid flat.
bool IsLaidFlat(const CPbzWorkPiece& piece);
// The settings' current machine type (a text number such as 30343).
long CurrentMachineType();
// The machine type of the bar's job creator; the settings' current one without a machine creator.
long CreatorMachineType(const CPbzWorkPiece& piece);

// Whether the bar's two adapted cut angles at the joint's end are right angles (within 0.01 degree),
// each on its own: at side 1 (the start) cut angles 1 and 2, at side 2 (the end) cut angles 3 and 4, as
// CPbzTools::GetAdaptAngle gives them. A joint on any other side has no cut end: neither is.
struct SAdaptAnglesRight
{
    bool bFirst = false;  // cut angle 1 (start) or 3 (end)
    bool bSecond = false; // cut angle 2 (start) or 4 (end)
};
SAdaptAnglesRight AreAdaptAnglesRight(const CPbzWorkPiece& piece, const CPbzConnection& connection);

// Article and profile-type families of the master data.
bool IsKorsa50sSplitMullion(const CString& strArticle);
bool IsKorsa50sOpticalSmallMullion(const CString& strArticle);
bool IsInnerCornerMullion(long lProfileType);
// "Rectangular", else "VariableUp" when the angle is above the right angle, else "VariableDown".
CString AngleWord(const SAngles& angles);

} // namespace FacadeNotch
