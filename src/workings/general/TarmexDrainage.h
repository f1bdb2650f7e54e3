#pragma once

// CTarmexDrainage: the driver of general working type 101, the drainage of a frame or vent bar. The
// host only says that a bar needs drainage; the driver decides where: Go classifies the bar and either
// hands it whole to a variant (retaining-pin plates, parapet profiles, unitised-facade bottom transoms,
// QV120 sliding rails, fold-sliding vents) or walks the joints of its left face (side 4) and cuts it
// into fields, the clear stretches between the profiles that meet it; a bar without joints on that face
// (a frame without mullion) is one field from its start joint to its end joint, or to its length, when
// its start joint has a field after it or lies at the start with a field before it. SetWorking lays out
// one field: it chooses the edge distance of the slots and the offset of their rebate notches by use
// case and system, runs the drainage rules once (CTarmexDrainageWorking) and the rebate notch where one
// belongs (CTarmexFalzNotch), and places the macros at the slot positions of the field.
//
// Positions along the bar are millimetres from its start; macro measures are tenths of a millimetre.
// The dispatcher constructs the driver on the bar for one host working and destroys it after Go; the
// driver keeps nothing from one working to the next. A value: copies share the bar and the working.

#include "afx/String.h"
#include "eav/EavObject.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"

#include <vector>

class CPbzConnection;
class CPbzField;
class CPbzProfile;
class CPbzWorking;
class CPbzWorkPiece;
class CTarmexPlacement;

class CTarmexDrainage : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexDrainage)
    friend class CTarmexDrainageTestPeer; // the tests lay out single stretches of the whole-bar variants

public:
    // The kinds of drainage: the host working's info value "DrainageType" and the drainage working's
    // Type carry these numbers. The names are the texts of DrainageTypeToString.
    enum EDrainageType : long
    {
        UndefDrainageType = 0,
        CoverDrainage = 1,
        OpenDrainage = 2,
        DrainageDIN = 3,
        DrainageInsertProfileOnVent = 4,
        DrainageInsertProfileOnOuterFrame = 5,
        CoverTubeDrainage = 6,
        SHFChamberDrainage = 10,
        SHFTopRailDrainage = 11,
        SHFSideRailDrainage = 12,
        SHFStartRailNotch = 13,
        SHFDrainageRail1Vent = 14,
        SHFDrainageRail2Vent = 15,
        SHFDrainageRail3Vent = 16,
        SHFDrainageFixGlasing = 17,
        SHFAddChamberDrainageForRail2 = 18,
        SHFRetainingPinPlateDrainage1 = 19,
        SHFRetainingPinPlateDrainage2 = 20,
        SHFRetainingPinPlateDrainage3 = 21,
        SHFRetainingPinPlateDrainage4 = 22,
        SHFDrainageRail1VentWithRetPlate = 23,
        SHFDrainageRail2VentWithRetPlate = 24,
        SHFDrainageFixGlasing3Rails = 25,
        SHFDrainageFixGlasing3RailsInside = 26,
        SHFDrainageFixGlasing3RailsOutside = 27,
        SHFStartRail2Notch = 28,
        SHFStartRail3Notch = 29,
        SHFDrainageVentFrameInside = 30,
        SHFDrainageFixGlasing2 = 31,
        SHFArretierungsBohrung = 32,
    };

    // No bar, no working, drainage parameters 0.
    CTarmexDrainage();
    // The same on the bar pPiece (not owned).
    explicit CTarmexDrainage(CPbzWorkPiece* pPiece);
    CTarmexDrainage(const CTarmexDrainage& other) = default;
    CTarmexDrainage& operator=(const CTarmexDrainage& other) = default;
    ~CTarmexDrainage() override = default;

    // The drainage macros of the bar for the host working (stored first); empty when it gets none.
    // A formula the user stops at throws CPbzCancelException; every other failure CEavException.
    // REQUIRES: a bar and pWorking not null.
    virtual CTVector<CTarmexMacro> Go(CPbzWorking* pWorking);

    // The name of a drainage kind; "no description" for 7, 8, 9 and any value outside 0 to 32.
    static CString DrainageTypeToString(EDrainageType eType);

protected:
    // Lays out the field from dStart to dEnd (mm) and appends its macros to vctResult. pField may be null.
    virtual void SetWorking(double dStart, double dEnd, CPbzField* pField, long lDrainageType,
                            CTVector<CTarmexMacro>& vctResult);

    // Names in the job summary why the walk of face 4 handed no field to SetWorking.
    void TellNoField() const;

    // Runs shared by the drivers ---------------------------------------------------------------------
    // The host working's "DrainageType", 0 when its info has none.
    long GetInfoDrainageType() const;
    // The rebate-notch macros of the bar: its rules evaluated under a copy of the host working made
    // working type 106.
    CTVector<CTarmexMacro> RunRebateNotch() const;

    // Placing --------------------------------------------------------------------------------------
    // Appends the macros of vctMacros at dPosition (mm from the bar's start). A placed macro whose first
    // measure lies below 0 or beyond ten times the bar's length cannot be machined: the user is told
    // (text 91704, traced too) and it is left out; a comment macro is always kept.
    void PlaceMacros(double dPosition, const CTVector<CTarmexMacro>& vctMacros, CTVector<CTarmexMacro>& vctResult) const;
    // Appends the macros of vctMacros at dFromEnd mm measured from the bar's far end: start and end
    // letters of their reference points exchanged, dFromEnd added to their first measure.
    void PlaceMacrosFromEnd(double dFromEnd, const CTVector<CTarmexMacro>& vctMacros,
                            CTVector<CTarmexMacro>& vctResult) const;
    // The slot positions between the end slots of a stretch from dStart to dEnd: as few as keep
    // neighbouring slots no farther apart than the maximum spacing (one in the middle when it is 0).
    std::vector<double> MiddleSlotPositions(double dStart, double dEnd, double dEdge) const;
    // The positions dFirst + j * u (j = 1 .. n - 1) that divide dSpan into n equal gaps u: n starts at
    // nMin and grows while dMaxSpacing is above 0 and u still exceeds it. With nMin 1 a span within
    // the spacing gets no position; with nMin 2 it gets one in its middle.
    static std::vector<double> SpacedPositions(double dFirst, double dSpan, long nMin, double dMaxSpacing);

    CPbzWorkPiece* m_pWorkPiece = nullptr; // the bar; not owned
    CPbzWorking* m_pWorking = nullptr;     // the host working, stored by Go; not owned
    long m_lMinLength = 0;                 // mm: a shorter field gets one slot in its middle
    long m_lMiddleSlotLength = 0;          // mm: a longer field gets slots between its end slots
    long m_lMaxSpacing = 0;                // mm between neighbouring slots; 0 or less: no limit
    bool m_bRetainingPlate = false;        // set and read by the QV120 variant only
    bool m_bHasFixingWorking = false;      // QV120: the bar carries a working of type 104, asked once per bar
    // QV120: the vent whose missing ventRailNo row gave the rail the walk hands to SetQV120Working (0, no
    // rail), while that call runs; null where a row gave it. The stretch that takes the rail tells it.
    const CPbzProfile* m_pGivenRailMissed = nullptr;
    bool m_bNotchPlaced = false;           // QV120: the last stretch laid out placed a rebate notch
    long m_lFieldsLaidOut = 0;             // fields WalkFields handed to SetWorking in this Go

    // Reads the layout parameters (minimum length, middle-slot length, spacing) of lUseCase from the bar's
    // fabrication data where a layout is about to place its slots by them, so that a missing entry is
    // noted only where they were read. (The field walk reads them ahead and tells the miss where it lays
    // out a field: a bar whose drainage lays out no field is noted by none.)
    void ReadDrainageParameters(long lUseCase);
    // What the drainage does where the bar's fabrication data are missing.
    static constexpr const wchar_t* s_pszNoParameters =
        L"the drainage lays its slots out by no parameters (minimum length, middle-slot length and spacing 0)";

    // One field as SetWorking lays it out.
    struct SFieldLayout
    {
        double dStart = 0.0;          // mm; a table may widen the field
        double dEnd = 0.0;            // mm
        double dLength = 0.0;         // end - start as handed over
        long lSystem = 0;             // the bar's effective system
        double dWelt = 0.0;           // the system's welt, mm
        CPbzField* pField = nullptr;  // may be null
        long lOpeningType = -1;       // of the field; -1 without one
        long lOpeningCode = -1;
        long lOpeningKind = -1;
        long lDrainageType = 0;       // after the cover-tube change
        double dEdge = 75.0;          // from the field's ends to the first and last slot
        double dOffset = 71.0;        // from a slot to its rebate notch
        bool bNotch = false;          // the slots get rebate notches
        CTVector<CTarmexMacro> vctDrainage;     // M: the drainage macros of one slot
        CTVector<CTarmexMacro> vctNotch;        // M2: the rebate-notch macros of one slot
        CTVector<CTarmexMacro> vctVentFrameInside; // M3: the second drainage of system-228 vents
    };

private:
    // The placement over the bar and the host working with the drainage's rule for a macro off the bar.
    CTarmexPlacement Placement() const;

    // Field layout ------------------------------------------------------------------------------------
    // Edge and offset of a vent bar (use cases 27, 201, 359) and of a frame bar, by system.
    void SetVentDistances(SFieldLayout& layout) const;
    void SetFrameDistances(SFieldLayout& layout) const;
    // Whether the slots get rebate notches (layout.bNotch may already be set). May write "PivotWindow"
    // into the host working's info.
    void DecideRebateNotch(SFieldLayout& layout) const;
    // A slot at dPosition: drainage, and its notch offset further in.
    void PlaceSlot(const SFieldLayout& layout, double dPosition, CTVector<CTarmexMacro>& vctResult) const;
    // The end slot: edge before the field's end, measured from the bar's far end.
    void PlaceEndSlot(const SFieldLayout& layout, CTVector<CTarmexMacro>& vctResult) const;
    void PlaceMiddleSlots(const SFieldLayout& layout, CTVector<CTarmexMacro>& vctResult) const;
    // A layout about to place its slots by the parameters read ahead from the bar's fabrication data: a
    // missing entry is noted here, so that a layout placing its slots at fixed distances notes none.
    void TellParametersRead() const;
    // The three placement schemes: frames, vents of use cases 27 and 359, vents of use case 201.
    void PlaceFrameSlots(SFieldLayout& layout, CTVector<CTarmexMacro>& vctResult) const;
    void PlaceVentSlots(SFieldLayout& layout, CTVector<CTarmexMacro>& vctResult) const;
    void PlaceVent201Slots(SFieldLayout& layout, CTVector<CTarmexMacro>& vctResult) const;

    // The field walk along side 4 ---------------------------------------------------------------------
    // The welt allowance of the joint offsets for the bar in lSystem with lDrainageType.
    double GetWeltAllowance(long lSystem, long lDrainageType) const;
    // The allowance in use for a stretch of pField: none for an outward-opening field that is no house door.
    double GetAllowance(const CPbzField* pField, long lOpeningKind, double dWeltAllowance) const;
    // The clear positions behind and before a joint for the allowance dAllowance. REQUIRES: a joined profile.
    double GetClearBehind(const CPbzConnection& connection, double dAllowance) const;
    double GetClearBefore(const CPbzConnection& connection, double dAllowance) const;
    CTVector<CTarmexMacro> WalkFields(long lDrainageType, double dWeltAllowance);

    // Variants that take the whole bar (each returns the complete macro list of the bar) -------------
    CTVector<CTarmexMacro> GoFoldSlidDrainage(CPbzWorking* pWorking);

    // Retaining-pin plates (use case 1): one field per leaf of the joints on side 4; the field from
    // dStart to dEnd gets the kinds 20 to 22 (the kind 19 stands once per bar, placed by its rule).
    CTVector<CTarmexMacro> GoRetainingPinPlate();
    void SetRetainingPinPlateWorking(double& dStart, const double& dEnd, CTVector<CTarmexMacro>& vctResult);
    // Parapet profiles (use case 331): the cover drainage 80 mm inside each end.
    CTVector<CTarmexMacro> GoDrainageParapetProfileKorsa();
    void SetParapetProfileWorking(CTVector<CTarmexMacro>& vctResult);
    // Unitised-facade bottom transoms: one field between each two neighbouring joints of side 6.
    CTVector<CTarmexMacro> GoDrainageForBottomTransomInUnitisedFacade(CPbzWorkPiece* pPiece);
    void SetBottomTransomInUnitisedFacadeWorking(double dStart, double dEnd, long lDrainageType,
                                                 CTVector<CTarmexMacro>& vctResult);
    // The macros of a drainage working on the bar (no field) of drainage type lType; with bTrace the
    // kind is traced first.
    CTVector<CTarmexMacro> RunDrainageType(long lType, bool bTrace) const;

    // QV120 sliding frames (use case 196 of the sliding systems): one stretch of rail drainage per vent
    // and per fixed-glazing field, then the chamber drainage of the frame's ends.
    CTVector<CTarmexMacro> QV120_Go();
    void SetQV120Working(CPbzConnection* pPrevious, CPbzConnection* pNext, long lRail, long lDrainageType,
                         CTVector<CTarmexMacro>& vctResult, EDrainageType eKind);
    void SetQV120Makros(CTVector<CTarmexMacro>& vctResult, CTVector<CTarmexMacro> vctMacros, double dPoint1,
                        double dPoint2, double dEdge1, double dEdge2, EDrainageType eKind, bool bNotch,
                        bool bMiddle, bool bFirst, bool bLast);
    bool IsLastWorkingValid(EDrainageType eKind) const;
    // The macros of a drainage working on the bar (no field) of the host's drainage type lDrainageType
    // under the rule Type lKind; with bTrace the kind is traced first; lFixGlasing 0 or 1 sets the
    // fixed-glazing mark, -1 leaves it.
    CTVector<CTarmexMacro> RunDrainageKind(long lDrainageType, long lKind, bool bTrace, long lFixGlasing = -1) const;
    bool CalcFalzNotchMeasure(double dPoint1, double dPoint2, double& dPosition, bool& bNotch) const;
    void SHFOuterFrameChamberDrainage(long lDrainageType, CTVector<CTarmexMacro>& vctResult,
                                      const CPbzConnection* pFirst, const CPbzConnection* pLast, long lRail1,
                                      long lRail2);
};
