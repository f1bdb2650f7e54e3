// The top door closer's rule tables row by row: the hinge offset by direction, system, hinge and field
// type; the install distance of working type 56 by rail, code and system; the side flags; the basic
// distances by use case; the key of type 56; and the door-close selector's measures and side.

#include "DoorHelperFixture.h"

#include "dbi/DirectSQL.h"
#include "fittings/PbzWorkArticleData.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "workings/fitting/TarmexDoorCloseSelectorHelper.h"
#include "workings/fitting/TarmexTopDoorCloserHelper.h"

#include <numbers>

namespace {

// A door bar of its own with a leaf (field 1) and joints at 100 and 1800 mm of bars with a 40 mm chamber:
// 120 mm to the start, 220 mm to the end.
class CCloserBar
{
public:
    // With bOuterJoints a joint at 0 on side 1 comes before the first and one at 2000 on side 2 after
    // the second (chambers 40 as well).
    CCloserBar(long lUseCase, long lSystem, double dAngle1 = std::numbers::pi / 2.0, double dAngle2 = std::numbers::pi / 2.0,
               bool bOuterJoints = false)
        : m_bar(lUseCase, 2000.0, L"480010", lSystem)
    {
        // The leaf fetched with GetField(1) at the end of the constructor is this field, so it has
        // to be created here first.
        m_bar.Field(1, 0);
        if (bOuterJoints)
            m_bar.Joint(1, 2, 0.0, 8, 0, 0, dAngle1);
        // With the outer joints the order along the bar is 0, 100, 1800, 2000 mm, so the working's
        // own pair moves from indices 0 and 1 to 1 and 2. Closer connects the working through this
        // index.
        m_lFirst = bOuterJoints ? 1 : 0;
        // The distances in the class comment include half of each 40 mm chamber: 100 + 20 = 120 mm
        // at the start and 2000 - 1800 + 20 = 220 mm at the end. The frame cases below build their
        // expected basic distances on these two numbers.
        m_bar.Joint(1, 2, 100.0, 8, 0, 0, dAngle1).Joint(2, 2, 1800.0, 8, 0, 0, dAngle2);
        if (bOuterJoints)
            m_bar.Joint(2, 2, 2000.0, 8, 0, 0, dAngle2);
        // The bound has to match the number of joints added above, two or four. A joined bar left
        // without its chamber would shift the distances the tests expect by half a chamber.
        for (long i = 0; i < (bOuterJoints ? 4 : 2); ++i)
            m_bar.GetJoined(i)->SetChamber(40.0);
        m_pLeaf = m_bar.GetField(1);
    }

    // Each call adds one more part to the same leaf, so hinges, rails and main parts become
    // neighbours of the closer. The running ID keeps the parts of one bar distinct, and the order
    // of the calls is the order in which they are added, which matters where the first matching
    // part wins.
    CPbzFittingPart* Part(long lFittingType, long lCode, const wchar_t* pszArticle = L"TS-1")
    {
        return AddFieldFittingPart(m_bar.Project(), m_pLeaf, m_lNextPartID++, lFittingType, lCode, pszArticle);
    }

    // A closer working of lType between the two joints.
    CPbzWorking* Closer(long lType, CPbzFittingPart* pPart, const CEavAttrList& info = CEavAttrList())
    {
        // The working gets its two joints and its info before any helper sees it, because Init
        // already works out its measures from them. An empty info stands for a working without
        // "StartEndSide" and without "WorkSide".
        CPbzWorking* pWorking = AddFittingWorking(*m_bar.Piece(), PBZ::eSortDoorFitting, lType, pPart);
        pWorking->SetConnection(m_bar.GetJoint(m_lFirst));
        pWorking->SetConnection2(m_bar.GetJoint(m_lFirst + 1));
        pWorking->SetWorkingInfo(info);
        return pWorking;
    }

    // Public, because the tests reach through it to set widths, rebates, side indicators and
    // position codes on the piece before they build a helper.
    CTestBarBuilder m_bar;
    // Taken from m_bar in the constructor and not released here, so it must not be used after this
    // object is gone.
    CPbzField* m_pLeaf = nullptr;

private:
    // Starts again at 1 for each bar, so part IDs are unique within one bar but not between two
    // bars.
    long m_lNextPartID = 1;
    long m_lFirst = 0; // the index of the working's first joint
};

class TopDoorCloserRulesTest : public CDoorHelperTest
{
protected:
    // The master data's door-vent type and door-vent distance of an article.
    static void SetArticle(const wchar_t* pszArticle, const wchar_t* pszType, double dVentDistance = 0.0)
    {
        // The values are built from scratch on each call, so a call that passes just a type also
        // passes a vent distance of 0. They go to a shared object and not to the fixture, so a
        // case that needs another distance for the same article has to call this again before it
        // builds its helper.
        CPbzSystemData::SArticleValues values;
        values.strDoorVentType = pszType;
        values.dDoorVentDistanceOfOuterFrame = dVentDistance;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(pszArticle, values);
    }

    // A rebate-profile row with its widths, length offset and outer overlap.
    static void AddRebateWidths(const wchar_t* pszArticle, long lDirection, double dBack, double dFront, double dLengthOffset,
                                double dWeltOuter, long lWorking = 2)
    {
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        // The parameters are bound by position and must keep the order of the column list, where
        // the depth and the work distance are fixed at '0' and take no placeholder. The widths,
        // offset, overlap and direction are bound as text, and std::to_wstring writes a double
        // with six decimals, so 9.0 arrives as "9.000000". The working flag is bound as a number.
        sql.Execute(L"INSERT INTO RebateProfileData (Article, BackWidthVisible, FrontWidthVisible, LengthOffset, OpeningDirection, "
                    L"PBZDepth, WeltOuter, PBZWorkDistance, Working) VALUES (?, ?, ?, ?, ?, '0', ?, '0', ?)",
                    CDbiParams().Add(CString(pszArticle)).Add(CString(std::to_wstring(dBack).c_str()))
                        .Add(CString(std::to_wstring(dFront).c_str())).Add(CString(std::to_wstring(dLengthOffset).c_str()))
                        .Add(CString(std::to_wstring(lDirection).c_str())).Add(CString(std::to_wstring(dWeltOuter).c_str()))
                        .Add(lWorking));
    }

    static CEavAttrList Info(std::initializer_list<std::pair<const wchar_t*, double>> lstDoubles)
    {
        // Attributes added as doubles are read back as doubles; long values such as the work side
        // are added with AddLong or OneLong instead.
        CEavAttrList info;
        for (const auto& [pszName, d] : lstDoubles)
            info.AddDouble(pszName, d);
        return info;
    }
};

} // namespace

// The offset itself is not visible from outside, so each case reads it from the two basic
// distances. Both carry the same offset, one measured from the end (220 mm) and the other from the
// start (120 mm), which is why the second expectation is the first less 100.
TEST_F(TopDoorCloserRulesTest, TheHingeOffsetFollowsDirectionSystemHingeAndFieldType)
{
    // BasicDistance is 220 + the hinge offset (from the end of the bar, no length offset).
    SetArticle(L"FLUEGEL-1", L"Tuerfluegel, nach innen aufschlagend");
    SetArticle(L"FLUEGEL-2", L"Tuerfluegel, nach aussen aufschlagend");
    struct SCase
    {
        const char* pszCase;
        long lSystem;
        // A code of 0 adds no hinge part at all, which is a different case from a hinge whose code
        // no rule names.
        long lHingeCode; // 0: no hinge
        double dBasic;
        long lHingeType = 0;
        const wchar_t* pszHingeArticle = L"BAND";
        long lFieldType = 0;
        long lDirection = 0;
        const wchar_t* pszVentFrame = L"FLUEGEL-1";
    };
    // Hinge 31526 goes by article: 842751 adds 7 (227), 842764 takes 24 off (196), another article
    // changes nothing, and on system 30 the article's 7 is still what counts. Field types 15 and
    // 25 add 27 on top of the system's offset: on 235 that is 220 + 2.5 + 27 = 249.5. An outward
    // direction with an inward-opening vent gives -18 for hinge type 19 and -5 for another type.
    // On system 41 the system's 2 replaces that -18: the result is 222 and not 204.
    const SCase aCases[] = {
        {"235 without hinge", 235, 0, 222.5},
        {"30 without hinge", 30, 0, 220.0},
        {"30, 30302", 30, 30302, 222.5},
        {"30, 31819", 30, 31819, 223.0},
        {"30, 31822", 30, 31822, 220.0},
        {"46, other hinge", 46, 30999, 225.0},
        {"46, 31819", 46, 31819, 223.0},
        {"41 without hinge", 41, 0, 220.0},
        {"41, 30302", 41, 30302, 222.5},
        {"44, 31822", 44, 31822, 220.0},
        {"45, 31819 (another code)", 45, 31819, 222.0},
        {"44, other hinge", 44, 30999, 222.0},
        {"40, 30302", 40, 30302, 220.0},
        {"40, 31526 842751", 40, 31526, 227.0, 0, L"842751"},
        {"40, 31526 842764", 40, 31526, 196.0, 0, L"842764"},
        {"40, 31526 other article", 40, 31526, 220.0, 0, L"842765"},
        {"30, 31526 842751 over the system", 30, 31526, 227.0, 0, L"842751"},
        {"field type 15", 40, 0, 247.0, 0, L"BAND", 15},
        {"field type 25 on 235", 235, 0, 249.5, 0, L"BAND", 25},
        {"field type 50", 40, 0, 220.0, 0, L"BAND", 50},
        {"outward, inward-opening vent, hinge type 19", 40, 30999, 202.0, 19, L"BAND", 0, 30400},
        {"outward, inward-opening vent, other hinge type", 40, 30999, 215.0, 20, L"BAND", 0, 30400},
        {"outward, inward-opening vent, no hinge", 40, 0, 220.0, 19, L"BAND", 0, 30400},
        {"outward, outward-opening vent", 40, 30999, 220.0, 19, L"BAND", 0, 30400, L"FLUEGEL-2"},
        {"inward, inward-opening vent", 40, 30999, 220.0, 19, L"BAND", 0, 30398},
        {"outward, inward-opening vent, then 41", 41, 30999, 222.0, 19, L"BAND", 0, 30400},
    };
    for (const SCase& c : aCases) {
        CCloserBar bar(8, c.lSystem);
        // The vent frame serves to carry an article whose door-vent type tells an inward-opening
        // vent from an outward-opening one. That type is compared with the leaf's direction in the
        // last rows of the table.
        CTestBarBuilder ventFrame(31, 2000.0, c.pszVentFrame, 40);
        bar.m_pLeaf->SetVentFrame(ventFrame.Piece());
        bar.m_pLeaf->SetTypeCode(c.lFieldType);
        bar.m_pLeaf->SetOpeningDirection(c.lDirection, 0);
        // The hinge is a part of the same leaf and is registered with AddHinge as well; it has to
        // be in place before Init, which computes the offset.
        if (c.lHingeCode != 0)
            bar.m_pLeaf->AddHinge(bar.Part(c.lHingeType, c.lHingeCode, c.pszHingeArticle));
        CTarmexTopDoorCloserHelper helper(bar.Closer(21, bar.Part(30, 0)), bar.m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init()) << c.pszCase;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"BasicDistance"), c.dBasic) << c.pszCase;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"BasicDistance2"), c.dBasic - 100.0) << c.pszCase;
    }
}

// The rail is found through the leaf and not through the working: it is a second part, of fitting
// type 42, on the same field. Its code picks the group of rules, then the closer's code and the
// system pick the distance within that group.
TEST_F(TopDoorCloserRulesTest, TheInstallDistanceOfType56FollowsRailCodeAndSystem)
{
    struct SCase
    {
        long lRail; // code of the field's fitting of type 42, 0: none
        long lCode;
        long lSystem;
        double dInstall;
        long lType = 56;
    };
    // Rail 31505 with code 31329 shows all three branches: 145 for systems such as 1 or 200, 79.5
    // for 30, 41, 45 and 46, and 148 for system 44, which is in neither group. Codes 31820 and
    // 31821 know just 30 and 46 and give 200 elsewhere, even on 41 or 45, while code 30000 accepts
    // all four. Another rail, no rail or working type 21 gives 0.
    const SCase aCases[] = {
        {31504, 30000, 40, 183.0},  {31504, 31329, 1, 125.0},   {31504, 31329, 245, 125.0}, {31504, 31329, 36, 125.0},
        {31504, 31329, 40, 128.0},  {31504, 31329, 30, 128.0},  {31505, 31329, 1, 145.0},   {31505, 31329, 3, 145.0},
        {31505, 31329, 5, 145.0},   {31505, 31329, 8, 145.0},   {31505, 31329, 47, 145.0},  {31505, 31329, 200, 145.0},
        {31505, 31329, 201, 145.0}, {31505, 31329, 30, 79.5},   {31505, 31329, 41, 79.5},   {31505, 31329, 45, 79.5},
        {31505, 31329, 46, 79.5},   {31505, 31329, 44, 148.0},  {31505, 31820, 30, 133.0},  {31505, 31820, 46, 133.0},
        {31505, 31820, 41, 200.0},  {31505, 31821, 30, 78.0},   {31505, 31821, 46, 78.0},   {31505, 31821, 45, 200.0},
        {31505, 30000, 30, 92.0},   {31505, 30000, 41, 92.0},   {31505, 30000, 45, 92.0},   {31505, 30000, 46, 92.0},
        {31505, 30000, 44, 200.0},  {31506, 31329, 1, 0.0},     {0, 30000, 30, 0.0},        {31504, 30000, 40, 0.0, 21},
        {31505, 31329, 1, 0.0, 21},
    };
    for (const SCase& c : aCases) {
        CCloserBar bar(8, c.lSystem);
        if (c.lRail != 0)
            bar.Part(42, c.lRail, L"GLEITSCHIENE");
        CTarmexTopDoorCloserHelper helper(bar.Closer(c.lType, bar.Part(30, c.lCode)), bar.m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init()) << c.lRail << "/" << c.lCode << "/" << c.lSystem;
        // The default of -1 separates a missing "InstDist" from one that is present with the value
        // 0, so the rows that expect 0 also prove that the measure is written.
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"InstDist", -1.0), c.dInstall)
            << c.lRail << "/" << c.lCode << "/" << c.lSystem << "/" << c.lType;
    }
}

// Init itself refuses the closer here, so a caller sees the refusal as a failed Init and not as a
// measure of 0. Each row after the first changes one condition of the refused case, and that alone
// lets Init succeed.
TEST_F(TopDoorCloserRulesTest, AType56CloserOnAFrameNeedsItsRebateProfileToTakeIt)
{
    // The last argument is the row's working flag. With 0 instead of the default 2 the profile
    // does not take the closer, although its front width of 9 mm is filled in.
    AddRebateWidths(L"FALZ-0", 30400, 0.0, 9.0, 0.0, 0.0, 0); // takes nothing
    struct SCase
    {
        const char* pszCase;
        long lUseCase;
        long lCode;
        long lType;
        bool bInit;
    };
    const SCase aCases[] = {{"frame", 8, 30000, 56, false},
                            {"frame, code 31820", 8, 31820, 56, true},
                            {"frame, code 31821", 8, 31821, 56, true},
                            {"vent", 31, 30000, 56, true},
                            {"double vent", 58, 30000, 56, true},
                            {"working type 21", 8, 30000, 21, true}};
    for (const SCase& c : aCases) {
        CCloserBar bar(c.lUseCase, 40);
        CTestBarBuilder rebate(8, 500.0, L"FALZ-0", 40);
        bar.m_pLeaf->SetRebateProfiles(rebate.Piece(), rebate.Piece());
        // The direction equals that of the FALZ-0 row inserted above, so that the leaf's rebate
        // profile and that row belong together.
        bar.m_pLeaf->SetOpeningDirection(30400, 0);
        // The double vent measures from the visible width of work side 3.
        CEavAttrList info = OneLong(L"WorkSide", 3);
        CTarmexTopDoorCloserHelper helper(bar.Closer(c.lType, bar.Part(30, c.lCode), info), bar.m_bar.Piece(), nullptr);
        EXPECT_EQ(helper.Init(), c.bInit) << c.pszCase;
    }
}

// Init works out the flags from part, info and leaf, and SetRefPointChangeParameter then corrects
// them and leaves them in the door peer. The test reads them there after both calls, since neither
// call alone shows the final state.
TEST_F(TopDoorCloserRulesTest, TheSideFlagsFollowInstallTypeCodeStartEndSideAndDirection)
{
    // A main-part distance keeps the left/right flag for install types other than 30368 and 32450; those
    // keep it on a vent (use case 31).
    struct SCase
    {
        const char* pszCase;
        long lInstallType;
        long lCode;
        // Absent and 2 lead to the same flags in the table; 1 sets the start/end flag.
        long lStartEndSide; // 0: absent
        long lActiveDirection;
        long lType;
        bool bStartEnd;
        bool bLeftRight;
        bool bFrontBack;
        // Names the leaf the closer sits on and so decides whose opening direction counts. When it
        // is absent, the active leaf's direction is taken, as the plain "outward" row shows.
        const wchar_t* pszInstallVent = nullptr; // the part's "InstallVent", null: absent
        long lUseCase = 8;
    };
    // Left/right has two sources: install type 30365, 30368 or 32450 together with code 30369, or
    // an outward direction unless the code is 31445. A StartEndSide of 1 leaves it false even
    // where one of them applies, as in the rows for 30365 and for "outward". Front/back follows
    // the outward direction alone and stays set with StartEndSide 1 or code 31445. Working type 56
    // ignores the direction, so its outward row has no flag set.
    const SCase aCases[] = {
        {"30365 with code 30369", 30365, 30369, 0, 0, 21, false, true, false},
        {"30368 with code 30369", 30368, 30369, 0, 0, 21, false, true, false, nullptr, 31},
        {"32450 with code 30369", 32450, 30369, 0, 0, 21, false, true, false, nullptr, 31},
        {"30366 with code 30369", 30366, 30369, 0, 0, 21, false, false, false},
        {"30365 with code 30370", 30365, 30370, 0, 0, 21, false, false, false},
        {"30365 with code 30369, StartEndSide 1", 30365, 30369, 1, 0, 21, true, false, false},
        {"StartEndSide 1 on type 56", 30366, 0, 1, 0, 56, true, false, false},
        {"StartEndSide 2", 30366, 0, 2, 0, 21, false, false, false},
        {"outward", 30366, 0, 0, 30400, 21, false, true, true},
        {"outward, code 31445", 30366, 31445, 0, 30400, 21, false, false, true},
        {"outward on type 56", 30366, 0, 0, 30400, 56, false, false, false},
        {"outward and StartEndSide 1", 30366, 0, 1, 30400, 21, true, false, true},
        {"outward, active leaf named", 30366, 0, 0, 30400, 21, false, true, true, L"ActiveLeaf"},
        {"outward active leaf, closer on the passive leaf", 30366, 0, 0, 30400, 21, false, false, false, L"PassiveLeaf"},
    };
    for (const SCase& c : aCases) {
        CCloserBar bar(c.lUseCase, 40);
        // The passive leaf always gets 30398, so a closer named as sitting on the passive leaf
        // sees no outward direction even when the active leaf's is 30400.
        bar.m_pLeaf->SetOpeningDirection(c.lActiveDirection, 30398);
        CPbzFittingPart* pPart = bar.Part(30, c.lCode);
        pPart->SetInstallType(c.lInstallType);
        if (c.pszInstallVent) {
            CEavAttrList partInfo;
            partInfo.AddString(L"InstallVent", c.pszInstallVent);
            pPart->SetInfo(partInfo);
        }
        CEavAttrList info;
        if (c.lStartEndSide != 0)
            info.AddLong(L"StartEndSide", c.lStartEndSide);
        CPbzWorking* pWorking = bar.Closer(c.lType, pPart, info);
        CDoorWorkingPeer door(bar.m_bar.Piece());
        CTarmexTopDoorCloserHelper helper(pWorking, bar.m_bar.Piece(), &door);
        ASSERT_TRUE(helper.Init()) << c.pszCase;
        // The distance has to be there before SetRefPointChangeParameter, which clears the
        // left/right flag for a main-part distance below 0.1. With 5.0 the flag keeps what Init
        // found for the install types that depend on this distance.
        pWorking->SetExInfoAttr(Info({{L"MainPartDistance", 5.0}}));
        // False is the normal answer of this helper and no failure: the flags are still set. The
        // door-close selector's helper answers true to the same call.
        EXPECT_FALSE(helper.SetRefPointChangeParameter());
        EXPECT_EQ(door.StartEnd(), c.bStartEnd) << c.pszCase;
        EXPECT_EQ(door.LeftRight(), c.bLeftRight) << c.pszCase;
        EXPECT_EQ(door.FrontBack(), c.bFrontBack) << c.pszCase;
    }
}

// Since code 30369 makes Init set the flag for each of these install types, a false here comes
// from SetRefPointChangeParameter. Two separate rules clear it: 30368 and 32450 look at the use
// case and ignore the distance, 30365 looks at the distance.
TEST_F(TopDoorCloserRulesTest, TheLeftRightFlagIsClearedByInstallTypeUseCaseAndMainPartDistance)
{
    struct SCase
    {
        long lInstallType;
        long lUseCase;
        double dMainPart; // < 0: no extra info
        bool bLeftRight;
    };
    // For 30368 and 32450 a vent (31 or 204) keeps the flag even at distance 0, while a frame
    // loses it even at 5. For 30365 the limit is 0.1 and includes it: 0.1 keeps the flag, 0.09
    // clears it. Without extra info the distance counts as too small, also on use case 31.
    const SCase aCases[] = {{30368, 8, 5.0, false},   {30368, 31, 0.0, true},    {30368, 204, 0.0, true},  {32450, 8, 5.0, false},
                            {32450, 31, 0.0, true},   {32450, 204, 0.0, true},   {30365, 8, 5.0, true},    {30365, 8, 0.1, true},
                            {30365, 8, 0.09, false},  {30365, 31, -1.0, false}};
    for (const SCase& c : aCases) {
        CCloserBar bar(c.lUseCase, 40);
        CPbzFittingPart* pPart = bar.Part(30, 30369); // Init sets the left/right flag
        pPart->SetInstallType(c.lInstallType);
        CPbzWorking* pWorking = bar.Closer(21, pPart);
        CDoorWorkingPeer door(bar.m_bar.Piece());
        CTarmexTopDoorCloserHelper helper(pWorking, bar.m_bar.Piece(), &door);
        ASSERT_TRUE(helper.Init());
        if (c.dMainPart >= 0.0)
            pWorking->SetExInfoAttr(Info({{L"MainPartDistance", c.dMainPart}}));
        helper.SetRefPointChangeParameter();
        EXPECT_EQ(door.LeftRight(), c.bLeftRight) << c.lInstallType << "/" << c.lUseCase << "/" << c.dMainPart;
    }
}

// One set of master data serves all use cases, so each expected number shows which of the values a
// use case really reads. The distinct sizes 4, 7, 9, 12 and 30 make it possible to tell them apart
// in a sum.
TEST_F(TopDoorCloserRulesTest, TheBasicDistancesFollowTheUseCase)
{
    // The vent's distance from the outer frame is 12 (bar article 480010); the rebate profile FALZ-W gives
    // a length offset of 4, a visible front width of 9 and back width of 7; the bar's outer overlap is 30.
    SetArticle(L"480010", L"", 12.0);
    AddRebateWidths(L"FALZ-W", 30400, 7.0, 9.0, 4.0, 0.0);
    // The bar's own article gets a row too, since the outer overlap of 30 is looked up for the bar
    // and not for the rebate profile, whose own overlap is 0.
    AddRebateWidths(L"480010", 30400, 0.0, 0.0, 0.0, 30.0);
    struct SCase
    {
        const char* pszCase;
        long lUseCase;
        long lWorkSide; // 0: absent
        long lType;
        bool bInit;
        double dBasic;
        double dBasic2;
    };
    // A vent gives -12 and 0 and needs no joints. A double vent gives the outer overlap plus the
    // length offset, 30 + 4 = 34, for both distances. A frame adds the offset to both ends: 220 +
    // 4 = 224 and 120 + 4 = 124. For a double vent, work sides 3 and 5 find a visible width and
    // side 4 finds none, so Init fails there; the width is just a condition and does not enter the
    // 34. Type 56 does not need it.
    const SCase aCases[] = {{"vent", 31, 0, 21, true, -12.0, 0.0},
                            {"upper vent", 204, 0, 21, true, -12.0, 0.0},
                            {"double vent, front width", 58, 3, 21, true, 34.0, 34.0},
                            {"double vent, back width", 58, 5, 21, true, 34.0, 34.0},
                            {"double vent without visible width", 58, 4, 21, false, 0.0, 0.0},
                            {"double vent of type 56 without visible width", 58, 0, 56, true, 34.0, 34.0},
                            {"frame: joints and length offset", 8, 0, 21, true, 224.0, 124.0}};
    for (const SCase& c : aCases) {
        CCloserBar bar(c.lUseCase, 40);
        CTestBarBuilder rebate(8, 500.0, L"FALZ-W", 40);
        bar.m_pLeaf->SetRebateProfiles(rebate.Piece(), rebate.Piece());
        bar.m_pLeaf->SetOpeningDirection(30400, 30400);
        CEavAttrList info;
        // Asks for the end of the bar, the same side that an absent attribute gives in the hinge
        // test, hence 220 as the base of the frame row.
        info.AddLong(L"StartEndSide", 2);
        if (c.lWorkSide != 0)
            info.AddLong(L"WorkSide", c.lWorkSide);
        CTarmexTopDoorCloserHelper helper(bar.Closer(c.lType, bar.Part(30, 0), info), bar.m_bar.Piece(), nullptr);
        ASSERT_EQ(helper.Init(), c.bInit) << c.pszCase;
        // After a failed Init the measures have no meaning, so the zeros in that row are
        // placeholders and are not compared.
        if (!c.bInit)
            continue;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"BasicDistance"), c.dBasic) << c.pszCase;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"BasicDistance2"), c.dBasic2) << c.pszCase;
    }
}

// The overlap is measured for vents alone, so the frame row has to find no "SecondWelt" at all;
// the default of -1 makes that visible.
TEST_F(TopDoorCloserRulesTest, AVentsSecondOverlapIsTheRebateItsSideIndicatorSelects)
{
    struct SCase
    {
        long lUseCase;
        long lSideIndicator;
        double dSecondWelt; // < 0: none
    };
    const SCase aCases[] = {{31, 1, 22.0}, {31, 2, 11.0}, {204, 0, 11.0}, {8, 1, -1.0}};
    for (const SCase& c : aCases) {
        CCloserBar bar(c.lUseCase, 40);
        // The overlaps differ so that the result names its rebate: 11 comes from side 4 and 22
        // from side 6. Side indicator 1 selects side 6; 2 and 0 lead to side 4.
        bar.m_bar.Rebate(4, 3, 11.0).Rebate(6, 3, 22.0);
        bar.m_bar.Piece()->SetSideIndicator(c.lSideIndicator);
        CTarmexTopDoorCloserHelper helper(bar.Closer(21, bar.Part(30, 0)), bar.m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"SecondWelt", -1.0), c.dSecondWelt) << c.lUseCase << "/" << c.lSideIndicator;
    }
}

// B has two values, 88 for a narrow and 34 for a wide opening. The cases at 1350 (still 88) and
// 1352 (already 34) fix the limit, and the later rows are chosen so that a wrong term in the sum
// would push the width across it.
TEST_F(TopDoorCloserRulesTest, TheGuideRailsBMeasuresTheClearWidthBetweenTheJoints)
{
    // Joints at 100 and 1800 with 40 mm chambers: 1660 mm between them. The vent frame lies 600 mm
    // (or 150 mm) from the outer frame at each side; the rebate profile's length offset is 10 per side.
    struct SCase
    {
        const char* pszCase;
        long lUseCase;
        double dVentDistance;
        long lFieldType;
        double dAngle1;
        double dAngle2;
        double dB;
        bool bOuterJoints = false;
    };
    const double dRight = std::numbers::pi / 2.0;
    const double dPi = std::numbers::pi;
    // With both joints straight the width is 1660 - 2400 + 1970 = 1230, so 88; adding the 970 as
    // well would give 2200 and 34. With the outer joint at 0 the sum is 1760 - 1280 + 970 = 1450,
    // so 34, while without it 1660 - 1280 + 970 = 1350 stays at 88. The last pair works the same
    // way at the other end: 1860 - 2400 + 1970 = 1430 against 1230.
    const SCase aCases[] = {{"frame, 1660 - 300 - 20 = 1340", 8, 150.0, 0, dRight, dRight, 88.0},
                            {"frame, 1660 - 290 - 20 = 1350", 8, 145.0, 0, dRight, dRight, 88.0},
                            {"frame, 1660 - 288 - 20 = 1352", 8, 144.0, 0, dRight, dRight, 34.0},
                            {"double vent, no length offset: 1360", 58, 150.0, 0, dRight, dRight, 34.0},
                            {"double vent, 460", 58, 600.0, 0, dRight, dRight, 88.0},
                            {"double vent, straight first joint of field type 50: 460 + 970", 58, 600.0, 50, 0.0, dRight, 34.0},
                            {"double vent, straight second joint of field type 50: 460 + 1970", 58, 600.0, 50, dRight, dPi, 34.0},
                            {"double vent, both joints straight: the second's 1970 replaces the first's", 58, 1200.0, 50, 0.0, dPi, 88.0},
                            {"double vent, straight joints of another field type", 58, 600.0, 0, 0.0, dPi, 88.0},
                            // A straight joint is replaced by the first (last) joint of its side: 1760 (not 1660) - 1280 + 970.
                            {"double vent, straight first joint: measured from its side's first joint", 58, 640.0, 50, 0.0, dRight, 34.0,
                             true},
                            {"double vent, straight first joint without joint before it", 58, 640.0, 50, 0.0, dRight, 88.0},
                            {"double vent, straight second joint: measured to its side's last joint", 58, 1200.0, 50, dRight, dPi, 34.0,
                             true},
                            {"double vent, straight second joint without joint after it", 58, 1200.0, 50, dRight, dPi, 88.0}};
    AddRebateWidths(L"FALZ-B", 30398, 0.0, 9.0, 10.0, 0.0);
    for (const SCase& c : aCases) {
        // Set again for each case, before the helper is built, because the vent distance belongs
        // to the article and the next case needs another one.
        SetArticle(L"FLUEGEL-1", L"", c.dVentDistance);
        CCloserBar bar(c.lUseCase, 40, c.dAngle1, c.dAngle2, c.bOuterJoints);
        CTestBarBuilder ventFrame(31, 2000.0, L"FLUEGEL-1", 40);
        bar.m_pLeaf->SetVentFrame(ventFrame.Piece());
        bar.m_pLeaf->SetTypeCode(c.lFieldType);
        CTestBarBuilder rebate(8, 500.0, L"FALZ-B", 40);
        bar.m_pLeaf->SetRebateProfiles(rebate.Piece(), rebate.Piece());
        bar.m_pLeaf->SetOpeningDirection(30398, 30398);
        // Code 30370 with install type 30367 makes the closer's own part the guide rail, the
        // combination for which B is measured here.
        CPbzFittingPart* pRail = bar.Part(30, 30370, L"Schiene");
        pRail->SetInstallType(30367);
        CEavAttrList info;
        info.AddLong(L"WorkSide", 3); // a visible width for the double vent
        CTarmexTopDoorCloserHelper helper(bar.Closer(21, pRail, info), bar.m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init()) << c.pszCase;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"B", -1.0), c.dB) << c.pszCase;
    }
}

// A lookup with this key finds fewer rows the more fields are filled. Type 56 therefore narrows it
// step by step: a frame gives all three fields, a double vent leaves the profile open, and a vent
// gives just the direction. Type 21 leaves even the direction at 0.
TEST_F(TopDoorCloserRulesTest, OnlyType56KeysDirectionRebateProfileAndProfile)
{
    struct SCase
    {
        const char* pszCase;
        long lUseCase;
        long lType;
        long lDirection;
        const wchar_t* pszRebate;
        const wchar_t* pszProfile;
    };
    // 30404: the key's own "any".
    const SCase aCases[] = {{"frame", 8, 56, 30400, L"FALZ-K", L"480010"},
                            {"double vent", 58, 56, 30400, L"FALZ-K", L"30404"},
                            {"vent", 31, 56, 30400, L"30404", L"30404"},
                            {"type 21", 8, 21, 0, L"30404", L"30404"}};
    AddRebateRow(L"FALZ-K", 30400, 2);
    for (const SCase& c : aCases) {
        CCloserBar bar(c.lUseCase, 40);
        CTestBarBuilder rebate(8, 500.0, L"FALZ-K", 40);
        bar.m_pLeaf->SetRebateProfiles(rebate.Piece(), rebate.Piece());
        bar.m_pLeaf->SetOpeningDirection(30400, 30400);
        CTarmexTopDoorCloserHelper helper(bar.Closer(c.lType, bar.Part(30, 0)), bar.m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init()) << c.pszCase;
        // A fresh key for each case, since the helper fills in just the fields that apply and the
        // others have to show their initial values.
        CPbzWorkArticleData key;
        helper.SetWorkArticleSearchInfo(key);
        EXPECT_EQ(key.GetOpeningDirection(), c.lDirection) << c.pszCase;
        EXPECT_EQ(key.GetRebateProfile(), CString(c.pszRebate)) << c.pszCase;
        EXPECT_EQ(key.GetProfile(), CString(c.pszProfile)) << c.pszCase;
    }
}

// The selector is tested in two halves because it takes different measures on a vent and on a
// frame. The vents need just rebates and indicators, the frames also need the leaf's vent profiles
// and a project.
TEST_F(TopDoorCloserRulesTest, TheSelectorsOverlapsDistanceAndActiveLeafFollowItsRules)
{
    // A vent: "SecondWelt" on the side the indicator selects, "Welt" on side 4 for low bits 2, else the same.
    struct SVentCase
    {
        long lSideIndicator;
        long lLowBits;
        double dSecondWelt;
        double dWelt;
    };
    // The first row is the one in which the two measures part: indicator 1 selects side 6 (22),
    // but low bits 2 force "Welt" to side 4 (11). With low bits 1 both are 22. Indicator 0 selects
    // side 4 already, so both are 11 whatever the low bits are.
    const SVentCase aVents[] = {{1, 2, 22.0, 11.0}, {1, 1, 22.0, 22.0}, {0, 1, 11.0, 11.0}, {0, 2, 11.0, 11.0}};
    for (const SVentCase& c : aVents) {
        CCloserBar bar(31, 40);
        bar.m_bar.Rebate(4, 3, 11.0).Rebate(6, 3, 22.0);
        bar.m_bar.Piece()->SetSideIndicator(c.lSideIndicator);
        bar.m_bar.Piece()->SetPositionCode(c.lLowBits);
        CTarmexDoorCloseSelectorHelper helper(bar.Closer(21, bar.Part(30, 31415)), bar.m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"SecondWelt"), c.dSecondWelt) << c.lSideIndicator << "/" << c.lLowBits;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"Welt"), c.dWelt) << c.lSideIndicator << "/" << c.lLowBits;
    }

    // A frame: the end's distance (by StartEndSide) plus the joined bar's rebate length offset; the first
    // vent of position code 0x1..2 is the active leaf.
    AddRebateWidths(L"FALZ-S", 30400, 0.0, 0.0, 5.0, 0.0);
    struct SFrameCase
    {
        const char* pszCase;
        long lStartEndSide; // 0: absent
        std::vector<std::pair<long, double>> vctVents; // position code, length
        bool bInit;
        double dBasic;
        double dActive;
    };
    // The base is the same as for the closer: 220 + 5 = 225 from the end and 120 + 5 = 125 from
    // the start. In the row with four vents 0x2002 fails on the upper digit and 0x1004 on the low
    // bits, so the third vent counts, and the 950 mm vent after it is not considered. Without a
    // match, or with a length as small as 0.09, Init fails.
    const SFrameCase aFrames[] = {{"from the end", 0, {{0x1002, 900.0}}, true, 225.0, 900.0},
                                  {"StartEndSide 2", 2, {{0x1002, 900.0}}, true, 225.0, 900.0},
                                  {"from the start", 1, {{0x1002, 900.0}}, true, 125.0, 900.0},
                                  {"the first matching vent", 0, {{0x2002, 700.0}, {0x1004, 800.0}, {0x1002, 900.0}, {0x1002, 950.0}}, true,
                                   225.0, 900.0},
                                  {"no active leaf", 0, {{0x2002, 700.0}}, false, 0.0, 0.0},
                                  {"an active leaf of length 0.09", 0, {{0x1002, 0.09}}, false, 0.0, 0.0}};
    for (const SFrameCase& c : aFrames) {
        CCloserBar bar(8, 40);
        bar.m_bar.Piece()->SetCreator(&m_creator);
        // The creator has to know the project of this case's bar while Init runs; it is detached
        // again right after Init.
        m_creator.SetProject(&bar.m_bar.Project());
        CTestBarBuilder rebate(8, 500.0, L"FALZ-S", 40);
        bar.m_pLeaf->SetRebateProfiles(rebate.Piece(), rebate.Piece());
        // Just the passive direction 30400 has a FALZ-S row, so an offset of 5 in the result shows
        // that the passive leaf's direction was taken.
        bar.m_pLeaf->SetOpeningDirection(30398, 30400); // the selector takes the passive leaf's direction
        // The leaf keeps referring to the vents' pieces, so the builders must live as long as the
        // helper works. Holding them by pointer also keeps them in place while the vector grows.
        std::vector<std::unique_ptr<CTestBarBuilder>> vctVents;
        for (const auto& [lCode, dLength] : c.vctVents) {
            vctVents.push_back(std::make_unique<CTestBarBuilder>(31, dLength, L"FLUEGEL-1", 40));
            vctVents.back()->Piece()->SetPositionCode(lCode);
            bar.m_pLeaf->AddVentProfile(vctVents.back()->Piece(), 1, 0);
        }
        CPbzWorking* pWorking = bar.Closer(21, bar.Part(30, 31416), c.lStartEndSide ? OneLong(L"StartEndSide", c.lStartEndSide) : CEavAttrList());
        CDoorWorkingPeer door(bar.m_bar.Piece());
        CTarmexDoorCloseSelectorHelper helper(pWorking, bar.m_bar.Piece(), &door);
        const bool bInit = helper.Init();
        // The creator belongs to the fixture and outlives this case's bar. ASSERT_EQ leaves the
        // test at once when it fails, so the reference to the bar's project has to be dropped
        // before it.
        m_creator.SetProject(nullptr);
        ASSERT_EQ(bInit, c.bInit) << c.pszCase;
        // Checked before the failed cases are skipped: the selector reports true and sets
        // front/back whether or not Init succeeded.
        EXPECT_TRUE(helper.SetRefPointChangeParameter());
        EXPECT_TRUE(door.FrontBack()) << c.pszCase;
        if (!c.bInit)
            continue;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"BasicDistance"), c.dBasic) << c.pszCase;
        EXPECT_EQ(helper.GetFormulaMeasure().GetDouble(L"ActiveLeafWidth"), c.dActive) << c.pszCase;
    }
}

namespace {

using Masses = std::map<long, long>;

} // namespace

// Masses count in tenths of a millimetre, which is why T and X are ten times the widths. In the
// labels M is the row's main-part distance and R its row distance; where M is compared with T or
// with 0, X has already been taken off it. "Turned" means that left/right is set and the result is
// measured from the other edge.
TEST_F(TopDoorCloserRulesTest, TheRewriteOfMeasure2FollowsRowDistanceUseCaseVisibleWidthAndBarWidth)
{
    // The bar is 200 mm wide (T = 2000), the rebate profile's visible widths are 50 mm (X = 500); the bar's
    // rebates on sides 4 and 6 overlap 3 mm on side 3, so work side 5 adds 10 * W = 30 and work side 3
    // nothing. Install type 30365 with code 30369 turns left/right (kept by a main-part distance);
    // 30366 does not; 30368 measures without main part when there is no row distance.
    AddRebateWidths(L"FALZ-X", 30398, 50.0, 50.0, 0.0, 0.0);
    SetArticle(L"FLUEGEL-1", L"", 12.0);
    const Masses before{{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 6}};
    // What the rewrite makes of a six-measure macro when the stretch R crosses an edge: measures 4
    // and 6 become 0 in both variants, and this one also changes 1 from 10 to 16 and 3 from 30 to
    // 44. Measure 5 stays as it is.
    const Masses withF{{1, 16}, {2, 20}, {3, 44}, {4, 0}, {5, 50}, {6, 0}};
    const Masses withoutFirstAndThird{{1, 10}, {2, 20}, {3, 30}, {4, 0}, {5, 50}, {6, 0}};
    // Takes the masses by value, so the shared constants stay untouched and each case gets its own
    // copy.
    const auto With2 = [](Masses masses, long l2) {
        masses[2] = l2;
        return masses;
    };
    struct SCase
    {
        const char* pszCase;
        long lUseCase;
        long lInstallType;
        long lCode;
        const wchar_t* pszRow;
        const wchar_t* pszMain;
        long lWorkSide;
        // False means that ChangeMeasures itself reports no rewrite; the masses are not compared
        // then, so the empty map in those rows is never read.
        bool bChanged;
        Masses expected;
        const wchar_t* pszUseCase = L"0";
        bool bAsked = false;
        bool bEmergency = false;
    };
    // Frame, M = 600: 600 - 500 = 100, turned 2000 - 100 - 100 = 1800. With M = 450 the stretch
    // crosses X: 450 + 100 - 500 = 50, turned 1950. With M = 0 the macro's own 20 stays, turned
    // 2000 - 100 - 20 = 1880. A double vent does not subtract X: 450, turned 1550. An emergency
    // vent gives 1500 - 110 + 30 = 1420. The last row is the vent's 12 mm taken off and W added:
    // -120 + 30 = -90. A row distance of 0.09 counts as none.
    const SCase aCases[] = {
        // Row distance, a frame.
        {"frame: X <= M", 8, 30366, 0, L"100", L"600", 3, true, With2(before, 100)},
        {"frame: X <= M, with W", 8, 30366, 0, L"100", L"600", 5, true, With2(before, 130)},
        {"frame: M < X <= M + R", 8, 30366, 0, L"100", L"450", 3, true, With2(withoutFirstAndThird, 50)},
        {"frame: M < X <= M + R, with W", 8, 30366, 0, L"100", L"450", 5, true, With2(withoutFirstAndThird, 80)},
        {"frame: M + R < X", 8, 30366, 0, L"100", L"350", 3, false, {}},
        {"frame, turned: X <= M", 8, 30365, 30369, L"100", L"600", 3, true, With2(before, 1800)},
        {"frame, turned: M < X <= M + R", 8, 30365, 30369, L"100", L"450", 3, true, With2(withF, 1950)},
        {"frame: M + R = T", 8, 30366, 0, L"100", L"2400", 3, true, With2(before, 1900)},
        {"frame: M < T < M + R", 8, 30366, 0, L"100", L"2450", 3, true, With2(withF, 1950)},
        {"frame: M < T < M + R, code 31445", 8, 30366, 31445, L"100", L"2450", 3, true, With2(withoutFirstAndThird, 1950)},
        {"frame: M >= T", 8, 30366, 0, L"100", L"2500", 3, false, {}},
        {"frame, turned: M < T < M + R", 8, 30365, 30369, L"100", L"2450", 3, true, With2(withoutFirstAndThird, 50)},
        {"frame, turned: M >= T", 8, 30365, 30369, L"100", L"2600", 3, false, {}},
        {"frame: M = 0", 8, 30366, 0, L"100", L"500", 3, true, before},
        {"frame, turned: M = 0", 8, 30365, 30369, L"100", L"500", 3, true, With2(before, 1880)},
        // Row distance, a double vent: no W.
        {"double vent: M > X", 58, 30366, 0, L"100", L"600", 3, false, {}},
        {"double vent: M <= X < M + R", 58, 30366, 0, L"100", L"450", 5, true, With2(withF, 450)},
        {"double vent, turned: M <= X < M + R", 58, 30365, 30369, L"100", L"450", 3, true, With2(withoutFirstAndThird, 1550)},
        {"double vent: M + R <= X", 58, 30366, 0, L"40", L"450", 5, true, With2(before, 450)},
        // Row distance, a vent: W only.
        {"vent", 31, 30366, 0, L"100", L"600", 5, true, With2(before, 630)},
        {"vent of 30368: the use-case distance less 50", 31, 30368, 0, L"100", L"600", 3, true, With2(before, 1450), L"1500", true},
        // A use-case distance that does not work out reads 0: -50, turned over the bar's width less the row distance.
        {"turned vent of 30368 whose Distance does not work out: it reads 0", 31, 30368, 30369, L"100", L"600", 3, true,
         With2(before, 1930), L"Nonsense", true},
        {"vent of 32450, an emergency profile: less 110", 31, 32450, 0, L"100", L"600", 5, true, With2(before, 1420), L"1500", true, true},
        // No row distance.
        {"frame of 30368: M >= X", 8, 30368, 0, L"0.09", L"600", 3, true, With2(before, 100)},
        {"frame of 32450: M >= X, with W", 8, 32450, 0, L"0", L"600", 5, true, With2(before, 130)},
        {"frame of 30368: M < X", 8, 30368, 0, L"0", L"400", 3, false, {}},
        {"double vent of 30368: M <= X, with W", 58, 30368, 0, L"0", L"450", 5, true, With2(before, 480)},
        {"double vent of 30368: M = X", 58, 30368, 0, L"0", L"500", 5, true, With2(before, 530)},
        {"double vent of 30368: M > X", 58, 30368, 0, L"0", L"600", 3, false, {}},
        {"frame of 30368: M = X, with W", 8, 30368, 0, L"0", L"500", 5, true, With2(before, 30)},
        {"vent of 30366: the main part's distances less the vent's", 31, 30366, 0, L"0", L"600", 5, true, With2(before, -90), L"0",
         true},
    };
    for (const SCase& c : aCases) {
        CCloserBar bar(c.lUseCase, 40);
        bar.m_bar.Piece()->SetWidth(200.0);
        bar.m_bar.Piece()->SetEmergencyProfile(c.bEmergency);
        // Both sides get the same rebate because a frame and a vent look at different ones; that
        // way the overlap side is known in each case and W depends on the work side alone.
        bar.m_bar.Rebate(4, 3, 3.0, 0.0, 3).Rebate(6, 3, 3.0, 0.0, 3);
        CTestBarBuilder rebate(8, 500.0, L"FALZ-X", 40);
        CTestBarBuilder ventFrame(31, 2000.0, L"FLUEGEL-1", 40);
        bar.m_pLeaf->SetRebateProfiles(rebate.Piece(), rebate.Piece());
        bar.m_pLeaf->SetVentFrame(ventFrame.Piece());
        bar.m_pLeaf->SetOpeningDirection(30398, 30398);
        CPbzFittingPart* pPart = bar.Part(30, c.lCode);
        pPart->SetInstallType(c.lInstallType);
        // No door peer is passed, yet the turned rows still come out turned: the helper keeps the
        // left/right flag itself and does not depend on the peer.
        CTarmexTopDoorCloserHelper helper(bar.Closer(21, pPart, OneLong(L"WorkSide", c.lWorkSide)), bar.m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init()) << c.pszCase;
        CPbzWorkArticleData row = CloserDistanceRow(c.pszUseCase, c.pszRow, c.pszMain, L"0");
        // The order counts. SetExInfo writes the row's distances into the working,
        // SetRefPointChangeParameter reads the main-part distance there to keep or clear
        // left/right, and ChangeMeasures uses both results.
        helper.SetExInfo(&row);
        helper.SetRefPointChangeParameter();
        // The list of questions grows over all cases of the loop, so the test compares the
        // difference and not the total.
        const size_t nAsked = m_ui.Get().GetQuestions().size();
        // The answer must be queued before ChangeMeasures asks. Yes lets the rewrite go on without
        // a main part; the main-part test below covers the answer no.
        if (c.bAsked)
            m_ui.Get().QueueAnswer(IDYES);
        CTVector<CTarmexMacro> vctMacros = {Macro(105, before)};
        ASSERT_EQ(helper.ChangeMeasures(vctMacros), c.bChanged) << c.pszCase;
        EXPECT_EQ(m_ui.Get().GetQuestions().size() - nAsked, c.bAsked ? 1u : 0u) << c.pszCase;
        if (c.bChanged) {
            EXPECT_EQ(vctMacros[0].GetMasses(), c.expected) << c.pszCase;
        }
    }
}

// The distances are chosen so that nothing else can refuse the rewrite: 600 is above X = 500,
// which a frame requires. A false result therefore comes from the missing overlap side alone.
TEST_F(TopDoorCloserRulesTest, TheRewriteNeedsTheOverlapSideOfTheRebateOrOfTheRebateProfile)
{
    // No row distance, install type 30368: measure 2 is the own main-part distance when an overlap side is known.
    struct SCase
    {
        const char* pszCase;
        long lUseCase;
        long lBarSide;       // the side whose rebate has an overlap side
        long lProfileSide;   // the same of the rebate profile, 0: none
        bool bChanged;
    };
    // A frame looks at side 6 and a vent at side 4, and a rebate on the other side does not help.
    // Use cases 8 and 10 fall back on the rebate profile's side 6 when the bar has none; use case
    // 30 has no such fallback.
    const SCase aCases[] = {{"frame: own rebate on side 6", 8, 6, 0, true},
                            {"frame: own rebate on side 4 only", 8, 4, 0, false},
                            {"frame of use case 8: the rebate profile's side 6", 8, 0, 6, true},
                            {"frame of use case 10: the rebate profile's side 6", 10, 0, 6, true},
                            {"frame of use case 30: no profile's side", 30, 0, 6, false},
                            {"frame: the rebate profile's side 4 only", 8, 0, 4, false},
                            {"vent: own rebate on side 4", 31, 4, 0, true},
                            {"vent: own rebate on side 6 only", 31, 6, 0, false}};
    AddRebateWidths(L"FALZ-U", 30398, 50.0, 50.0, 0.0, 0.0);
    for (const SCase& c : aCases) {
        CCloserBar bar(c.lUseCase, 40);
        // With 0 the bar gets no rebate, which leaves the rebate profile as the one possible
        // source of an overlap side.
        if (c.lBarSide != 0)
            bar.m_bar.Rebate(c.lBarSide, 3, 3.0, 0.0, 3);
        CTestBarBuilder rebate(8, 500.0, L"FALZ-U", 40);
        if (c.lProfileSide != 0)
            rebate.Rebate(c.lProfileSide, 3, 3.0, 0.0, 3);
        bar.m_pLeaf->SetRebateProfiles(rebate.Piece(), rebate.Piece());
        bar.m_pLeaf->SetOpeningDirection(30398, 30398);
        CPbzFittingPart* pPart = bar.Part(30, 0);
        pPart->SetInstallType(30368);
        CTarmexTopDoorCloserHelper helper(bar.Closer(21, pPart, OneLong(L"WorkSide", 3)), bar.m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init()) << c.pszCase;
        CPbzWorkArticleData row = CloserDistanceRow(L"0", L"0", L"600", L"0");
        helper.SetExInfo(&row);
        helper.SetRefPointChangeParameter();
        CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 10}, {2, 20}})};
        EXPECT_EQ(helper.ChangeMeasures(vctMacros), c.bChanged) << c.pszCase;
    }
}

// For the codes 31415 and 31416 SetExInfo writes nothing into the working, and ChangeMeasures
// still answers true while leaving the macro as it was. A caller can therefore not conclude from
// true that a measure has changed.
TEST_F(TopDoorCloserRulesTest, TheSelectorCodesKeepTheirRowDistancesAndMacrosAndAShortMacroGainsNoMeasures)
{
    AddRebateWidths(L"FALZ-X", 30398, 50.0, 50.0, 0.0, 0.0);
    struct SCase
    {
        long lCode;
        bool bRewritten;
    };
    const SCase aCases[] = {{31415, false}, {31416, false}, {30000, true}};
    for (const SCase& c : aCases) {
        CCloserBar bar(8, 40);
        bar.m_bar.Piece()->SetWidth(200.0);
        bar.m_bar.Rebate(6, 3, 3.0, 0.0, 3);
        CTestBarBuilder rebate(8, 500.0, L"FALZ-X", 40);
        bar.m_pLeaf->SetRebateProfiles(rebate.Piece(), rebate.Piece());
        bar.m_pLeaf->SetOpeningDirection(30398, 30398);
        CPbzFittingPart* pPart = bar.Part(30, c.lCode);
        pPart->SetInstallType(30366);
        CPbzWorking* pWorking = bar.Closer(21, pPart, OneLong(L"WorkSide", 3));
        CTarmexTopDoorCloserHelper helper(pWorking, bar.m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init());
        // The row's texts see only "Dummy" = 100.
        CPbzWorkArticleData row = CloserDistanceRow(L"Dummy * 30", L"Dummy", L"Dummy * 24.5", L"0");
        helper.SetExInfo(&row);
        const CEavAttrList& exInfo = pWorking->GetExInfoAttr();
        // The extra info is expected to be empty exactly for the two codes that are not rewritten.
        EXPECT_EQ(exInfo.IsEmpty(), !c.bRewritten) << c.lCode;
        if (c.bRewritten) {
            EXPECT_EQ(exInfo.GetDouble(L"UseCaseDistance"), 3000.0);
            EXPECT_EQ(exInfo.GetDouble(L"RowDistance"), 100.0);
            EXPECT_EQ(exInfo.GetDouble(L"MainPartDistance"), 2450.0);
            EXPECT_EQ(exInfo.GetDouble(L"RowShift"), 0.0);
        }
        // M = 2450 - 500 = 1950 < T = 2000 < M + R: measure 2 and the formulas of indices 1 and 3; a macro of
        // three measures gets no others.
        CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 10}, {2, 20}, {3, 30}})};
        EXPECT_TRUE(helper.ChangeMeasures(vctMacros)) << c.lCode;
        const Masses after = vctMacros[0].GetMasses();
        // A crossing of the bar's edge sets measures 4 and 6 to 0 in a longer macro. Here they do
        // not exist and must not be created, so the size stays 3.
        EXPECT_EQ(after.size(), 3u) << c.lCode;
        EXPECT_EQ(after.at(2), c.bRewritten ? 1950 : 20) << c.lCode;
        // In the table above the same crossing turned index 1 from 10 into 16 for a macro of six
        // measures; with three measures it remains 10.
        EXPECT_EQ(after.at(1), 10) << c.lCode;
    }
}

// The result is read from measure 2 alone: each article's rows give a different number, so 2500,
// 2200 or 2900 tells which part was taken as the main part.
TEST_F(TopDoorCloserRulesTest, TheMainPartIsTheFirstFlaggedPartOnAHorizontalBarOfTheTargetUseCase)
{
    // Rows of work type 21: TS-A gives 3000 - 500, TS-B 3000 - 800, TS-1 (the closer's own article)
    // 3000 - 100; TS-NONE has none. Without row distance, install type 30366: measure 2 is the main
    // part's use-case distance less its main-part distance; without main part the user is asked (no).
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO WorkType21A (Article, InstallationType, Macro, PBZUseCaseID, ReferencPoint, TableNumber, "
                L"[Type], WorkNumber) VALUES ('TS-A', 30404, 105, 100, 'AOL', 1, 0, 11), ('TS-B', 30404, 105, 100, 'AOL', 1, 0, 12), "
                L"('TS-1', 30404, 105, 100, 'AOL', 1, 0, 13)");
    // The two tables belong together through WorkNumber: 11 is TS-A, 12 is TS-B and 13 is TS-1.
    // "Distance" less "Mass2" gives the numbers the cases expect, for instance 3000 - 800 = 2200
    // for TS-B.
    sql.Execute(L"INSERT INTO WorkType21B (Distance, InstallationType, Mass2, Mass4, Mass6, WorkNumber) VALUES "
                L"('3000', 30404, '500', '0', '0', 11), ('3000', 30404, '800', '0', '0', 12), ('3000', 30404, '100', '0', '0', 13)");
    struct SMain
    {
        const wchar_t* pszArticle;
        bool bMain;
        const wchar_t* pszInstallVent; // null: absent
        std::vector<std::pair<long, long>> vctWorkings; // use case and position code of each working's bar
    };
    struct SCase
    {
        const char* pszCase;
        long lUseCase;
        long lCode;
        const wchar_t* pszInstallVent;
        std::vector<std::pair<long, long>> vctOuterFrames; // sub use case, use case
        std::vector<SMain> vctMains;
        long lMeasure2; // -1: asked, no main part
    };
    const std::pair<long, long> horizontalVent{31, 2};
    // A frame's closer looks for a main part on a vent (31), a vent's closer for one on the outer
    // frame's use case, from sub use case 2 first and from 5 when there is no 2. Low bits 2 and 4
    // count as horizontal, 1 does not. A working on the wrong bar is skipped and the next one
    // tried. Parts of the closer's own leaf come first: TS-B wins with 2200 although TS-A stands
    // before it. When no such part exists, the other leaf's is taken.
    const SCase aCases[] = {
        {"a main part on a horizontal vent", 8, 0, nullptr, {}, {{L"TS-A", true, nullptr, {horizontalVent}}}, 2500},
        {"a horizontal vent, low bits 4", 8, 0, nullptr, {}, {{L"TS-A", true, nullptr, {{31, 4}}}}, 2500},
        {"not flagged", 8, 0, nullptr, {}, {{L"TS-A", false, nullptr, {horizontalVent}}}, -1},
        {"the closer's own article", 8, 0, nullptr, {}, {{L"TS-1", true, nullptr, {horizontalVent}}}, -1},
        {"the closer's own article, code 31445", 8, 31445, nullptr, {}, {{L"TS-1", true, nullptr, {horizontalVent}}}, 2900},
        {"a vertical bar", 8, 0, nullptr, {}, {{L"TS-A", true, nullptr, {{31, 1}}}}, -1},
        {"a bar of another use case", 8, 0, nullptr, {}, {{L"TS-A", true, nullptr, {{8, 2}}}}, -1},
        {"the first fitting working", 8, 0, nullptr, {}, {{L"TS-A", true, nullptr, {{31, 1}, {8, 2}, horizontalVent}}}, 2500},
        {"a lookup without rows: the next part", 8, 0, nullptr, {},
         {{L"TS-NONE", true, nullptr, {horizontalVent}}, {L"TS-A", true, nullptr, {horizontalVent}}}, 2500},
        {"the same leaf first", 8, 0, L"ActiveLeaf", {},
         {{L"TS-A", true, L"PassiveLeaf", {horizontalVent}}, {L"TS-B", true, L"ActiveLeaf", {horizontalVent}}}, 2200},
        {"no part of the same leaf: any", 8, 0, L"ActiveLeaf", {}, {{L"TS-A", true, L"PassiveLeaf", {horizontalVent}}}, 2500},
        {"a vent: the outer frame of sub use case 2", 31, 0, nullptr, {{2, 8}, {5, 10}}, {{L"TS-A", true, nullptr, {{8, 2}}}}, 2500},
        {"a vent: not the frame of sub use case 5", 31, 0, nullptr, {{2, 8}, {5, 10}}, {{L"TS-A", true, nullptr, {{10, 2}}}}, -1},
        {"a vent: else the frame of sub use case 5", 31, 0, nullptr, {{5, 10}}, {{L"TS-A", true, nullptr, {{10, 2}}}}, 2500},
        {"a vent without outer frame", 31, 0, nullptr, {}, {{L"TS-A", true, nullptr, {horizontalVent}}}, -1},
    };
    for (const SCase& c : aCases) {
        CCloserBar bar(c.lUseCase, 40);
        bar.m_bar.Piece()->SetCreator(&m_creator);
        // An overlap of 0 on both sides makes the overlap side known, without which nothing is
        // rewritten, and adds nothing to the measure.
        bar.m_bar.Rebate(4, 3, 0.0, 0.0, 3).Rebate(6, 3, 0.0, 0.0, 3);
        // Holds outer frames and the main parts' bars together. The leaf and the workings refer to
        // their pieces, so the bars have to stay alive and in place until the helper is done.
        std::vector<std::unique_ptr<CTestBarBuilder>> vctBars;
        for (const auto& [lSub, lFrameUseCase] : c.vctOuterFrames) {
            vctBars.push_back(std::make_unique<CTestBarBuilder>(lFrameUseCase, 1000.0, L"480030", 40));
            bar.m_pLeaf->AddOuterFrame(vctBars.back()->Piece(), lSub);
        }
        for (const SMain& main : c.vctMains) {
            CPbzFittingPart* pMain = bar.Part(30, 0, main.pszArticle);
            pMain->SetMainPart(main.bMain);
            if (main.pszInstallVent) {
                CEavAttrList info;
                info.AddString(L"InstallVent", main.pszInstallVent);
                pMain->SetInfo(info);
            }
            for (const auto& [lBarUseCase, lPositionCode] : main.vctWorkings) {
                vctBars.push_back(std::make_unique<CTestBarBuilder>(lBarUseCase, 1000.0, L"480020", 40));
                vctBars.back()->Piece()->SetPositionCode(lPositionCode);
                vctBars.back()->Piece()->SetCreator(&m_creator);
                AddFittingWorking(*vctBars.back()->Piece(), PBZ::eSortDoorFitting, 21, pMain);
            }
        }
        // Added after the candidates, with the article TS-1. This is the article the search leaves
        // out, except for code 31445, where a main part of the same article gives 3000 - 100 =
        // 2900.
        CPbzFittingPart* pCloser = bar.Part(30, c.lCode, L"TS-1");
        pCloser->SetInstallType(30366);
        if (c.pszInstallVent) {
            CEavAttrList info;
            info.AddString(L"InstallVent", c.pszInstallVent);
            pCloser->SetInfo(info);
        }
        CTarmexTopDoorCloserHelper helper(bar.Closer(21, pCloser), bar.m_bar.Piece(), nullptr);
        ASSERT_TRUE(helper.Init()) << c.pszCase;
        // All distances are 0, so there is no row distance and nothing from the row itself enters
        // measure 2; what is left is the main part's lookup.
        CPbzWorkArticleData row = CloserDistanceRow(L"0", L"0", L"0", L"0");
        helper.SetExInfo(&row);
        helper.SetRefPointChangeParameter();
        const size_t nAsked = m_ui.Get().GetQuestions().size();
        // With the answer no ChangeMeasures gives up and reports false, so the measure is checked
        // just for the cases that found a main part.
        if (c.lMeasure2 < 0)
            m_ui.Get().QueueAnswer(IDNO);
        CTVector<CTarmexMacro> vctMacros = {Macro(105, {{1, 10}, {2, 20}})};
        EXPECT_EQ(helper.ChangeMeasures(vctMacros), c.lMeasure2 >= 0) << c.pszCase;
        // A main part that was found must not lead to a question, so the count is checked in both
        // directions.
        EXPECT_EQ(m_ui.Get().GetQuestions().size() - nAsked, c.lMeasure2 < 0 ? 1u : 0u) << c.pszCase;
        if (c.lMeasure2 >= 0) {
            EXPECT_EQ(vctMacros[0].GetMasses().at(2), c.lMeasure2) << c.pszCase;
        }
    }
}
