#pragma once

// CTarmexWeltReading: which rule rows a drainage (general working 101) or a side ventilation (102) of a
// bar reads, and the long face of the bar whose rebate's welt their formulas are given as "Welt". The
// two workings key their rule rows and choose their faces through these functions, and `tarmex check`
// asks the same functions where it warns of a rebate the formulas read on a face that has none, so the
// warning and the working can never read different rows or faces. Static only.

#include "pbz/PbzEnums.h"

#include <optional>

class CEavAttrList;
class CPbzWorking;
class CPbzWorkPiece;

class CTarmexWeltReading
{
public:
    // What one working of a bar reads.
    struct SReading
    {
        long lWorkID = 0;    // the rule rows' WorkID: the working type, 101 or 102
        long lSystem = 0;    // their System
        long lUseCaseID = 0; // their UseCaseID
        PBZ::EProfileSide eWeltFace = PBZ::eSideNone; // the face whose rebate's welt is "Welt"
        PBZ::EProfileSide eWorkFace = PBZ::eSideNone; // side ventilation: the face it works on
        bool bWorkFaceGiven = false; // side ventilation: that face is the working info's "WorkingSide"
    };

    // The general working types that answer here.
    static constexpr long s_lDrainage = 101;
    static constexpr long s_lSideVentilation = 102;
    // The face whose welt a drainage reads, whatever face it drains and whichever way the bar opens.
    static constexpr PBZ::EProfileSide s_eDrainageWeltFace = PBZ::eSideLeft;
    // The drainage's rule system: the door-step system of the bar's system (of its base system for use
    // case 231, the door step's own profile).
    static long DrainageSystem(const CPbzWorkPiece& piece);
    // The use case the drainage's rows of the bar are kept under (UseCaseID): 27 for vents (use cases
    // 27 and 230, and 201 unless the rule system lSystem is 111), the use cases 1, 31, 201, 231, 331 and
    // 359 under their own number, every other profile under 8.
    static long DrainageUseCaseID(const CPbzWorkPiece& piece, long lSystem);
    // The side ventilation's rule system: the door-step system of the bar's system.
    static long SideVentilationSystem(const CPbzWorkPiece& piece);
    // The use case its rows of the bar are kept under: 8 for frames (use cases 8 and 9), 27 for the rest.
    static long SideVentilationUseCaseID(const CPbzWorkPiece& piece);
    // The face a side ventilation works on: the info's "WorkingSide" when it names one (not 0), else
    // the first of faces 4 and 6 that has joints; eSideNone when neither has. pbGiven (may be null):
    // whether the info named it.
    static PBZ::EProfileSide SideVentilationFace(const CPbzWorkPiece& piece, const CEavAttrList& info, bool* pbGiven = nullptr);
    // The face whose welt a side ventilation on eWorkFace reads: the opposite long face, the one the air
    // comes from; eSideNone on any other face (its formulas then read a welt of 0).
    static PBZ::EProfileSide SideVentilationWeltFace(PBZ::EProfileSide eWorkFace);

    // What the working reads, when it is a drainage or a side ventilation (by sort and type); nothing for
    // any other working.
    static std::optional<SReading> Of(const CPbzWorkPiece& piece, const CPbzWorking& working);
};
