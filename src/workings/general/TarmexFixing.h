#pragma once

// CTarmexFixing: the driver of general working type 104, the fixing holes by which a frame bar is fixed
// in the building. The host only says that a bar needs fixing; the driver decides where. Go reads the
// fixing parameters of the bar's fabrication data and sends the bar to its layout:
// - retaining-pin plates (use case 1), the QV120 (systems 105, 223) and QV160 (237) series and the
//   QV70F adjuster kit (system 111, use case 178, profile type 286) get positions of their own
//   (TarmexFixingVariants.cpp);
// - mullions and transoms (use cases 9, 10) are walked along both long faces and cut again at the
//   joints of the opposite face (TarmexFixingMullionTransom.cpp);
// - every other bar is an outer frame: it is walked from its start to its far end and cut into free
//   stretches between the profiles that meet it (TarmexFixing.cpp).
// Each stretch is laid out by the standard layout (SetWorking), which hands the QV-series systems to
// SetQVWorking; bars of base systems 131 and 153 take the variable-reference-point layout
// (TarmexFixingQV.cpp). A layout evaluates the fixing rules once (CTarmexFixingWorking) and places the
// macros at its fixing positions (measure 1 + position x 10).
//
// Joints: a joint's field is the field before it (towards the bar's start), its second field the field
// after it. Positions are millimetres from the bar's start; measures tenths of a millimetre. A placed
// macro whose measure 1 ends below 0 or beyond the bar is left out with the invalid-measure message.
//
// The dispatcher constructs the driver on the bar for one host working and destroys it after Go.
// A value: copies share the bar and the host working. Host thread only.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzEnums.h"
#include "working/TarmexWorkingArea.h"

#include <initializer_list>
#include <optional>

class CPbzConnection;
class CPbzConnectionSide;
class CPbzField;
class CPbzWorking;
class CPbzWorkPiece;

class CTarmexFixing : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexFixing)
public:
    // No bar; fixing parameters 0.
    CTarmexFixing() { Init(); }
    // On the bar pPiece (not owned); fixing parameters 0.
    explicit CTarmexFixing(CPbzWorkPiece* pPiece) : m_pWorkPiece(pPiece) { Init(); }
    ~CTarmexFixing() override = default;

    // The fixing macros of the bar for the host working pWorking; empty when the bar gets none. Writes
    // the field's opening code into the host working for system 111 (the rule key reads it there).
    // REQUIRES: a bar whose job creator has its machine model, pWorking not null.
    CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);

protected:
    // The layout Go chooses for the bar; Go names the condition when it asks no rules.
    CTVector<CTarmexMacro> GoLayout();
    // Names in the job summary the condition that keeps the bar from its fixings; Go then adds no words of its own.
    void Tell(const wchar_t* pszCondition, std::initializer_list<long> values = {});
    // A layout that found no stretch to lay out: what the bar's joints lack, in the user's terms.
    void TellNoStretch();

    // Outer frames (TarmexFixing.cpp) ----------------------------------------------------------------
    // The walk from the bar's start to its far end: one stretch between each pair of crossing profiles.
    CTVector<CTarmexMacro> OuterFrameFixing();
    // Lays out the stretch [dStart, dEnd] on eSide and appends its macros to vctResult: one fixing in the
    // middle of a short stretch, two at the edge distance (150 mm, 200 with a wide-edge field) from
    // the ends, more in between on a long one; house doors by their own rules.
    void SetWorking(PBZ::EProfileSide eSide, double dStart, double dEnd, CPbzConnection* pPrevious,
                    CPbzConnection* pNext, double dPreviousCrossing, double dNextCrossing, long lFixingType,
                    CPbzField* pField, const CString& strPreviousName, const CString& strNextName,
                    CTVector<CTarmexMacro>& vctResult);
    // Sorts vctMacros by position (stably) and moves or removes the fixings that fall into the working
    // areas of the bar's fittings (hinges and the like) within [dStart, dEnd].
    void ConflictPrevention(CTVector<CTarmexMacro>& vctMacros, double dStart, double dEnd);

    // QV series and variable reference points (TarmexFixingQV.cpp) ----------------------------------
    // The stretch layout of the QV-series systems: positions measured from the far faces of the
    // crossing profiles, the machine's admission asked outside house doors, hinge-aware door jambs.
    void SetQVWorking(PBZ::EProfileSide eSide, double dStart, double dEnd, CPbzConnection* pPrevious,
                      CPbzConnection* pNext, double dPreviousCrossing, double dNextCrossing, long lFixingType,
                      CPbzField* pField, const CString& strPreviousName, const CString& strNextName,
                      CTVector<CTarmexMacro>& vctResult);
    // The layout of base systems 131 and 153: positions relative to the two bounding joints; nothing
    // without both.
    void SetWorking_VariableReferencePoints(PBZ::EProfileSide eSide, double dStart, double dEnd,
                                            CPbzConnection* pPrevious, CPbzConnection* pNext,
                                            double dPreviousCrossing, double dNextCrossing, long lFixingType,
                                            CPbzField* pField, CTVector<CTarmexMacro>& vctResult);
    void SetQVWorking_VariableReferencePoints(PBZ::EProfileSide eSide, double dStart, double dEnd,
                                              CPbzConnection* pPrevious, CPbzConnection* pNext,
                                              double dPreviousCrossing, double dNextCrossing, long lFixingType,
                                              CPbzField* pField, CTVector<CTarmexMacro>& vctResult);

    // Mullions and transoms (TarmexFixingMullionTransom.cpp) ----------------------------------------
    // Both long faces walked (side 6, then side 4), every stretch worked on side 4.
    CTVector<CTarmexMacro> MullionAndTransomFixing();
    // Cuts the stretch at the joints of pOppositeSide that lie in it and lays out each piece once.
    void SetMullionAndTransomFixing(PBZ::EProfileSide eSide, double dStart, double dEnd, CPbzConnection* pPrevious,
                                    CPbzConnection* pNext, double dPreviousCrossing, double dNextCrossing,
                                    long lFixingType, CPbzField* pField, const CPbzConnectionSide* pOppositeSide,
                                    CTVector<CTarmexMacro>& vctResult);

    // System variants (TarmexFixingVariants.cpp) ------------------------------------------------------
    CTVector<CTarmexMacro> GoRetainingPinPlate();
    void SetRetainingPinPlateWorking(long lFixingType, CTVector<CTarmexMacro>& vctResult);
    CTVector<CTarmexMacro> QV160_Go();
    void SetWorkingQV160(PBZ::EProfileSide eSide, CPbzConnection* pFirst, CPbzConnection* pSecond, long lFixingType,
                         CTVector<CTarmexMacro>& vctResult);
    CTVector<CTarmexMacro> QV120_Go();
    void SetWorkingQV120(PBZ::EProfileSide eSide, CPbzConnection* pFirst, CPbzConnection* pSecond, long lFixingType,
                         CTVector<CTarmexMacro>& vctResult);
    CTVector<CTarmexMacro> QV70F_AdjusterKitFixing();

    // Shared steps (TarmexFixing.cpp) ------------------------------------------------------------------
    // The host working's "FixingType", 0 without one.
    long GetFixingType() const;
    // The system welt of the bar's system (mm).
    double GetWelt() const;
    // Where the clear stretch behind a joint starts and the one before it ends, and the joint's crossing
    // (chamber of the joined profile + welt). A joint without a profile counts with chamber 0.
    double ClearBehind(const CPbzConnection& connection, double dWelt) const;
    double ClearBefore(const CPbzConnection& connection, double dWelt) const;
    static double Crossing(const CPbzConnection* pConnection, double dWelt);
    // The macros of one rule evaluation on eWorkSide (0: none set).
    CTVector<CTarmexMacro> EvaluateRules(PBZ::EProfileSide eWorkSide) const;
    // Appends the macros of a layout to vctResult, leaving out (and telling the user about) each one
    // whose measure 1 lies below 0 or beyond the bar.
    void AppendOnBar(const CTVector<CTarmexMacro>& vctPlaced, CTVector<CTarmexMacro>& vctResult) const;
    // The working areas of the bar, read on first use in each Go.
    const CTVector<CTarmexWorkingArea>& GetAreas();
    // A joint list entry, which the host never leaves empty: a null one is raised as the critical
    // "pConn2 != NULL" with lLine.
    static CPbzConnection* Checked(CPbzConnection* pConnection, long lLine);

    CPbzWorkPiece* m_pWorkPiece = nullptr; // the bar; not owned
    CPbzWorking* m_pWorking = nullptr;     // the host working; not owned
    long m_lMinLengthTwoFixings = 0;       // mm: a shorter stretch gets one fixing in its middle
    long m_lMaxLengthTwoFixings = 0;       // mm: a stretch up to this length gets two fixings
    long m_lMaxFixingDistance = 0;         // mm between neighbouring fixings; 0 or less: no limit
    // A stretch's layout is about to place its fixings by the three layout parameters, which Go read ahead
    // from the bar's fabrication data: a missing entry is noted here (once a Go), so that a bar whose fixing
    // found no stretch to lay out is noted by none.
    void TellParametersRead();

private:
    void Init();

    std::optional<CTVector<CTarmexWorkingArea>> m_optAreas; // the bar's working areas in this Go
    mutable long m_lRulesAsked = 0; // rule evaluations in this Go
    bool m_bConditionTold = false;  // a condition of this Go is in the job summary
    bool m_bParametersTold = false; // TellParametersRead came in this Go
};
