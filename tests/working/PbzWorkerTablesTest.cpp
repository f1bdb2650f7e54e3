// The dispatcher's tables line by line: the class each general, joint and facade working type is made
// as, and the helper each door-fitting and window-fitting working type gets, against the lists of
// working types and their classes. Types without a line get no class (no helper, for the fittings).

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
#include <memory>
#include "working/PbzWorkerTables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using T = CPbzWorkerTables;
using Entry = CPbzWorkerTables::Entry;
using HelperEntry = CPbzWorkerTables::HelperEntry;

// Every line of one list as the working types give it; every type of [lFirst, lLast] that is not listed
// must have no line.
template <class TEntry, class TFind>
void ExpectLines(const std::map<long, TEntry>& mapExpected, long lFirst, long lLast, TFind find)
{
    // The walk goes over the numbers and not over the expected map, so it catches both kinds of
    // drift: a listed type whose entry differs, and a type that has gained a line without being
    // listed. Both ends count: the callers pass 0 and 399, which makes 400 lookups per table.
    for (long lType = lFirst; lType <= lLast; ++lType) {
        // The map is const, so it is asked with find, which adds nothing. An end iterator is how
        // the next line recognises a type that is expected to have no line.
        const auto it = mapExpected.find(lType);
        // The entries are compared by address and none is called, so no working or helper is made
        // here. Each template instantiation is a function of its own: the same class under another
        // maker, or another class under the same maker, fails the comparison. The second member is
        // read only when the type was found, because the end iterator must not be dereferenced.
        // EXPECT_EQ lets the walk go on after a mismatch, so one run reports every wrong type, and
        // the streamed number tells which one it was.
        EXPECT_EQ(find(lType), it == mapExpected.end() ? nullptr : it->second) << "working type " << lType;
    }
    // This guards the expected list itself. The walk above asks only for numbers within the range,
    // so a line listed under 400 with a range of 0 to 399 would never be looked up and the test
    // would pass without having checked it. A number outside the range fails here instead; the
    // remedy is to widen the range the caller passes.
    for (const auto& [lType, pfnEntry] : mapExpected)
        EXPECT_TRUE(lType >= lFirst && lType <= lLast) << "working type " << lType << " lies outside the range checked";
}

} // namespace

// Fifteen lines are expected between 101 and 117, and every other number up to 399 must give null.
// The maker matters as much as the class: 111 is expected as Filled, so a table line with Returned
// for the same class fails. The general table must also stay free of numbers that belong to the
// other lists; 200, a joint type, has to give null here. A new general type needs its line in this
// map as well as in the table.
TEST(PbzWorkerTablesTest, GeneralWorkingTypesAndTheirDrivers)
{
    // 105 and 106 have no driver; 111 and 116 fill the list they are given.
    const std::map<long, Entry> mapExpected = {
        {101, &T::Returned<CTarmexDrainage>},
        {102, &T::Returned<CTarmexSideVentilation>},
        {103, &T::Returned<CTarmexFrontChamberVentilation>},
        {104, &T::Returned<CTarmexFixing>},
        {107, &T::Returned<CTarmexFixedVentFixing>},
        {108, &T::Returned<CTarmexPressureCompensation>},
        {109, &T::Returned<CTarmexGlazingClip>},
        {110, &T::Returned<CTarmexDoubleVentProfileFixing>},
        {111, &T::Filled<CTarmexUFFSideVentilation>},
        {112, &T::Returned<CTarmexHalfSchellHolder>},
        {113, &T::Returned<CTarmexCouplingProfileFixing>},
        {114, &T::Returned<CTarmexTopVentilation>},
        {115, &T::Returned<CTarmexAnchorPlate>},
        {116, &T::Filled<CTarmexUFFGlasSupport>},
        {117, &T::Returned<CTarmexGlazingBeadFixing>},
    };
    // The test reads the tables that GetProduct hands out and builds none of its own, so what is
    // compared is what other callers of GetProduct get.
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    // The lambda turns the member lookup into the plain callable ExpectLines expects, which lets
    // one template serve all four lookups. It captures the tables by reference; that holds because
    // ExpectLines uses it only during the call.
    ExpectLines(mapExpected, 0, 399, [&](long lType) { return tables.FindGeneral(lType); });
}

// The test runs in two passes over one expected map: first the class entries, then whether a
// rule-row reader is present. The list has 55 lines, the numbers 200 to 258 without the four gaps.
// Several numbers share a class, for example 200 and 211 the notch, or 205, 226, 238 and 245 the
// door vent notch, so a line is identified by its number and never by its class. Facade and
// FacadeDefault are different entries even for the same class; changing how a class is constructed
// therefore means changing its line here too.
TEST(PbzWorkerTablesTest, JointAndFacadeWorkingTypesAndTheirClasses)
{
    // The joint workings run through the rule evaluation of their base; the facade classes are made on
    // the bar and the working, or by their default constructor. 208, 209, 224 and 230 get no class.
    const std::map<long, Entry> mapExpected = {
        {200, &T::Returned<CTarmexNotch>},
        {201, &T::Returned<CTarmexNailsHole>},
        {202, &T::Returned<CTarmexAdhesiveHole>},
        {203, &T::Returned<CTarmexScrewHole>},
        {204, &T::Returned<CTarmexCutBack>},
        {205, &T::Returned<CTarmexDoorVentNotch>},
        {206, &T::Returned<CTarmexTCleatMarking>},
        {207, &T::Returned<CTarmexTCleatHole>},
        {210, &T::Returned<CTarmexProfiledNotch>},
        {211, &T::Returned<CTarmexNotch>},
        {212, &T::Returned<CTarmexLockingBarNotch>},
        {213, &T::Facade<CTarmexNotchFacadeBottom>},
        {214, &T::Facade<CTarmexKorsa50sNotchFacadeBottom>},
        {215, &T::Facade<CTarmexSpringLoadedFacade>},
        {216, &T::Facade<CTarmexBrowNotchFacade>},
        {217, &T::Facade<CTarmexBFTrFixingHole>},
        {218, &T::Facade<CTarmexLongDrillingHoleFacade>},
        {219, &T::Facade<CTarmexChangeNotchFacade>},
        {220, &T::Facade<CTarmexTCleatDrillingTop>},
        {221, &T::Facade<CTarmexTCleat2Level>},
        {222, &T::Facade<CTarmexDrainageTrTrBF>},
        {223, &T::Facade<CTarmexTCleatDrillSide>},
        {225, &T::Facade<CTarmexKorsa50PlusSplitMullion>},
        {226, &T::Returned<CTarmexDoorVentNotch>},
        {227, &T::Facade<CTarmexMuChangeDrillFacade>},
        {228, &T::FacadeDefault<CTarmexGasketPunchMark>},
        {229, &T::Facade<CTarmexTCleatTwoSidedDrilling>},
        {231, &T::Facade<CTarmexKorsa50SNotchScrewChannel>},
        {232, &T::Returned<CTarmexGlassSupport>},
        {233, &T::FacadeDefault<CTarmexFixingDrillSide>},
        {234, &T::Facade<CTarmexTCleatDrillThrough>},
        {235, &T::FacadeDefault<CTarmexUFFNailHole>},
        {236, &T::FacadeDefault<CTarmexUFFAdhesiveHole>},
        {237, &T::FacadeDefault<CTarmexSealingMassEntry>},
        {238, &T::Returned<CTarmexDoorVentNotch>},
        {239, &T::FacadeDefault<CTarmexUFFDrillSide>},
        {240, &T::Returned<CTarmexBrowNotchWinDoor>},
        {241, &T::Returned<CTarmexBrowNotchWinDoor>},
        {242, &T::Returned<CTarmexNailsHole>},
        {243, &T::Returned<CTarmexTCleatMarking>},
        {244, &T::Returned<CTarmexNailsHole>},
        {245, &T::Returned<CTarmexDoorVentNotch>},
        {246, &T::Facade<CTarmexElectrification>},
        {247, &T::Facade<CTarmexPolygonNotch>},
        {248, &T::FacadeDefault<CTarmexUFFCutBack>},
        {249, &T::Facade<CTarmexProfiledNotchFacade>},
        {250, &T::Facade<CTarmexFreeWorkingButtFacade>},
        {251, &T::Facade<CTarmexFreeWorkingDurchgendFacade>},
        {252, &T::FacadeDefault<CTarmexFreeWorkingMitreFacade>},
        {253, &T::FacadeDefault<CTarmexNotchFacadeTop>},
        {254, &T::FacadeDefault<CTarmexNotchGlazingBead>},
        {255, &T::FacadeDefault<CTarmexDrillingSashBar>},
        {256, &T::FacadeDefault<CTarmexMillingSashBar>},
        {257, &T::Returned<CTarmexLockingBarNotch>},
        {258, &T::FacadeDefault<CTarmexUFFNotchForScrew>},
    };
    // The same reference serves both passes below, so the entries and the row readers are read
    // from one set of tables.
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    // This call settles the class entries only. The four gaps need no lines of their own: 208 is
    // not in the map, so ExpectLines demands null for it.
    ExpectLines(mapExpected, 0, 399, [&](long lType) { return tables.FindJoint(lType); });

    // Every facade line names its rule-row reader too (for `tarmex check`), made as its entry makes the class;
    // the joint workings, which machine through their own rules, have none.
    const std::set<long> setJointWorkings = {200, 201, 202, 203, 204, 205, 206, 207, 210, 211, 212, 226,
                                             232, 238, 240, 241, 242, 243, 244, 245, 257};
    // Only the numbers of the map are visited, so nothing is asked here about a row reader for a
    // type without a class, such as 208. The entry pointer is not used in this loop. The set above
    // is kept by hand: a new line made with Returned has to be added to it as well, or the check
    // below fails for that number.
    for (const auto& [lType, pfnEntry] : mapExpected) {
        // The check below compares two truth values, so its own message would not say which type
        // failed. The trace adds the number and ends with each turn of the loop.
        SCOPED_TRACE(lType);
        // One comparison covers both directions. For 200 the reader must be null and the set holds
        // the number, so true meets true; for 213 a reader must exist and the set lacks the
        // number, so false meets false. A facade line without a reader fails, and so does a joint
        // working that has one. Only the presence of a reader is checked, not which one it is.
        EXPECT_EQ(tables.FindFacadeRows(lType) == nullptr, setJointWorkings.count(lType) == 1);
    }
}

// The lookup itself must give null for a type without a line, such as 16 or 25; the base helper is
// no entry of this table. For 21, 56 and 100 the template arguments are part of the entry: another
// class, code or fitting type, or the same ones in another order, is another function and fails.
// The choice those entries make when they run is not exercised here.
TEST(PbzWorkerTablesTest, DoorFittingWorkingTypesAndTheirHelpers)
{
    // A type without a line gets the base helper from the dispatcher.
    const std::map<long, HelperEntry> mapExpected = {
        {1, &T::Helper<CTarmexHingeHelper>},
        {2, &T::Helper<CTarmexDoorSealHelper>},
        {3, &T::Helper<CTarmexDoorSealHelper>},
        {4, &T::Helper<CTarmexDoorSealHelper>},
        {5, &T::Helper<CTarmexDoorSealHelper>},
        {6, &T::Helper<CTarmexLockHelper>},
        {7, &T::Helper<CTarmexLockFixingHelper>},
        {8, &T::Helper<CTarmexProfileCylinderHelper>},
        {9, &T::Helper<CTarmexProfileCylinderRosetteHelper>},
        {10, &T::Helper<CTarmexHandleHelper>},
        {11, &T::Helper<CTarmexHandleHelper>},
        {12, &T::Helper<CTarmexHandleHelper>},
        {13, &T::Helper<CTarmexHandleHelper>},
        {14, &T::Helper<CTarmexDriveRodGuidesHelper>},
        {15, &T::Helper<CTarmexBoltHelper>},
        {17, &T::Helper<CTarmexLockingPlateHelper>},
        {18, &T::Helper<CTarmexElectricDoorOpenerHelper>},
        {19, &T::Helper<CTarmexContactPlateHelper>},
        {20, &T::Helper<CTarmexSecurityBoltHelper>},
        {21, &T::HelperByCode<CTarmexDoorCloseSelectorHelper, CTarmexTopDoorCloserHelper, 31415, 31416>},
        {22, &T::Helper<CTarmexTopLockHelper>},
        {23, &T::Helper<CTarmexHingeHelper>},
        {24, &T::Helper<CTarmexBarrelHingeHelper>},
        {26, &T::Helper<CTarmexDoorSealHelper>},
        {49, &T::Helper<CTarmexDriveRodGuidesHelper>},
        {51, &T::Helper<CTarmexHandleHelper>},
        {52, &T::Helper<CTarmexTopLockHelper>},
        {53, &T::Helper<CTarmexCableInletHelper>},
        {56, &T::HelperByCode<CTarmexDoorCloseSelectorHelper, CTarmexTopDoorCloserHelper, 31415, 31416>},
        {63, &T::Helper<CTarmexMagneticSwitchHelper>},
        {75, &T::Helper<CTarmexPegHingeHelper>},
        {84, &T::Helper<CTarmexWeatherBarHelper>},
        {100, &T::HelperByFittingType<CTarmexMagneticSwitchHelper, CTarmexWorkingHelper, 63>},
        {306, &T::Helper<CTarmexCentreGasketForSlidingSystemsHelper>},
        {311, &T::Helper<CTarmexHandleHelper>},
    };
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    // The door numbers are scattered, from 1 up to 311, so the range has to reach well past the
    // dense block at the start.
    ExpectLines(mapExpected, 0, 399, [&](long lType) { return tables.FindDoorHelper(lType); });
}

// Eight numbers, among them 85 and 97, share the corner drive helper, so the helper class alone
// does not tell which type was asked for. Whether a line uses Helper or HelperWithType is
// therefore part of what is checked: exchanging one for the other fails even when the helper class
// stays the same.
TEST(PbzWorkerTablesTest, WindowFittingWorkingTypesAndTheirHelpers)
{
    // The helpers that are told the working type they were chosen for take it as a fourth argument. A
    // type without a line runs without a helper.
    const std::map<long, HelperEntry> mapExpected = {
        {8, &T::Helper<CTarmexProfileCylinderHelper>},
        {29, &T::HelperWithType<CTarmexWindowHingeHoleOnFrameHelper>},
        {45, &T::Helper<CTarmexVerticalFlapStayHelper>},
        {46, &T::Helper<CTarmexVerticalFlapStayHelper>},
        {69, &T::Helper<CTarmexDoubleVentGearboxHelper>},
        {74, &T::Helper<CTarmexDoubleVentGearboxHelper>},
        {77, &T::Helper<CTarmexClipCornerHelper>},
        {85, &T::HelperWithType<CTarmexWindowCornerDriveHelper>},
        {86, &T::HelperWithType<CTarmexWindowPivotedHopperStayHelper>},
        {87, &T::HelperWithType<CTarmexWindowTiltMechanismHelper>},
        {89, &T::HelperWithType<CTarmexWindowCornerDriveHelper>},
        {90, &T::HelperWithType<CTarmexWindowCornerDriveHelper>},
        {91, &T::HelperWithType<CTarmexWindowCornerDriveHelper>},
        {92, &T::HelperWithType<CTarmexWindowPivotedHopperStayHelper>},
        {93, &T::HelperWithType<CTarmexWindowHingeHoleOnFrameHelper>},
        {94, &T::HelperWithType<CTarmexWindowCornerDriveHelper>},
        {95, &T::HelperWithType<CTarmexWindowCornerDriveHelper>},
        {96, &T::HelperWithType<CTarmexWindowCornerDriveHelper>},
        {97, &T::HelperWithType<CTarmexWindowCornerDriveHelper>},
        {99, &T::HelperWithType<CTarmexWindowHingeHoleOnFrameHelper>},
        {302, &T::Helper<CTarmexWindowPivotVentFittingHelper>},
        {303, &T::Helper<CTarmexConnectorForPivotWindowHelper>},
        {304, &T::Helper<CTarmexPivotCupBearingOnVentCentreFrameHelper>},
        {305, &T::Helper<CTarmexPivotCupBearingOnOuterCentreFrameHelper>},
    };
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    // The numbers between the lines are checked as well: 88 and 98 must give null though their
    // neighbours have helpers. Door and window types are looked up apart: 8 has the same helper in
    // both lists, while 1 has one for doors and must have none here.
    ExpectLines(mapExpected, 0, 399, [&](long lType) { return tables.FindWindowHelper(lType); });
}
