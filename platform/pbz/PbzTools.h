#pragma once

// Predicates and helpers of the machining base library over systems, use cases, kinds and bars. Every
// answer comes from the host's master data (the families of systems, use cases, kinds, profile types,
// opening types and codes, articles and texts, the lookup tables, the profile master's values), never
// from numbers written into the code: a predicate IsX asks whether its key is in the master data's
// family "X". A later predicate is one line over the same lookups. An unknown key, a null field or a
// null bar answers false, 0 or empty text.

#include "afx/String.h"
#include "eav/TVector.h"
#include "pbz/PbzEnums.h"

class CPbzConnection;
class CPbzField;
class CPbzFittingPart;
class CPbzProfile;
class CPbzWorking;
class CPbzWorkPiece;

class CPbzTools
{
public:
    // Lookups of the master data --------------------------------------------------------------------
    // True when the system with this id is of the family (false for an unknown system).
    static bool IsSystemOfFamily(long lSystem, const wchar_t* pszFamily);
    // True when the use case is of the family (false for an unknown use case).
    static bool IsUseCaseOfFamily(long lUseCase, const wchar_t* pszFamily);
    // True when the kind number (fitting or opening kind) is of the family.
    static bool IsKindOfFamily(long lKind, const wchar_t* pszFamily);

    // System predicates -----------------------------------------------------------------------------
    static bool IsFacade(long lSystem) { return IsSystemOfFamily(lSystem, L"Facade"); }
    static bool IsKorsa50Plus(long lSystem) { return IsSystemOfFamily(lSystem, L"Korsa50Plus"); }
    static bool IsKorsa50PlusS(long lSystem) { return IsSystemOfFamily(lSystem, L"Korsa50PlusS"); }
    static bool IsKorsa60Plus(long lSystem) { return IsSystemOfFamily(lSystem, L"Korsa60Plus"); }
    static bool IsKorsaPlus(long lSystem) { return IsSystemOfFamily(lSystem, L"KorsaPlus"); }
    static bool IsTolvo50(long lSystem) { return IsSystemOfFamily(lSystem, L"Tolvo50"); }
    static bool IsBf(long lSystem) { return IsSystemOfFamily(lSystem, L"Bf"); }
    static bool IsKorsa_BF_System(long lSystem) { return IsSystemOfFamily(lSystem, L"Korsa_BF"); }
    static bool IsNerva60V(long lSystem) { return IsSystemOfFamily(lSystem, L"Nerva60V"); }
    // The system group the master data puts the system in (0 for none and for an unknown system).
    static long GetSystemGroup(long lSystem);
    static bool IsWF_System(long lSystem) { return IsSystemOfFamily(lSystem, L"WF"); }
    static bool IsOvin_System(long lSystem) { return IsSystemOfFamily(lSystem, L"Ovin"); }
    static bool IsAK_System(long lSystem) { return IsSystemOfFamily(lSystem, L"AK"); }
    static bool IsSL_System(long lSystem) { return IsSystemOfFamily(lSystem, L"SL"); }
    // Decided by the system alone; use case and profile type are the host's arguments.
    static bool IsBS_System(long lSystem, long /*lUseCase*/ = 0, long /*lProfileType*/ = 0)
    {
        return IsSystemOfFamily(lSystem, L"BS");
    }
    // The QV door system that a Dorvik door system stands for (the master data's "qvSystem"); the
    // number itself when the master data gives none or does not know the system.
    static long GetQVDoorSystemForDorvik(long lDoorSystem);
    // The pseudo system that the rules of the system's open-out variant are keyed by; the id itself
    // for a system without one (and for an unknown system).
    static long GetPseudoOpenOutSystem(long lSystem);

    // Use-case predicates ---------------------------------------------------------------------------
    static bool IsDoubleVentProfile(long lUseCase) { return IsUseCaseOfFamily(lUseCase, L"DoubleVent"); }
    static bool IsVent(long lUseCase) { return IsUseCaseOfFamily(lUseCase, L"Vent"); }
    static bool IsOuterFrame(long lUseCase) { return IsUseCaseOfFamily(lUseCase, L"OuterFrame"); }

    // Profile-type predicates -----------------------------------------------------------------------
    // True when the profile type is of the family ("profileTypeFamilies" of the master data).
    static bool IsProfileTypeOfFamily(long lProfileType, const wchar_t* pszFamily);
    static bool IsDoorMullionProfile(const long& lProfileType) { return IsProfileTypeOfFamily(lProfileType, L"DoorMullion"); }
    static bool IsBottomRailDoorProfile(long lProfileType) { return IsProfileTypeOfFamily(lProfileType, L"BottomRailDoor"); }
    static bool IsSashBarProfile(long lProfileType) { return IsProfileTypeOfFamily(lProfileType, L"SashBar"); }
    static bool IsExpansionProfile(long lProfileType) { return IsProfileTypeOfFamily(lProfileType, L"Expansion"); }
    static bool IsFacadeCornerMullion(long lProfileType) { return IsProfileTypeOfFamily(lProfileType, L"FacadeCornerMullion"); }

    // Article predicates and values -----------------------------------------------------------------
    // True when the article (a profile or a fitting article) is of the family ("families" of its entry).
    static bool IsArticleOfFamily(const CString& strArticle, const wchar_t* pszFamily);
    static bool IsDoorOuterFrameProfile(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"DoorOuterFrame"); }
    static bool IsDoorInwardProfile(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"DoorInward"); }
    static bool IsDoorOutwardProfile(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"DoorOutward"); }
    static bool Is_Dorvik_HD_Article(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"Dorvik_HD"); }
    static bool IsPanicDoorProfile(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"PanicDoor"); }
    static bool IsMemberUF_SG(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"UF_SG"); }
    static bool ChooseableJointingForBottomRail(const CString& strArticle)
    {
        return IsArticleOfFamily(strArticle, L"ChooseableJointingForBottomRail");
    }
    static bool GetIsStaticTransom(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"StaticTransom"); }
    static bool IsKorsa50sMullion(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"Korsa50sMullion"); }
    static bool IsKorsa50sMiddleTransom(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"Korsa50sMiddleTransom"); }
    static bool IsKorsa50sEndTransom(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"Korsa50sEndTransom"); }
    static bool IsKorsa50sTransom(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"Korsa50sTransom"); }
    static bool IsDrainageL2(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"DrainageL2"); }
    static bool IsDrava85MotorTop(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"Drava85MotorTop"); }
    static bool IsDrava85MotorBottom(const CString& strArticle) { return IsArticleOfFamily(strArticle, L"Drava85MotorBottom"); }
    // The same families asked by a bar's article (false for a null bar).
    static bool IsAK_Profile(const CPbzProfile* pProfile) { return IsProfileOfFamily(pProfile, L"AK"); }
    static bool IsSL_Profile(const CPbzProfile* pProfile) { return IsProfileOfFamily(pProfile, L"SL"); }
    static bool IsBottomTransomInUnitisedFacade(const CPbzProfile* pProfile)
    {
        return IsProfileOfFamily(pProfile, L"BottomTransomInUnitisedFacade");
    }
    static bool IsOvin_BS_GlidonWindow(const CPbzProfile* pProfile) { return IsProfileOfFamily(pProfile, L"Ovin_BS_GlidonWindow"); }
    // An article's values ("values" of its entry); empty text or 0.0 when it has none.
    static CString GetDoorVentType(const CString& strArticle);
    static double GetInnerWidth(const CString& strArticle);
    static double GetConnectorCenterDeviation(const CString& strArticle);
    static double GetIsolatorSize(const CString& strArticle);
    static double GetBarHeight(const CString& strArticle);
    // The drainage level of a facade profile (0 when the master data gives none).
    static long GetDrainageLevel(const CString& strArticle);
    // True when the article's profile has the profile side id (profile master).
    static bool HasProfileThisSide(long lSideID, const CString& strArticle);

    // Opening-type predicates -----------------------------------------------------------------------
    // True when the opening type (by number, or by the name a field carries) is of the family.
    static bool IsOpeningTypeOfFamily(long lOpeningType, const wchar_t* pszFamily);
    static bool IsFixingGlass(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"FixingGlass"); }
    static bool IsPivoraWindow(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"PivoraWindow"); }
    static bool IsVerticalPivotWindow(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"VerticalPivotWindow"); }
    static bool IsHorizontalPivotWindow(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"HorizontalPivotWindow"); }
    static bool IsTiltWindow(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"TiltWindow"); }
    static bool IsTopHungWindow(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"TopHungWindow"); }
    static bool IsToplightVent(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"ToplightVent"); }
    static bool HasOneVent(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"OneVent"); }
    static bool HasBottomOuterFrame(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"BottomOuterFrame"); }
    static bool IsTiltSlidingOpening(const CString& strOpeningType);

    // Opening codes of a field (the leaf flag is the host's argument and changes nothing) ------------
    static bool IsOutwardOpening(const CPbzField* pField, bool /*bLeaf*/) { return IsFieldOpeningCodeOfFamily(pField, L"Outward"); }
    static bool IsInwardOpening(const CPbzField* pField, bool /*bLeaf*/) { return IsFieldOpeningCodeOfFamily(pField, L"Inward"); }
    static bool IsDIN_Rechts(const CPbzField* pField, bool /*bLeaf*/) { return IsFieldOpeningCodeOfFamily(pField, L"DIN_Rechts"); }
    static bool IsDIN_Links(const CPbzField* pField, bool /*bLeaf*/) { return IsFieldOpeningCodeOfFamily(pField, L"DIN_Links"); }
    // The same by an opening code (the opening type is the host's argument).
    static bool IsDIN_Rechts(long lOpeningCode, long /*lOpeningType*/, bool /*bLeaf*/) { return IsOpeningCodeOfFamily(lOpeningCode, L"DIN_Rechts"); }
    static bool IsDIN_Links(long lOpeningCode, long /*lOpeningType*/, bool /*bLeaf*/) { return IsOpeningCodeOfFamily(lOpeningCode, L"DIN_Links"); }
    static bool IsOpeningCodeOfFamily(long lOpeningCode, const wchar_t* pszFamily);
    // The opening direction (a text number) of the field's active leaf (bLeaf) or passive leaf; 0 for a
    // null field or where the host gives none.
    static long GetOpeningDirection(const CPbzField* pField, bool bLeaf);

    // Text predicates -------------------------------------------------------------------------------
    // True when the bar of this name is joined with an expansion profile ("textFamilies").
    static bool IsConnectedWithExpansionProfile(const CString& strName);

    // Lookups (first matching row of the master data's table) ---------------------------------------
    // The answer of the first row of the lookup pszName whose arguments match vctArgs; null where the lookup
    // or such a row is missing (an answer of 0 or of no text is a row's answer all the same).
    static const CString* FindLookupRow(const wchar_t* pszName, const std::vector<CString>& vctArgs);
    // The vent frame type text of a vent profile; empty when no row matches.
    static CString GetVentFrameType(const CString& strArticle, long lSystem, long lUseCase);
    // The rail a vent runs on; eRailNone when no row matches.
    static SHFEnums::ERail GetVentRailNo(long lSystem, const CString& strOpeningType, long lLeafNo);
    // The PBZ use case of a bar at a place: the field enters by its opening type (-1 without a field);
    // the use case itself when no row matches.
    static long GetPbzUseCase(long lUseCase, long lPositionCode, long lSide, const CPbzField* pField, long lSideIndicator);
    // The profile-position text of the notch of a sliding vent (by the bar's article); empty when no
    // row matches.
    static CString GetTypeForNotchForSlidingOpeningVent(const CPbzProfile* pProfile, long lSubUseCase, long lWorkingType);

    // Kind predicates -------------------------------------------------------------------------------
    // True for the kind numbers of window fittings (door fittings otherwise).
    static bool IsWindow(long lKind) { return IsKindOfFamily(lKind, L"Window"); }
    static bool IsHouseDoor(long lOpeningKind) { return IsKindOfFamily(lOpeningKind, L"HouseDoor"); }
    static bool IsFoldSlidingOpening(long lOpeningKind) { return IsKindOfFamily(lOpeningKind, L"FoldSlidingOpening"); }

    // Position codes (low four bits: 1 left, 2 top, 3 right, 4 bottom) ------------------------------
    static bool IsHorizontal(long lPositionCode) { return (lPositionCode & 0xF) == 2 || (lPositionCode & 0xF) == 4; }
    static bool IsVertical(long lPositionCode) { return (lPositionCode & 0xF) == 1 || (lPositionCode & 0xF) == 3; }

    // Sides -----------------------------------------------------------------------------------------
    // The side facing the given one across the bar: start and end, top and bottom, left and right.
    // Any other value (no side) is answered unchanged.
    static PBZ::EProfileSide GetOppositeSide(PBZ::EProfileSide eSide);
    // The sides before and after the connection's side as the host records them for the joint;
    // eUndefSide for a null connection or where the host gives none.
    static PBZ::EProfileSide GetConnectionPrevSide(const CPbzConnection* pConnection);
    static PBZ::EProfileSide GetConnectionNextSide(const CPbzConnection* pConnection);

    // Joints ----------------------------------------------------------------------------------------
    // The distance from a joint's position to the face of the joined profile, for the half widths a
    // (of the bar) and b (of the joined profile) and the joint angle in radians: b / sin(angle) +
    // a * |cot(angle)|, which is b at a right angle. An angle whose sine is within the geometric
    // tolerance of 0 counts as a right angle (the host's "no angle"). Both long faces (4 and 6) give
    // the same distance.
    static double VersatzMitWinkel(long lSide, double a, double b, double dAngle);
    // True when a joint on any side of the bar has the connection type.
    static bool HasWorkPieceJointingType(const CPbzProfile* pProfile, long lJointingType);
    // True when the bar's field is a pivot window (vertical or horizontal), whose vent gets the
    // locking-bar notch.
    static bool HasPivotWindowVentLockingBarNotch(const CPbzProfile* pProfile, const CPbzWorking* pWorking);

    // Bars ------------------------------------------------------------------------------------------
    // True when the bar's article is of the article family (false for a null bar).
    static bool IsProfileOfFamily(const CPbzProfile* pProfile, const wchar_t* pszFamily);
    // True when the bar's profile is symmetric (profile master), so it may be clamped either way round.
    static bool IsSymmetric(const CPbzWorkPiece* pPiece);
    // The bar's four cut angles in degrees as the machine sees them (0 for an uncut end), into d1 to d4.
    // With bAdapt, an angle that the host gives as the outside angle (above 180) is brought to its
    // inside angle (360 - angle). vctAngles receives the four results in order; vctCutEnds receives the
    // numbers (1 to 4) of the angles that are cut (above 0). REQUIRES: a bar.
    static void GetAdaptAngle(double& d1, double& d2, double& d3, double& d4, const CPbzWorkPiece* pPiece, bool bAdapt,
                              CTVector<double>& vctAngles, CTVector<long>& vctCutEnds);

    // Sliding systems and doors of the door fitting helpers --------------------------------------------
    // True for a system of the family "SlidingDoor" (a sliding door's handle is placed on both faces).
    static bool IsSlidingDoor_System(long lSystem) { return IsSystemOfFamily(lSystem, L"SlidingDoor"); }
    // The distance in millimetres of a door vent of this article from the outer frame (the article's
    // value "doorVentDistanceOfOuterFrame"; 0 when it has none). The field and the two flags are the
    // host's arguments and change nothing here.
    static double GetDoorVentDistanceOfOuterFrame(const CString& strArticle, const CPbzField* pField, bool bFirst, bool bSecond);

    // Window fittings ---------------------------------------------------------------------------------
    // Opening types by number, and a tilt-slide door by the name a field carries.
    static bool IsPADWindow(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"PADWindow"); }
    static bool IsTiltRebateWindow(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"TiltRebateWindow"); }
    static bool IsTiltSlidingOpening(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"TiltSlidingOpening"); }
    static bool IsTiltSlideDoor(const CString& strOpeningType);
    // True when a fitting part of the field is a left-hand corner drive (article family
    // "CornerDriveLeft"); false for a null field.
    static bool IsCornerDriveLeft(const CPbzField* pField);
    // The catalogue's outer-frame profile type of a window bar: the lookup "windowsOuterFrameType" by the
    // article of the outer frame of the working's field (else the bar's field); 0 when there is none.
    static long GetWindowsOuterFrameType(const CPbzWorkPiece* pPiece, const CPbzWorking* pWorking);
    // A number of the fold-sliding wizard's data (lookup "wizardFoldSlideOpening" by the data index and
    // the slide-opening description); 0 when no row matches.
    static long GetDataOfWizardCreatedFoldSlidOpening(long lIndex, const CString& strDescription);

    // Door fittings -------------------------------------------------------------------------------------
    // True when the opening type (by number) is a door with an active and a passive leaf (family "AST_Door").
    static bool IsAST_Door(long lOpeningType) { return IsOpeningTypeOfFamily(lOpeningType, L"AST_Door"); }
    // True for the opening kinds of sliding openings (kind family "SlidingOpening"), and for the opening
    // types of the same family asked by the name a field carries.
    static bool IsSlidingOpening(long lOpeningKind) { return IsKindOfFamily(lOpeningKind, L"SlidingOpening"); }
    static bool IsSlidingOpening(const CString& strOpeningType);
    // The work distance (mm) of the door system that a door fitting is machined at: the master data's
    // "workDistance" of the system; 0 for an unknown system. The fitting part is the host's argument.
    static double SelectSystemWorkDistance(long lDoorSystem, const CPbzFittingPart* pPart);
    // True when the door system holds the Dorvik HD profiles (system family "Dorvik_HD").
    static bool ContainSystem_Dorvik_HD_Profiles(long lDoorSystem) { return IsSystemOfFamily(lDoorSystem, L"Dorvik_HD"); }

    // Facade profiles -----------------------------------------------------------------------------------
    // The I-measure in millimetres of a facade mullion or transom (the article's value "iMeasure"; 0 when
    // it has none). The Korsa 50 S workings tell the mullions of 8 and 15 mm apart by it.
    static double GetIMeasure(const CString& strArticle);

private:
    static bool IsFieldOpeningCodeOfFamily(const CPbzField* pField, const wchar_t* pszFamily);
};
