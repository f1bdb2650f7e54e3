// The door helper table's lines of the handle, cylinder, bolt, closer, top lock, opener, seal, sliding,
// cable-inlet and contact-plate helpers, with the choosing lines of 21, 56 and 100.

#include "DoorHelperFixture.h"

#include "working/PbzWorkerTables.h"

// Looks up each working type in the product's table, calls the entry found and compares the
// runtime class name of the helper it returns. Types 21, 56 and 100 appear several times because
// their entries also look at the part.
TEST_F(CDoorHelperTest, EveryOtherDoorWorkingTypeGetsItsHelper)
{
    // One expectation: the working type, the part's code and fitting type, and the class name the
    // entry must produce. A zero code or fitting type is passed on to the part as it is.
    struct SCase
    {
        long lWorkingType;
        long lCode;
        long lFittingType;
        const wchar_t* pszHelper;
    };
    // For 21 and 56 the part's code decides: 21 with 31415 or 31416 gives the close selector
    // helper, with 30370 or 31417 the top closer helper. For 100 the fitting type decides: 63
    // gives the magnetic switch helper, 62 the base helper.
    const SCase aCases[] = {
        {2, 0, 0, L"CTarmexDoorSealHelper"},           {5, 0, 0, L"CTarmexDoorSealHelper"},
        {26, 0, 0, L"CTarmexDoorSealHelper"},          {8, 0, 0, L"CTarmexProfileCylinderHelper"},
        {9, 0, 0, L"CTarmexProfileCylinderRosetteHelper"}, {10, 0, 0, L"CTarmexHandleHelper"},
        {13, 0, 0, L"CTarmexHandleHelper"},            {51, 0, 0, L"CTarmexHandleHelper"},
        {311, 0, 0, L"CTarmexHandleHelper"},           {14, 0, 0, L"CTarmexDriveRodGuidesHelper"},
        {49, 0, 0, L"CTarmexDriveRodGuidesHelper"},    {15, 0, 0, L"CTarmexBoltHelper"},
        {18, 0, 0, L"CTarmexElectricDoorOpenerHelper"}, {19, 0, 0, L"CTarmexContactPlateHelper"},
        {20, 0, 0, L"CTarmexSecurityBoltHelper"},      {21, 31415, 0, L"CTarmexDoorCloseSelectorHelper"},
        {56, 31416, 0, L"CTarmexDoorCloseSelectorHelper"}, {21, 30370, 0, L"CTarmexTopDoorCloserHelper"},
        {56, 0, 0, L"CTarmexTopDoorCloserHelper"},     {22, 0, 0, L"CTarmexTopLockHelper"},
        {52, 0, 0, L"CTarmexTopLockHelper"},           {53, 0, 0, L"CTarmexCableInletHelper"},
        {63, 0, 0, L"CTarmexMagneticSwitchHelper"},    {84, 0, 0, L"CTarmexWeatherBarHelper"},
        {100, 0, 63, L"CTarmexMagneticSwitchHelper"},  {100, 0, 62, L"CTarmexWorkingHelper"},
        {306, 0, 0, L"CTarmexCentreGasketForSlidingSystemsHelper"},
        {3, 0, 0, L"CTarmexDoorSealHelper"},           {4, 0, 0, L"CTarmexDoorSealHelper"},
        {11, 0, 0, L"CTarmexHandleHelper"},            {12, 0, 0, L"CTarmexHandleHelper"},
        {1, 0, 0, L"CTarmexHingeHelper"},              {23, 0, 0, L"CTarmexHingeHelper"},
        {24, 0, 0, L"CTarmexBarrelHingeHelper"},       {75, 0, 0, L"CTarmexPegHingeHelper"},
        {6, 0, 0, L"CTarmexLockHelper"},               {7, 0, 0, L"CTarmexLockFixingHelper"},
        {17, 0, 0, L"CTarmexLockingPlateHelper"},      {21, 31417, 0, L"CTarmexTopDoorCloserHelper"},
        {56, 31415, 0, L"CTarmexDoorCloseSelectorHelper"}, {21, 31416, 0, L"CTarmexDoorCloseSelectorHelper"},
    };
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    for (const SCase& c : aCases) {
        // Each case gets a part of its own, so the code and fitting type of one case cannot affect
        // the next.
        CPbzFittingPart* pPart = AddPart(c.lFittingType, c.lCode);
        CPbzWorking* pWorking = AddWorking(c.lWorkingType, pPart);
        const CPbzWorkerTables::HelperEntry pfnEntry = tables.FindDoorHelper(c.lWorkingType);
        // An empty entry must not be called, so a missing line ends the test here, whereas a wrong
        // class name below lets the remaining cases run.
        ASSERT_TRUE(pfnEntry) << c.lWorkingType;
        EXPECT_EQ(CString(pfnEntry(pWorking, m_bar.Piece(), nullptr)->GetRuntimeClassName()), CString(c.pszHelper))
            << c.lWorkingType << "/" << c.lCode << "/" << c.lFittingType;
    }
}

TEST_F(CDoorHelperTest, EveryOtherDoorWorkingTypeRunsWithTheBaseHelper)
{
    // No line of its own: the dispatcher gives these the base helper.
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    // 100 is left out between 99 and 101 because it has a line in the table, even though that line
    // can return the base helper.
    for (long lType : {16L, 25L, 27L, 48L, 50L, 54L, 55L, 57L, 62L, 64L, 74L, 76L, 83L, 85L, 99L, 101L, 305L, 307L, 310L, 312L})
        EXPECT_FALSE(tables.FindDoorHelper(lType)) << lType;
}

TEST_F(CDoorHelperTest, TheWindowProfileCylinderGetsTheCylinderHelper)
{
    CPbzWorking* pWorking = AddWorking(8, AddPart(5));
    // AddWorking creates door-fitting workings, so the sort is switched to window fitting before
    // the helper is requested.
    pWorking->SetWorkingSort(PBZ::eSortWindowFitting);
    // Window helpers come from a static function that creates the object directly, not from an
    // entry looked up first. The unique_ptr takes ownership, and the check that follows guards the
    // dereference.
    std::unique_ptr<CTarmexWorkingHelper> pHelper(CPbzWorkerTables::CreateWindowHelper(8, pWorking, m_bar.Piece(), nullptr));
    ASSERT_TRUE(pHelper);
    EXPECT_EQ(CString(pHelper->GetRuntimeClassName()), CString(L"CTarmexProfileCylinderHelper"));
}
