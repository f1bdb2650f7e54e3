// The handle helper: positions by install-type group, passive-leaf install types and side distance,
// the connected bolt's nested lookup, the second handle and the offset handle, and the key of type 51.

#include "DoorHelperFixture.h"

#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "workings/fitting/TarmexHandleHelper.h"

namespace {

// Runs the handle helper on workings of a handle mounted on the fixture's leaf. A test sets the
// install type and working info first, then calls Init and reads the measures; Init may also
// rewrite the install type on the part, so tests that reuse a handle set it again before the next
// run.
class HandleHelperTest : public CDoorHelperTest
{
protected:
    HandleHelperTest()
    {
        m_pLeaf->SetDoorSystem(40, 40); // handle distance 100
        // The handle is a part of fitting type 7 on the leaf, so the helper reaches the leaf's
        // door system and locks through it.
        m_pHandle = AddPart(7, 0, L"GRIFF");
    }

    // Init of a handle working of lType; the helper's measures into measures.
    bool Init(CPbzWorking* pWorking, CEavAttrList& measures)
    {
        // The door working is null because these tests read measures; the test of the left-right
        // mark passes a real one.
        CTarmexHandleHelper helper(pWorking, m_bar.Piece(), nullptr);
        const bool bResult = helper.Init();
        // The list is replaced on each call, also when Init refuses, so a caller can reuse one
        // variable without old measures showing through.
        measures = helper.GetFormulaMeasure();
        return bResult;
    }

    // Adds a lock to the leaf that carries the passive-leaf offset. For handles of types 10 and 11
    // the offset is added to the handle distance: 7 gives a side distance of 100 + 7 = 107. The
    // lock stays on the leaf for the rest of the test.
    void SetLockOffset(double dOffset)
    {
        CEavAttrList lock;
        lock.AddDouble(L"HandleOffsetYPassiveLeaf", dOffset);
        m_pLeaf->AddLock(0.0, 1, lock);
    }

    CPbzFittingPart* m_pHandle = nullptr;
};

// Makes the working info with the install distance, the value from which the helper takes a
// handle's position.
CEavAttrList Info(double dInstallDistance)
{
    CEavAttrList info;
    info.AddDouble(L"InstallDistance", dInstallDistance);
    return info;
}

} // namespace

TEST_F(HandleHelperTest, WorkingTypes51And311MeasureNothing)
{
    // Both types succeed with an empty list even though the working has no install distance, so an
    // empty list is no refusal. What type 51 does with its install type is covered by the search
    // key test at the end.
    for (const long lType : {51L, 311L}) {
        CEavAttrList measures;
        EXPECT_TRUE(Init(AddWorking(lType, m_pHandle), measures));
        EXPECT_TRUE(measures.IsEmpty()) << lType;
    }
}

TEST_F(HandleHelperTest, TheInstallTypeGroupPlacesTheHandleInsideOutsideOrBoth)
{
    // A passive-leaf install type takes its active kind and a side distance (handle distance 100, no lock
    // offset); the others keep their install type and get none.
    struct SCase
    {
        long lInstallType;
        long lSystem;
        bool bInside;
        bool bOutside;
        long lInstallAfter;
        bool bSideDistance;
    };
    // On system 40 the types 30373, 30374 and 30375 stand for inside, outside and both, and 31094,
    // 31815 and 31851 are their passive-leaf counterparts. System 228 gives both sides for 30760,
    // 31094 and 31418, which give one side on system 40. The unlisted type 30999 gets no position
    // on either system, yet Init still succeeds.
    const SCase aCases[] = {{30373, 40, true, false, 30373, false},  {30760, 40, true, false, 30760, false},
                            {31094, 40, true, false, 30373, true},   {30760, 228, true, true, 30760, false},
                            {31094, 228, true, true, 30373, true},   {30374, 40, false, true, 30374, false},
                            {31815, 40, false, true, 30374, true},   {31418, 40, false, true, 31418, false},
                            {31419, 40, false, true, 31419, false},  {31418, 228, true, true, 31418, false},
                            {30375, 40, true, true, 30375, false},   {31851, 40, true, true, 30375, true},
                            {31420, 40, true, true, 31420, false},   {31421, 40, true, true, 31421, false},
                            {30999, 40, false, false, 30999, false}, {30999, 228, false, false, 30999, false}};
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        // Set anew for each case, because a passive type from the case before has been replaced on
        // this shared handle: 31094, for example, leaves 30373 behind.
        m_pHandle->SetInstallType(c.lInstallType);
        CPbzWorking* pWorking = AddWorking(10, m_pHandle);
        pWorking->SetWorkingInfo(Info(850.0));
        CEavAttrList measures;
        ASSERT_TRUE(Init(pWorking, measures));
        // Presence is checked apart from the value, so a position on the wrong side fails even if
        // its number is right.
        EXPECT_EQ(measures.Includes(L"HandlePosInside"), c.bInside) << c.lInstallType << "/" << c.lSystem;
        EXPECT_EQ(measures.Includes(L"HandlePosOutside"), c.bOutside) << c.lInstallType << "/" << c.lSystem;
        if (c.bInside) {
            EXPECT_EQ(measures.GetDouble(L"HandlePosInside"), 850.0);
        }
        if (c.bOutside) {
            EXPECT_EQ(measures.GetDouble(L"HandlePosOutside"), 850.0);
        }
        EXPECT_EQ(m_pHandle->GetInstallType(), c.lInstallAfter) << c.lInstallType;
        EXPECT_EQ(measures.Includes(L"SideDistance"), c.bSideDistance) << c.lInstallType;
        if (c.bSideDistance) {
            EXPECT_EQ(measures.GetDouble(L"SideDistance"), 100.0);
        }
    }
}

TEST_F(HandleHelperTest, APassiveLeafHandleTakesTheActiveInstallTypeAndTheBoltsDistance)
{
    // Without install distance and without bolt: no position, but the side distance of the lock's offset.
    SetLockOffset(7.0);
    m_pHandle->SetInstallType(31094);
    CEavAttrList measures;
    ASSERT_TRUE(Init(AddWorking(10, m_pHandle), measures));
    EXPECT_EQ(m_pHandle->GetInstallType(), 30373);
    EXPECT_FALSE(measures.Includes(L"HandlePosInside"));
    EXPECT_EQ(measures.GetDouble(L"SideDistance"), 107.0);

    // With a connected bolt whose rule row is found: the bolt's install distance and passive offset.
    CPbzFittingPart* pBolt = AddPart(9, 0, L"RIEGEL");
    // The bolt's position is the sum of two sources: 300 from its working and 12 from BoltOffset
    // on the part, which gives 312.
    CEavAttrList boltInfo;
    boltInfo.AddDouble(L"BoltOffset", 12.0);
    pBolt->SetInfo(boltInfo);
    AddWorking(15, pBolt)->SetWorkingInfo(Info(300.0));
    // The row's 4.5 is the passive offset. It takes the place of the lock's 7 and is not added to
    // it, so the side distance is 100 + 4.5 = 104.5.
    AddBoltRow(L"RIEGEL", L"0", 4.5);
    m_pHandle->AddConnFittingPart(pBolt);
    // The first run turned the type into 30373, which would no longer count as passive, so the
    // passive type is set again.
    m_pHandle->SetInstallType(31094);
    CPbzWorking* pWorking = AddWorking(10, m_pHandle);
    // The handle's own 850 must give way to the bolt's 312; the two differ so that the source of
    // the position is visible.
    pWorking->SetWorkingInfo(Info(850.0));
    ASSERT_TRUE(Init(pWorking, measures));
    EXPECT_EQ(measures.GetDouble(L"HandlePosInside"), 312.0);
    EXPECT_EQ(measures.GetDouble(L"SideDistance"), 104.5);
    // The helper also writes the sum back to the bolt's working, where 300 stood before.
    EXPECT_EQ(pBolt->GetWorkings()[0]->GetExInfoAttr().GetDouble(L"InstallDistance"), 312.0);

    // A bolt without a type-15 working, or whose lookup finds nothing, gives nothing.
    CPbzFittingPart* pOther = AddPart(9, 0, L"RIEGEL-X");
    // This bolt has its working, but its article has no row, so the lookup misses. The result is
    // 100 and not 107: once a bolt is connected, the lock's offset is not used as a fallback.
    AddWorking(15, pOther);
    CPbzFittingPart* pHandle2 = AddPart(7, 0, L"GRIFF");
    pHandle2->AddConnFittingPart(pOther);
    pHandle2->SetInstallType(31094);
    ASSERT_TRUE(Init(AddWorking(10, pHandle2), measures));
    EXPECT_FALSE(measures.Includes(L"HandlePosInside"));
    EXPECT_EQ(measures.GetDouble(L"SideDistance"), 100.0);
}

// Uses a bar of its own for each case, since system, lock and double-vent profile all change. The
// side distance starts as 100 plus the lock's offset, and an offset above 20 is reduced when the
// double-vent piece exists.
TEST_F(HandleHelperTest, TheDoubleVentProfileReducesTheLocksPassiveOffsetAbove20)
{
    struct SCase
    {
        double dOffset;
        long lSystem;
        long lInstallType;
        bool bDoubleVentPiece; // the field's double-vent profile exists
        double dSideDistance;
        long lInstallAfter;
    };
    // With offset 30, systems 31 and 79 give 130 - 22 = 108, and system 40 gives 130 - 25 = 105.
    // Exactly 20 stays whole at 120, while 20.01 on system 86 drops to 120.01 - 22 = 98.01. In the
    // last case the field is marked for a double vent but has no piece, so 130 remains.
    const SCase aCases[] = {{30.0, 31, 31815, true, 108.0, 30374},  {30.0, 40, 31815, true, 105.0, 30374},
                            {20.0, 31, 31815, true, 120.0, 30374},  {20.01, 86, 31815, true, 98.01, 30374},
                            {30.0, 79, 31851, true, 108.0, 30375},  {30.0, 40, 31851, true, 105.0, 30375},
                            {30.0, 79, 31094, true, 108.0, 30373},  {30.0, 40, 31094, true, 105.0, 30373},
                            {30.0, 31, 31815, false, 130.0, 30374}};
    for (const SCase& c : aCases) {
        CTestBarBuilder bar(8, 2000.0, L"480010", c.lSystem);
        CTestBarBuilder doubleVent(58, 2000.0, L"480010", 40);
        bar.Field(1, 0);
        CPbzField* pLeaf = bar.GetField(1);
        pLeaf->SetDoorSystem(40, 40);
        pLeaf->SetDoubleVentProfile(true);
        if (c.bDoubleVentPiece)
            pLeaf->SetDoubleVentProfilePiece(doubleVent.Piece());
        CEavAttrList lock;
        lock.AddDouble(L"HandleOffsetYPassiveLeaf", c.dOffset);
        pLeaf->AddLock(0.0, 1, lock);
        CPbzFittingPart* pHandle = bar.Project().AddFittingPart(std::make_unique<CPbzFittingPart>(1));
        pHandle->SetFittingType(static_cast<PBZ::EPbzFittingType>(7));
        pHandle->SetInstallType(c.lInstallType);
        // The helper goes from the working to the handle and from there to the leaf, so both links
        // must be set before Init.
        pHandle->SetField(pLeaf);
        CPbzWorking* pWorking = bar.Piece()->AddWorking(
            std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(11), PBZ::eSideLeft));
        pWorking->SetFittingPart(pHandle);
        CTarmexHandleHelper helper(pWorking, bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        // A tolerance is needed because 20.01 has no exact binary form.
        EXPECT_NEAR(helper.GetFormulaMeasure().GetDouble(L"SideDistance"), c.dSideDistance, 1e-9)
            << c.dOffset << "/" << c.lSystem << "/" << c.lInstallType << "/" << c.bDoubleVentPiece;
        EXPECT_EQ(pHandle->GetInstallType(), c.lInstallAfter);
    }
}

TEST_F(HandleHelperTest, AFieldOfTypeCode32MultipliesTheInstallTypeOnce)
{
    // With this type code the install type is multiplied by ten after a passive type has become
    // its active one: 30374 gives 303740, and 31815 becomes 30374 first and ends at the same
    // number.
    m_pLeaf->SetTypeCode(32);
    for (const long lInstallType : {30374L, 31815L}) {
        // Each pass needs a new handle, as the multiplied number stays on the part.
        CPbzFittingPart* pHandle = AddPart(7, 0, L"GRIFF");
        pHandle->SetInstallType(lInstallType);
        CEavAttrList measures;
        ASSERT_TRUE(Init(AddWorking(10, pHandle), measures));
        EXPECT_EQ(pHandle->GetInstallType(), 303740) << lInstallType;
        // The part's next handle working leaves the five-digit limit behind and keeps it.
        ASSERT_TRUE(Init(AddWorking(11, pHandle), measures));
        EXPECT_EQ(pHandle->GetInstallType(), 303740) << lInstallType;
    }
}

TEST_F(HandleHelperTest, TheSecondHandleTakesTheConnectedHandlesDistanceOnThisBar)
{
    // A second handle has fitting type 8 and takes its position from a connected handle of type 7,
    // not from its own working.
    CPbzFittingPart* pSecond = AddPart(8, 0, L"GRIFF-2");
    m_bar.Rebate(6, 3, 23.0);
    CEavAttrList measures;
    // No connected handle, or one whose working on this bar gives 0: not machined.
    EXPECT_FALSE(Init(AddWorking(12, pSecond), measures));
    pSecond->AddConnFittingPart(AddPart(9, 0, L"RIEGEL"));
    pSecond->AddConnFittingPart(m_pHandle);
    // A distance of 0 counts as no position, so this connection is still refused.
    AddWorking(10, m_pHandle)->SetWorkingInfo(Info(0.0));
    EXPECT_FALSE(Init(AddWorking(12, pSecond), measures));

    CPbzFittingPart* pThird = AddPart(8, 0, L"GRIFF-3");
    CPbzFittingPart* pOther = AddPart(7, 0, L"GRIFF-4");
    pThird->AddConnFittingPart(pOther);
    AddWorking(10, pOther)->SetWorkingInfo(Info(1050.0));
    m_bar.Joint(4, 2, 0.0, 8); // the working's first joint lies on side 4: the rebate across is side 6
    CPbzWorking* pWorking = AddWorking(12, pThird);
    // The connection must be set before Init, because the rebate measure depends on the side of
    // the joint.
    pWorking->SetConnection(m_bar.GetJoint(0));
    ASSERT_TRUE(Init(pWorking, measures));
    EXPECT_EQ(measures.GetDouble(L"HandlePos"), 1050.0);
    EXPECT_EQ(measures.GetDouble(L"Chamber"), m_bar.Piece()->GetChamber());
    EXPECT_EQ(measures.GetDouble(L"Welt"), 23.0);
}

TEST_F(HandleHelperTest, TheSecondHandleSkipsOtherPartsAndBarsAndTakesTheRebateAcrossItsJoint)
{
    // The rebates differ, 11 on side 4 and 23 on side 6, so the measure shows which side was read.
    m_bar.Rebate(4, 3, 11.0).Rebate(6, 3, 23.0);
    m_bar.Joint(4, 2, 0.0, 8).Joint(6, 2, 2000.0, 8);
    CTestBarBuilder otherBar(8, 2000.0, L"480010", 40);
    // A bolt (fitting type 9) with a distance on this bar comes first and is skipped; the handle's
    // working on another bar is skipped; its working on this bar gives the position.
    CPbzFittingPart* pBolt = AddPart(9, 0, L"RIEGEL");
    // The distances 500, 700 and 1050 are distinct for the same reason: a wrong choice of part or
    // bar would show in HandlePos.
    AddWorking(15, pBolt)->SetWorkingInfo(Info(500.0));
    CPbzFittingPart* pHandle = AddPart(7, 0, L"GRIFF-5");
    AddWorking(10, pHandle, otherBar.Piece())->SetWorkingInfo(Info(700.0));
    AddWorking(10, pHandle)->SetWorkingInfo(Info(1050.0));
    CPbzFittingPart* pSecond = AddPart(8, 0, L"GRIFF-6");
    pSecond->AddConnFittingPart(pBolt);
    pSecond->AddConnFittingPart(pHandle);
    struct SCase
    {
        const char* pszCase;
        long lFirst;  // joint index, -1: none
        long lSecond; // joint index, -1: none
        double dWelt;
    };
    // The rebate is taken from the side opposite the joint, so 4 leads to 6 and 6 leads to 4. The
    // second joint serves when the first is missing. With neither, the measure is 0 and the handle
    // is still machined.
    const SCase aCases[] = {{"first joint on side 4: rebate 6", 0, 1, 23.0},
                            {"only a second joint, on side 6: rebate 4", -1, 1, 11.0},
                            {"no joint: side 0", -1, -1, 0.0}};
    for (const SCase& c : aCases) {
        CPbzWorking* pWorking = AddWorking(12, pSecond);
        // The index -1 becomes a null connection.
        pWorking->SetConnection(c.lFirst < 0 ? nullptr : m_bar.GetJoint(c.lFirst));
        pWorking->SetConnection2(c.lSecond < 0 ? nullptr : m_bar.GetJoint(c.lSecond));
        CEavAttrList measures;
        ASSERT_TRUE(Init(pWorking, measures)) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"HandlePos"), 1050.0) << c.pszCase;
        // The default of -1 tells a measure that was written as 0 from one that is absent.
        EXPECT_EQ(measures.GetDouble(L"Welt", -1.0), c.dWelt) << c.pszCase;
    }
}

TEST_F(HandleHelperTest, TheOffsetHandleFollowsSystemAndPositionCode)
{
    SetLockOffset(30.0);
    // The opening type must be known to the system data before a field using 504 can count as
    // having one vent.
    CPbzDBHandling::GetObjectW()->GetSystemData()->AddOpeningType({504, L"1-flg", {L"OneVent"}});
    struct SCase
    {
        long lSystem;
        long lPositionCode;
        double dOffset;
        bool bSideDistance;
        bool bOneVent = false; // the field's opening type has one vent
    };
    // Bit 0x20 and the nibble 0x100 are weighed separately. On system 68, 0x024 gives 0.5 and
    // 0x104 gives -3. Systems 79 and 86 give 1.5 with bit 0x20 set, unless the opening has one
    // vent. The side distance depends on the nibble alone: 0x104 and 0x124 have it, 0x004 and
    // 0x024 do not.
    const SCase aCases[] = {{194, 0x104, -3.0, true}, {194, 0x124, 0.5, true},  {194, 0x004, 0.0, false},
                            {68, 0x004, 0.0, false},  {68, 0x024, 0.5, false},  {68, 0x104, -3.0, true},
                            {79, 0x024, 1.5, false},  {79, 0x004, 0.0, false},  {79, 0x024, 0.0, false, true},
                            {79, 0x104, 0.0, true},   {86, 0x124, 1.5, true},   {86, 0x024, 0.0, false, true},
                            {40, 0x104, 0.0, true},   {40, 0x024, 0.0, false}};
    for (const SCase& c : aCases) {
        // Name and number are both written in each case, so a one-vent opening does not carry over
        // to the next.
        m_pLeaf->SetOpeningType(c.bOneVent ? L"1-flg" : L"", c.bOneVent ? 504 : 0);
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        m_bar.Piece()->SetPositionCode(c.lPositionCode);
        CEavAttrList measures;
        ASSERT_TRUE(Init(AddWorking(13, m_pHandle), measures));
        // The default 99 makes a missing Offset fail where 0 is expected.
        EXPECT_EQ(measures.GetDouble(L"Offset", 99.0), c.dOffset) << c.lSystem << "/" << c.lPositionCode;
        EXPECT_EQ(measures.Includes(L"SideDistance"), c.bSideDistance) << c.lSystem << "/" << c.lPositionCode;
        EXPECT_EQ(measures.Includes(L"HandleOffsetYPassiveLeaf"), c.bSideDistance);
        if (c.bSideDistance) {
            EXPECT_EQ(measures.GetDouble(L"HandleOffsetYPassiveLeaf"), 30.0);
            // Unlike for types 10 and 11, the lock's 30 is reported as a measure of its own and
            // the side distance stays at 100.
            EXPECT_EQ(measures.GetDouble(L"SideDistance"), 100.0);
        }
    }
}

TEST_F(HandleHelperTest, TheOffsetHandleOfAPassiveLeafBesideADoubleVentTakes25OffItsSideDistance)
{
    // Position code 0x104 (nibble 0xf00 = 0x100): the lock's passive offset and the side distance are written.
    CTestBarBuilder doubleVent(58, 2000.0, L"480010", 40);
    struct SCase
    {
        const char* pszCase;
        double dLockOffset; // < 0: the lock lacks it
        double dChamber;
        long lUseCase;
        double dPassiveOffset;
        double dSideDistance;
    };
    // The deduction needs an offset above 24, a double-vent chamber above 24 and a bar that is not
    // itself the double vent; then 100 - 25 = 75. Each further case breaks one condition and keeps
    // 100, with 24 itself still outside the limit.
    const SCase aCases[] = {{"offset and chamber above 24", 30.0, 30.0, 8, 30.0, 75.0},
                            {"offset 24", 24.0, 30.0, 8, 24.0, 100.0},
                            {"chamber 24", 30.0, 24.0, 8, 30.0, 100.0},
                            {"the bar is the double vent", 30.0, 30.0, 58, 30.0, 100.0},
                            {"no lock offset", -1.0, 30.0, 8, 0.0, 100.0}};
    for (const SCase& c : aCases) {
        // For use case 58 this bar is a different object from doubleVent, so it is the use case
        // that the two have in common.
        CTestBarBuilder bar(c.lUseCase, 2000.0, L"480010", 40);
        bar.Piece()->SetPositionCode(0x104);
        bar.Field(1, 0);
        CPbzField* pLeaf = bar.GetField(1);
        pLeaf->SetDoorSystem(40, 40);
        pLeaf->SetDoubleVentProfile(true);
        doubleVent.Piece()->SetChamber(c.dChamber);
        pLeaf->SetDoubleVentProfilePiece(doubleVent.Piece());
        // A negative offset stands for a lock without the attribute. The lock itself is still
        // added, and the helper then writes 0, as the default of -1 in the check below confirms.
        pLeaf->AddLock(0.0, 1, c.dLockOffset < 0.0 ? CEavAttrList() : One(L"HandleOffsetYPassiveLeaf", c.dLockOffset));
        CPbzFittingPart* pHandle = AddFieldFittingPart(bar.Project(), pLeaf, 1, 7, 0, L"GRIFF");
        CPbzWorking* pWorking = AddFittingWorking(*bar.Piece(), PBZ::eSortDoorFitting, 13, pHandle);
        CTarmexHandleHelper helper(pWorking, bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init()) << c.pszCase;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"HandleOffsetYPassiveLeaf", -1.0), c.dPassiveOffset) << c.pszCase;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"SideDistance"), c.dSideDistance) << c.pszCase;
    }
}

TEST_F(HandleHelperTest, Bit0x20OfThePositionCodeTurnsTheHandleLeftToRight)
{
    // 0x124 contains 0x20 and is turned; 0x104 is 0x100 + 0x4 and is not, so the other bits have
    // no say.
    for (const auto& [lPositionCode, bTurned] : {std::pair{0x20L, true}, {0x124L, true}, {0x104L, false}, {0L, false}}) {
        m_bar.Piece()->SetPositionCode(lPositionCode);
        // A new door working for each pass keeps a mark set by one position code from reaching the
        // next.
        CDoorWorkingPeer door(m_bar.Piece());
        CTarmexHandleHelper helper(AddWorking(10, m_pHandle), m_bar.Piece(), &door);
        EXPECT_TRUE(helper.SetRefPointChangeParameter());
        EXPECT_EQ(door.LeftRight(), bTurned) << lPositionCode;
        EXPECT_FALSE(door.FrontBack());
        EXPECT_FALSE(door.StartEnd());
    }
}

TEST_F(HandleHelperTest, TheKeyOfWorkingType51TakesTheInstallTypeOfTheHandlePair)
{
    struct SCase
    {
        long lCode;
        long lKeyInstall;
        bool bSecondOnBar;
        long lExpected;
    };
    // Code 30761 alone gives 31119; with key 31116 and a 31118 part on the bar it gives 31120, the
    // value code 31118 also gives from an empty key. A key of 31117 is kept as it is, and code
    // 30000 leaves the key at 0.
    const SCase aCases[] = {{30761, 0, false, 31119}, {30761, 31116, true, 31120}, {31118, 0, false, 31120},
                            {31118, 31117, false, 31117}, {30000, 0, false, 0}};
    for (const SCase& c : aCases) {
        CTestBarBuilder bar(8, 2000.0, L"480010", 40);
        CPbzFittingPart part(1), second(2);
        part.SetFittingPartCode(c.lCode);
        second.SetFittingPartCode(31118);
        CPbzWorking* pWorking = bar.Piece()->AddWorking(
            std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(51), PBZ::eSideLeft));
        pWorking->SetFittingPart(&part);
        if (c.bSecondOnBar) {
            // The helper is made for the first working, so it has to find this one through the
            // bar.
            bar.Piece()
                ->AddWorking(std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(51), PBZ::eSideLeft))
                ->SetFittingPart(&second);
        }
        CPbzWorkArticleData key;
        // Set before the call, since the result depends on the install type already in the key,
        // which is then changed in place.
        key.SetInstallationType(c.lKeyInstall);
        CTarmexHandleHelper(pWorking, bar.Piece(), nullptr).SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetInstallationType(), c.lExpected) << c.lCode << "/" << c.lKeyInstall;
    }
}
