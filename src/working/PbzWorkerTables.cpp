/*
 * Links working type numbers to the functions that machine them. The constructor turns four lists
 * into one index per area and derives further maps from the joint list; GetCurrent hands out the
 * set in force. For general, joint and door-fitting workings the dispatcher takes a function
 * pointer from that set and calls it itself. Window fittings take another path:
 * RunWindowsFittingWorking finds the helper, sets it up, runs the fitting working and hands back
 * the macros. A further working type of a sort already handled needs a line in the matching list,
 * not a change in the dispatcher.
 */
#include "working/PbzWorkerTables.h"

#include "pbz/PbzWorking.h"
#include "working/TarmexJobSummary.h"
#include "workings/facade/FreeWorkingFacade/TarmexFreeWorkingFacade.h"
#include "workings/facade/TarmexBFTrFixingHole.h"
#include "workings/facade/TarmexBrowNotchFacade.h"
#include "workings/facade/TarmexDrainageTrTrBF.h"
#include "workings/facade/TarmexDrillingSashBar.h"
#include "workings/facade/TarmexElectrification/TarmexElectrification.h"
#include "workings/facade/TarmexFixingDrillSide.h"
#include "workings/facade/TarmexGasketPunchMark.h"
#include "workings/facade/TarmexKorsa50sNotchFacadeBottom.h"
#include "workings/facade/TarmexLongDrillingHoleFacade.h"
#include "workings/facade/TarmexMillingSashBar.h"
#include "workings/facade/TarmexMullionJointWorkings.h"
#include "workings/facade/TarmexNotchFacadeBottom.h"
#include "workings/facade/TarmexNotchFacadeTop.h"
#include "workings/facade/TarmexNotchGlazingBead.h"
#include "workings/facade/TarmexPolygonAndProfiledNotch.h"
#include "workings/facade/TarmexSpringLoadedFacade.h"
#include "workings/facade/TarmexTCleat2Level.h"
#include "workings/facade/TarmexTCleatDrillSide.h"
#include "workings/facade/TarmexTCleatDrillThrough.h"
#include "workings/facade/TarmexTCleatDrillingTop.h"
#include "workings/facade/TarmexTCleatTwoSidedDrilling.h"
#include "workings/facade/TarmexUnitizedFacade.h"
#include "workings/fitting/TarmexBarrelHingeHelper.h"
#include "workings/fitting/TarmexBoltHelper.h"
#include "workings/fitting/TarmexCableInletHelper.h"
#include "workings/fitting/TarmexCentreGasketForSlidingSystemsHelper.h"
#include "workings/fitting/TarmexContactPlateHelper.h"
#include "workings/fitting/TarmexDoorCloseSelectorHelper.h"
#include "workings/fitting/TarmexDoorSealHelper.h"
#include "workings/fitting/TarmexDriveRodGuidesHelper.h"
#include "workings/fitting/TarmexElectricDoorOpenerHelper.h"
#include "workings/fitting/TarmexHandleHelper.h"
#include "workings/fitting/TarmexHingeHelper.h"
#include "workings/fitting/TarmexLockFixingHelper.h"
#include "workings/fitting/TarmexLockHelper.h"
#include "workings/fitting/TarmexLockingPlateHelper.h"
#include "workings/fitting/TarmexMagneticSwitchHelper.h"
#include "workings/fitting/TarmexPegHingeHelper.h"
#include "workings/fitting/TarmexProfileCylinderHelper.h"
#include "workings/fitting/TarmexProfileCylinderRosetteHelper.h"
#include "workings/fitting/TarmexSecurityBoltHelper.h"
#include "workings/fitting/TarmexTopDoorCloserHelper.h"
#include "workings/fitting/TarmexTopLockHelper.h"
#include "workings/fitting/TarmexWeatherBarHelper.h"
#include "workings/fitting/TarmexWorkingHelper.h"
#include "workings/general/TarmexAnchorPlate.h"
#include "workings/general/TarmexCouplingProfileFixing.h"
#include "workings/general/TarmexDoubleVentProfileFixing.h"
#include "workings/general/TarmexDrainage.h"
#include "workings/general/TarmexFixedVentFixing.h"
#include "workings/general/TarmexFixing.h"
#include "workings/general/TarmexFrontChamberVentilation.h"
#include "workings/general/TarmexGlazingBeadFixing.h"
#include "workings/general/TarmexGlazingClip.h"
#include "workings/general/TarmexHalfSchellHolder.h"
#include "workings/general/TarmexPressureCompensation.h"
#include "workings/general/TarmexSideVentilation.h"
#include "workings/general/TarmexTopVentilation.h"
#include "workings/general/UFFGlasSupport/TarmexUFFGlasSupport.h"
#include "workings/general/UFFSideVentilation/TarmexUFFSideVentilation.h"
#include "workings/joint/TarmexBrowNotchWinDoor.h"
#include "workings/joint/TarmexCutBack.h"
#include "workings/joint/TarmexDoorVentNotch.h"
#include "workings/joint/TarmexGlassSupport.h"
#include "workings/joint/TarmexLockingBarNotch.h"
#include "workings/joint/TarmexNailsAndAdhesiveHole.h"
#include "workings/joint/TarmexNotch.h"
#include "workings/joint/TarmexProfiledNotch.h"
#include "workings/joint/TarmexScrewHole.h"
#include "workings/joint/TarmexTCleatHole.h"
#include "workings/joint/TarmexTCleatMarking.h"
#include "workings/fitting/TarmexClipCornerHelper.h"
#include "workings/fitting/TarmexConnectorForPivotWindowHelper.h"
#include "workings/fitting/TarmexDoubleVentGearboxHelper.h"
#include "workings/fitting/TarmexPivotCupBearingOnOuterCentreFrameHelper.h"
#include "workings/fitting/TarmexPivotCupBearingOnVentCentreFrameHelper.h"
#include "workings/fitting/TarmexVerticalFlapStayHelper.h"
#include "workings/fitting/TarmexWindowCornerDriveHelper.h"
#include "workings/fitting/TarmexWindowHingeHoleOnFrameHelper.h"
#include "workings/fitting/TarmexWindowPivotVentFittingHelper.h"
#include "workings/fitting/TarmexWindowPivotedHopperStayHelper.h"
#include "workings/fitting/TarmexWindowTiltMechanismHelper.h"
#include "workings/fitting/TarmexWindowsFittingWorking.h"

#include <memory>

// The machining classes of the general, joint and facade workings and the helpers of the door and
// window fittings: one line per working type, sorted by working type. Each working area adds the lines
// of its classes (and their includes) here.
//
// Working types outside both lists are left alone by the dispatcher: among the general ones 105 (the
// dispatcher only tells the user it is not supported) and 106 (the drainage's rebate notch, which the
// drainage runs itself); among the joint ones 208, 209, 224 and 230.

const CPbzWorkerTables& CPbzWorkerTables::GetProduct()
{
    // Built on the first call and kept until the program ends, so it does not depend on the order
    // in which other static objects are set up; C++ also guarantees that threads calling at once
    // build it a single time. The four lists are separate number ranges in use: a type is looked
    // up only in the list of its sort, which is why 8 can stand in both helper lists. Several
    // types may name one class, as 200 and 211 do with CTarmexNotch, but a type should have one
    // line per list, since a second one does not replace the first.
    static const CPbzWorkerTables s_tables(
        // General workings (sort 1)
        {
            {101, &CPbzWorkerTables::Returned<CTarmexDrainage>},
            {102, &CPbzWorkerTables::Returned<CTarmexSideVentilation>},
            {103, &CPbzWorkerTables::Returned<CTarmexFrontChamberVentilation>},
            {104, &CPbzWorkerTables::Returned<CTarmexFixing>},
            {107, &CPbzWorkerTables::Returned<CTarmexFixedVentFixing>},
            {108, &CPbzWorkerTables::Returned<CTarmexPressureCompensation>},
            {109, &CPbzWorkerTables::Returned<CTarmexGlazingClip>},
            {110, &CPbzWorkerTables::Returned<CTarmexDoubleVentProfileFixing>},
            {111, &CPbzWorkerTables::Filled<CTarmexUFFSideVentilation>},
            {112, &CPbzWorkerTables::Returned<CTarmexHalfSchellHolder>},
            {113, &CPbzWorkerTables::Returned<CTarmexCouplingProfileFixing>},
            {114, &CPbzWorkerTables::Returned<CTarmexTopVentilation>},
            {115, &CPbzWorkerTables::Returned<CTarmexAnchorPlate>},
            {116, &CPbzWorkerTables::Filled<CTarmexUFFGlasSupport>},
            {117, &CPbzWorkerTables::Returned<CTarmexGlazingBeadFixing>},
        },
        // Joint and facade workings (sort 2)
        {
            JointLine<CTarmexNotch>(200),
            JointLine<CTarmexNailsHole>(201),
            JointLine<CTarmexAdhesiveHole>(202),
            JointLine<CTarmexScrewHole>(203),
            JointLine<CTarmexCutBack>(204),
            JointLine<CTarmexDoorVentNotch>(205),
            JointLine<CTarmexTCleatMarking>(206),
            JointLine<CTarmexTCleatHole>(207),
            JointLine<CTarmexProfiledNotch>(210),
            JointLine<CTarmexNotch>(211),
            JointLine<CTarmexLockingBarNotch>(212),
            FacadeLine<CTarmexNotchFacadeBottom>(213),
            FacadeLine<CTarmexKorsa50sNotchFacadeBottom>(214),
            FacadeLine<CTarmexSpringLoadedFacade>(215),
            FacadeLine<CTarmexBrowNotchFacade>(216),
            FacadeLine<CTarmexBFTrFixingHole>(217),
            FacadeLine<CTarmexLongDrillingHoleFacade>(218),
            FacadeLine<CTarmexChangeNotchFacade>(219),
            FacadeLine<CTarmexTCleatDrillingTop>(220),
            FacadeLine<CTarmexTCleat2Level>(221),
            FacadeLine<CTarmexDrainageTrTrBF>(222),
            FacadeLine<CTarmexTCleatDrillSide>(223),
            FacadeLine<CTarmexKorsa50PlusSplitMullion>(225),
            JointLine<CTarmexDoorVentNotch>(226),
            FacadeLine<CTarmexMuChangeDrillFacade>(227),
            FacadeDefaultLine<CTarmexGasketPunchMark>(228),
            FacadeLine<CTarmexTCleatTwoSidedDrilling>(229),
            FacadeLine<CTarmexKorsa50SNotchScrewChannel>(231),
            JointLine<CTarmexGlassSupport>(232),
            FacadeDefaultLine<CTarmexFixingDrillSide>(233),
            FacadeLine<CTarmexTCleatDrillThrough>(234),
            FacadeDefaultLine<CTarmexUFFNailHole>(235),
            FacadeDefaultLine<CTarmexUFFAdhesiveHole>(236),
            FacadeDefaultLine<CTarmexSealingMassEntry>(237),
            JointLine<CTarmexDoorVentNotch>(238),
            FacadeDefaultLine<CTarmexUFFDrillSide>(239),
            JointLine<CTarmexBrowNotchWinDoor>(240),
            JointLine<CTarmexBrowNotchWinDoor>(241),
            JointLine<CTarmexNailsHole>(242),
            JointLine<CTarmexTCleatMarking>(243),
            JointLine<CTarmexNailsHole>(244),
            JointLine<CTarmexDoorVentNotch>(245),
            FacadeLine<CTarmexElectrification>(246),
            FacadeLine<CTarmexPolygonNotch>(247),
            FacadeDefaultLine<CTarmexUFFCutBack>(248),
            FacadeLine<CTarmexProfiledNotchFacade>(249),
            FacadeLine<CTarmexFreeWorkingButtFacade>(250),
            FacadeLine<CTarmexFreeWorkingDurchgendFacade>(251),
            FacadeDefaultLine<CTarmexFreeWorkingMitreFacade>(252),
            FacadeDefaultLine<CTarmexNotchFacadeTop>(253),
            FacadeDefaultLine<CTarmexNotchGlazingBead>(254),
            FacadeDefaultLine<CTarmexDrillingSashBar>(255),
            FacadeDefaultLine<CTarmexMillingSashBar>(256),
            JointLine<CTarmexLockingBarNotch>(257),
            FacadeDefaultLine<CTarmexUFFNotchForScrew>(258),
        },
        // Helpers of the door-fitting workings (sort 4); a working type without a line gets the base
        // helper.
        {
            {1, &CPbzWorkerTables::Helper<CTarmexHingeHelper>},
            {2, &CPbzWorkerTables::Helper<CTarmexDoorSealHelper>},
            {3, &CPbzWorkerTables::Helper<CTarmexDoorSealHelper>},
            {4, &CPbzWorkerTables::Helper<CTarmexDoorSealHelper>},
            {5, &CPbzWorkerTables::Helper<CTarmexDoorSealHelper>},
            {6, &CPbzWorkerTables::Helper<CTarmexLockHelper>},
            {7, &CPbzWorkerTables::Helper<CTarmexLockFixingHelper>},
            {8, &CPbzWorkerTables::Helper<CTarmexProfileCylinderHelper>},
            {9, &CPbzWorkerTables::Helper<CTarmexProfileCylinderRosetteHelper>},
            {10, &CPbzWorkerTables::Helper<CTarmexHandleHelper>},
            {11, &CPbzWorkerTables::Helper<CTarmexHandleHelper>},
            {12, &CPbzWorkerTables::Helper<CTarmexHandleHelper>},
            {13, &CPbzWorkerTables::Helper<CTarmexHandleHelper>},
            {14, &CPbzWorkerTables::Helper<CTarmexDriveRodGuidesHelper>},
            {15, &CPbzWorkerTables::Helper<CTarmexBoltHelper>},
            {17, &CPbzWorkerTables::Helper<CTarmexLockingPlateHelper>},
            {18, &CPbzWorkerTables::Helper<CTarmexElectricDoorOpenerHelper>},
            {19, &CPbzWorkerTables::Helper<CTarmexContactPlateHelper>},
            {20, &CPbzWorkerTables::Helper<CTarmexSecurityBoltHelper>},
            {21, &CPbzWorkerTables::HelperByCode<CTarmexDoorCloseSelectorHelper, CTarmexTopDoorCloserHelper, 31415, 31416>},
            {22, &CPbzWorkerTables::Helper<CTarmexTopLockHelper>},
            {23, &CPbzWorkerTables::Helper<CTarmexHingeHelper>},
            {24, &CPbzWorkerTables::Helper<CTarmexBarrelHingeHelper>},
            {26, &CPbzWorkerTables::Helper<CTarmexDoorSealHelper>},
            {49, &CPbzWorkerTables::Helper<CTarmexDriveRodGuidesHelper>},
            {51, &CPbzWorkerTables::Helper<CTarmexHandleHelper>},
            {52, &CPbzWorkerTables::Helper<CTarmexTopLockHelper>},
            {53, &CPbzWorkerTables::Helper<CTarmexCableInletHelper>},
            {56, &CPbzWorkerTables::HelperByCode<CTarmexDoorCloseSelectorHelper, CTarmexTopDoorCloserHelper, 31415, 31416>},
            {63, &CPbzWorkerTables::Helper<CTarmexMagneticSwitchHelper>},
            {75, &CPbzWorkerTables::Helper<CTarmexPegHingeHelper>},
            {84, &CPbzWorkerTables::Helper<CTarmexWeatherBarHelper>},
            {100, &CPbzWorkerTables::HelperByFittingType<CTarmexMagneticSwitchHelper, CTarmexWorkingHelper, 63>},
            {306, &CPbzWorkerTables::Helper<CTarmexCentreGasketForSlidingSystemsHelper>},
            {311, &CPbzWorkerTables::Helper<CTarmexHandleHelper>},
        },
        // Helpers of the window-fitting workings (sort 3); a working type without a line runs without a
        // helper.
        {
            {8, &CPbzWorkerTables::Helper<CTarmexProfileCylinderHelper>},
            {29, &CPbzWorkerTables::HelperWithType<CTarmexWindowHingeHoleOnFrameHelper>},
            {45, &CPbzWorkerTables::Helper<CTarmexVerticalFlapStayHelper>},
            {46, &CPbzWorkerTables::Helper<CTarmexVerticalFlapStayHelper>},
            {69, &CPbzWorkerTables::Helper<CTarmexDoubleVentGearboxHelper>},
            {74, &CPbzWorkerTables::Helper<CTarmexDoubleVentGearboxHelper>},
            {77, &CPbzWorkerTables::Helper<CTarmexClipCornerHelper>},
            {85, &CPbzWorkerTables::HelperWithType<CTarmexWindowCornerDriveHelper>},
            {86, &CPbzWorkerTables::HelperWithType<CTarmexWindowPivotedHopperStayHelper>},
            {87, &CPbzWorkerTables::HelperWithType<CTarmexWindowTiltMechanismHelper>},
            {89, &CPbzWorkerTables::HelperWithType<CTarmexWindowCornerDriveHelper>},
            {90, &CPbzWorkerTables::HelperWithType<CTarmexWindowCornerDriveHelper>},
            {91, &CPbzWorkerTables::HelperWithType<CTarmexWindowCornerDriveHelper>},
            {92, &CPbzWorkerTables::HelperWithType<CTarmexWindowPivotedHopperStayHelper>},
            {93, &CPbzWorkerTables::HelperWithType<CTarmexWindowHingeHoleOnFrameHelper>},
            {94, &CPbzWorkerTables::HelperWithType<CTarmexWindowCornerDriveHelper>},
            {95, &CPbzWorkerTables::HelperWithType<CTarmexWindowCornerDriveHelper>},
            {96, &CPbzWorkerTables::HelperWithType<CTarmexWindowCornerDriveHelper>},
            {97, &CPbzWorkerTables::HelperWithType<CTarmexWindowCornerDriveHelper>},
            {99, &CPbzWorkerTables::HelperWithType<CTarmexWindowHingeHoleOnFrameHelper>},
            {302, &CPbzWorkerTables::Helper<CTarmexWindowPivotVentFittingHelper>},
            {303, &CPbzWorkerTables::Helper<CTarmexConnectorForPivotWindowHelper>},
            {304, &CPbzWorkerTables::Helper<CTarmexPivotCupBearingOnVentCentreFrameHelper>},
            {305, &CPbzWorkerTables::Helper<CTarmexPivotCupBearingOnOuterCentreFrameHelper>},
        });
    // The reference stays valid for the rest of the program, so callers may hold it without owning
    // anything.
    return s_tables;
}

// Null stands for the product tables. The pointer does not own its target, so a set installed here
// has to live as long as it is installed. The null is in place before any code runs, so GetCurrent
// gives a valid answer even during the start of the program.
const CPbzWorkerTables* CPbzWorkerTables::s_pCurrent = nullptr;

// The dispatcher and CreateWindowHelper ask here for each lookup and keep no reference between
// workings, so a change of s_pCurrent acts from the next lookup on.
const CPbzWorkerTables& CPbzWorkerTables::GetCurrent()
{
    // The product tables are built only when they are first needed; while another set is
    // installed, this line does not touch them.
    return s_pCurrent ? *s_pCurrent : GetProduct();
}

// The four indexes are complete before the body starts, and the body relies on that: it looks up
// m_mapJoint to see which line of a type was kept. Only the joint list feeds the derived maps; the
// general and helper lists have nothing beyond their index. What the maps need is copied out of
// the lines, as the storage of the lists does not outlast the construction.
CPbzWorkerTables::CPbzWorkerTables(std::initializer_list<SLine> lstGeneral, std::initializer_list<SLine> lstJoint,
                                   std::initializer_list<SHelperLine> lstDoorHelpers,
                                   std::initializer_list<SHelperLine> lstWindowHelpers)
    : m_mapGeneral(MakeIndex(lstGeneral)), m_mapJoint(MakeIndex(lstJoint)), m_mapDoorHelpers(MakeIndex(lstDoorHelpers)),
      m_mapWindowHelpers(MakeIndex(lstWindowHelpers))
{
    // Goes through the list as written and not through the index, because the index holds just the
    // entry function of a type and not the further fields of its line.
    for (const SLine& line : lstJoint) {
        // Lines without a row function leave no trace in this map, so a type missing from it is
        // one that has no rows to offer. try_emplace leaves an existing entry alone: of two lines
        // with rows for one type, the earlier one counts.
        if (line.pfnRows)
            m_mapFacadeRows.try_emplace(line.lWorkingType, line.pfnRows);
        // A type listed twice keeps its first line, what it reads of the joint back included.
        if (line.eJointBack != ETarmexJointBack::eNone && m_mapJoint.at(line.lWorkingType) == line.pfnEntry)
            m_mapJointBack.try_emplace(line.lWorkingType, line.eJointBack);
        // Comparing the entry functions shows whether this line is the one the index kept. Suppose
        // a type is listed with entry A and again with entry B and a stop function: the index
        // answers A, the comparison with B fails, and B's stop function is not attached to A. The
        // lookup with at() cannot fail, as each line of this list has its type in the index.
        if (line.pfnStopsAtFamily && m_mapJoint.at(line.lWorkingType) == line.pfnEntry)
            m_mapFacadeFamilyStops.try_emplace(line.lWorkingType, line.pfnStopsAtFamily);
    }
}

// The caller owns the helper and must call Init before using it; that is not done here. The type
// is a parameter of its own beside the working, so the helper is chosen by the number passed in
// and not by what the working says. pFittingWorking is handed to the helper and has to outlive it.
std::unique_ptr<CTarmexWorkingHelper> CPbzWorkerTables::CreateWindowHelper(long lWorkingType, CPbzWorking* pWorking,
                                                                           CPbzWorkPiece* pPiece, CTarmexWorking* pFittingWorking)
{
    // Asks the current set and not the product set, so that an installed set also decides about
    // window helpers.
    const HelperEntry pfnEntry = GetCurrent().FindWindowHelper(lWorkingType);
    // Null is a regular answer here and not an error: type 29 has a line in the product table and
    // gets its helper, type 30 has none and runs without one. A door fitting differs, since the
    // dispatcher gives it the base helper in that case.
    return pfnEntry ? pfnEntry(pWorking, pPiece, pFittingWorking) : nullptr;
}

// The result replaces what vctMacros held; it is not appended. If the helper fails, the list is
// left as it came, so a caller that wants an empty list on failure has to pass an empty one, as
// the dispatcher does. Each call makes its own fitting working, unlike the door fittings, which
// share one per bar, so no lookup or helper is carried over from one window working to the next.
void CPbzWorkerTables::RunWindowsFittingWorking(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, CTVector<CTarmexMacro>& vctMacros)
{
    // Gets the working before its type is read for the helper lookup, so the lookup sees the
    // working as this call leaves it. Keep the two in this order.
    CTarmexWindowsFittingWorking::NameOwnWorkingType(*pWorking);
    // Declared before pHelper because the helper receives its address: locals are destroyed in
    // reverse order, so the helper goes first and never outlives the working it was given.
    CTarmexWindowsFittingWorking working(pPiece);
    const std::unique_ptr<CTarmexWorkingHelper> pHelper = CreateWindowHelper(pWorking->GetWorkingType(), pWorking, pPiece, &working);
    // Only a helper that exists and fails ends the run. Without a helper the test is skipped and
    // the working goes on.
    if (pHelper && !pHelper->Init()) {
        CTarmexJobSummary::SCause cause;
        cause.eCause = CTarmexJobSummary::eCauseFittingHelper;
        // Passed on as the working gives it. This path does not require a fitting part, so whoever
        // reads the cause has to be ready for null.
        cause.pFittingPart = pWorking->GetFittingPart();
        CTarmexJobSummary::GetObjectW().Cause(cause);
        // No macros are produced, but the working is not lost: the dispatcher still calls
        // AddMacros, which closes it in the summary after the cause reported here.
        return;
    }
    // For a type without a helper this passes null, which Go has to accept. Otherwise the pointer
    // is only lent; pHelper keeps the ownership.
    working.SetWorkingHelper(pHelper.get());
    // The macros are final as they come from Go. There is no later step that lets the helper
    // change or reject them, as ChangeMeasures does for the door fittings.
    vctMacros = working.Go(pWorking);
    // Taken back while the helper still exists, so the fitting working holds no pointer to a
    // destroyed helper when pHelper goes at the end of this function.
    working.SetWorkingHelper(nullptr);
}
