// The profiled notch, the cut-back, the locking-bar notch and the glass support: their keys, measures
// and side marks, and the joints none of the six joint workings of this family can work.

#include "JointWorkingsIIIFixture.h"

#include "eav/EavTracer.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/PbzWorkerTables.h"
#include "workings/joint/TarmexCutBack.h"
#include "workings/joint/TarmexGlassSupport.h"
#include "workings/joint/TarmexLockingBarNotch.h"
#include "workings/joint/TarmexProfiledNotch.h"
#include "workings/joint/TarmexTCleatHole.h"
#include "workings/joint/TarmexTCleatMarking.h"

#include <numbers>

namespace {

constexpr double s_dRight = std::numbers::pi / 2.0;

class JointNotchesIIITest : public CJointWorkingsIIITest
{
protected:
    // Runs SetWorkingConditions, and when it holds SetFormulaMeasure and SetRefPointChangeParameter.
    template <class T>
    bool Run(CProbe<T>& working)
    {
        working.SetWorking(LastWorking());
        if (!working.SetWorkingConditions())
            return false;
        working.SetFormulaMeasure();
        working.SetRefPointChangeParameter();
        return true;
    }
};

} // namespace

TEST_F(JointNotchesIIITest, ProfiledNotchWithinATenthOfARadianOfARightAngle)
{
    for (const auto& [dAngle, bWorked] : {std::pair{s_dRight + 0.1, true}, {s_dRight - 0.1, true}, {s_dRight + 0.11, false}}) {
        JointBar(12, 3, 210, 400.0, dAngle);
        Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideRight, PBZ::eSideNone);
        CProbe<CTarmexProfiledNotch> notch(Bar().Piece());
        EXPECT_EQ(Run(notch), bWorked) << dAngle;
    }
}

TEST_F(JointNotchesIIITest, ProfiledNotchTakesTheMiddleAsTheStart)
{
    JointBar(12, 3, 210, 500.0);
    Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideRight, PBZ::eSideNone);
    CProbe<CTarmexProfiledNotch> notch(Bar().Piece());
    ASSERT_TRUE(Run(notch));
    EXPECT_EQ(KeyOf(notch), "NotchType=2|ReinforceInside=0|ConnWeltOutside=0|SystemType=LumenoS");
    EXPECT_EQ(notch.GetJointingType(), 3);
    EXPECT_EQ(notch.Marks(), "");

    // Beyond the middle the next side counts: none refuses the joint.
    JointBar(12, 3, 210, 500.01);
    Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideRight, PBZ::eSideNone);
    CProbe<CTarmexProfiledNotch> far(Bar().Piece());
    EXPECT_FALSE(Run(far));
}

TEST_F(JointNotchesIIITest, ProfiledNotchKeysTheRebateFaceAndTheSystemFamily)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem, lProfileType, lDirection;
        double dPosition;
        const wchar_t* pszConnArticle;
        const char* pszKey;
    };
    const SCase aCases[] = {
        {"back side", 12, 1, 5, 400.0, L"470010", "NotchType=2|ReinforceInside=0|ConnWeltOutside=BackSide|SystemType=LumenoS"},
        {"front side", 12, 1, 3, 400.0, L"470010", "NotchType=2|ReinforceInside=0|ConnWeltOutside=FrontSide|SystemType=LumenoS"},
        {"at the connected face", 12, 1, 5, 12.05, L"470010", "NotchType=2|ReinforceInside=0|ConnWeltOutside=0|SystemType=LumenoS"},
        {"Ovin, 1150", 55, 1150, 0, 400.0, L"470010", "NotchType=2|ProfileType=Riegel-Rahmen|ConnWeltOutside=0|SystemType=Ovin/Dorvik"},
        {"Ovin, change flag", 55, 1, 0, 400.0, L"CHANGE", "NotchType=2|ReinforceInside=0|ConnWeltOutside=3|SystemType=Ovin/Dorvik"},
    };
    for (const SCase& c : aCases) {
        JointBar(c.lSystem, 3, 210, c.dPosition, s_dRight, c.pszConnArticle);
        Bar().Piece()->SetProfileType(c.lProfileType);
        Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideLeft, PBZ::eSideNone);
        Conn().SetFalz(PBZ::eSideLeft, CPbzFalz(1, 20.0, 5.0, c.lDirection));
        CProbe<CTarmexProfiledNotch> notch(Bar().Piece());
        ASSERT_TRUE(Run(notch)) << c.pszCase;
        EXPECT_EQ(KeyOf(notch), c.pszKey) << c.pszCase;
    }
}

TEST_F(JointNotchesIIITest, ProfiledNotchMeasures)
{
    JointBar(12, 3, 210, 900.0);
    Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideNone, PBZ::eSideLeft);
    Bar().Piece()->SetOutReinforce(4.0);
    Conn().SetDepth(72.0);
    Conn().SetFalz(PBZ::eSideLeft, CPbzFalz(1, 20.0, 5.0, 0));
    CProbe<CTarmexProfiledNotch> notch(Bar().Piece());
    ASSERT_TRUE(Run(notch));
    CEavAttrList measures = notch.Measures();
    EXPECT_EQ(measures.GetDouble(L"ReinforceOutside"), 4.0);
    // The joint's own distance to the face (100 - 12) wins over the rebate's 20.
    EXPECT_EQ(measures.GetDouble(L"ConnWelt"), 88.0);
    EXPECT_EQ(measures.GetDouble(L"ConnDepth"), 72.0);
    EXPECT_EQ(measures.GetDouble(L"ConnWeltDe"), 5.0);
    EXPECT_EQ(notch.Marks(), "AE");

    // A WF system never counts the reinforcement.
    JointBar(56, 3, 210, 400.0);
    Bar().GetJoint(0)->SetPrevNextSide(PBZ::eSideLeft, PBZ::eSideNone);
    Bar().Piece()->SetOutReinforce(4.0);
    CProbe<CTarmexProfiledNotch> wf(Bar().Piece());
    ASSERT_TRUE(Run(wf));
    EXPECT_EQ(wf.Measures().GetDouble(L"ReinforceOutside", -1.0), 0.0);

    for (long lSystem : {68L, 79L, 194L, 203L, 12L}) {
        JointBar(lSystem, 3, 210);
        CTarmexProfiledNotch refused(Bar().Piece());
        EXPECT_EQ(refused.CanWorked(), lSystem == 12) << lSystem;
    }
}

TEST_F(JointNotchesIIITest, CutBackKeysTheMachineAxesAtARightAngleOnly)
{
    struct SCase
    {
        long lMachineType;
        double dAngle;
        const char* pszKey;
        double dAngleMeasure;
    };
    for (const SCase& c : {SCase{30343, s_dRight, "PbzType=5 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{30345, s_dRight, "PbzType=4 Achsen|ProfileType=-1|CleatType=2|ConnProfileType=-1", 90.0},
                           SCase{30343, 100.0 * std::numbers::pi / 180.0, "Dummy=-1|ProfileType=-1|CleatType=4|ConnProfileType=-1", 80.0},
                           SCase{30343, 120.0 * std::numbers::pi / 180.0, "Dummy=-1|ProfileType=-1|CleatType=4|ConnProfileType=-1", 60.0}}) {
        m_creator.SetMachineType(c.lMachineType);
        JointBar(12, 1, 204, 995.0, c.dAngle);
        CProbe<CTarmexCutBack> cut(Bar().Piece());
        ASSERT_TRUE(Run(cut));
        EXPECT_EQ(KeyOf(cut), c.pszKey) << c.lMachineType;
        EXPECT_NEAR(cut.Measures().GetDouble(L"Angle"), c.dAngleMeasure, 1e-9) << c.lMachineType;
        EXPECT_EQ(cut.Measures().GetDouble(L"Zugabe"), 0.5);
    }

    JointBar(12, 1, 204);
    for (const auto& [dReinforce, bWorked] : {std::pair{0.001, false}, {0.0, true}}) {
        Bar().Piece()->SetInReinforce(dReinforce);
        CTarmexCutBack cut(Bar().Piece());
        EXPECT_EQ(cut.CanWorked(), bWorked) << dReinforce;
    }
}

TEST_F(JointNotchesIIITest, CutBackDropsTheConnectedWeltOfAnOppositeRebate)
{
    struct SCase
    {
        long lDirection, lConnDirection;
        double dConnWelt;
    };
    for (const SCase& c : {SCase{3, 5, 0.0}, SCase{2, 5, 17.0}, SCase{5, 5, 17.0}}) {
        JointBar(12, 1, 204, 5.0);
        // The joint lies on side 6; the rebates opposite: the bar's 4, the connected profile's end (2).
        Bar().Piece()->SetFalz(PBZ::eSideLeft, CPbzFalz(1, 10.0, 6.0, c.lDirection));
        Conn().SetFalz(PBZ::eSideEnd, CPbzFalz(1, 17.0, 4.0, c.lConnDirection));
        CProbe<CTarmexCutBack> cut(Bar().Piece());
        ASSERT_TRUE(Run(cut));
        EXPECT_EQ(cut.Measures().GetDouble(L"ConnWelt"), c.dConnWelt) << c.lDirection;
        EXPECT_EQ(cut.Measures().GetDouble(L"Welt"), 10.0);
        // Near the start at a right angle: only the rebate of direction 5 turns front and back.
        EXPECT_EQ(cut.Marks(), c.lDirection == 5 ? "OU" : "") << c.lDirection;
    }
}

TEST_F(JointNotchesIIITest, LockingBarNotchKeys)
{
    struct SCase
    {
        const char* pszCase;
        long lWorkingType, lUseCase;
        const wchar_t* pszArticle;
        const char* pszKey;
    };
    const SCase aCases[] = {
        {"door leaf", 257, 166, L"470010", "System=12|ProfileType=Tuerfluegel|Dummy=-1|Dummy=-1"},
        {"other use case", 257, 12, L"470010", "System=12|ProfileType=-1|Dummy=-1|Dummy=-1"},
        {"double vent", 212, 27, L"VENT271", "System=12|ProfileType=Stulpfluegel,aufschlag|Dummy=-1|Dummy=-1"},
        {"groove shift false", 212, 27, L"GROOVE", "System=12|ProfileType=Fluegel,aufschlag|Dummy=-1|Dummy=-1"},
    };
    for (const SCase& c : aCases) {
        NewBar(c.lUseCase, 1000.0, c.pszArticle).Joint(6, 2, 10.0, 9).Working(2, c.lWorkingType, 6, 0);
        Bar().Piece()->SetProfileType(271);
        CProbe<CTarmexLockingBarNotch> notch(Bar().Piece());
        ASSERT_TRUE(Run(notch)) << c.pszCase;
        EXPECT_EQ(KeyOf(notch), c.pszKey) << c.pszCase;
        EXPECT_EQ(notch.GetJointingType(), 2);
    }
}

TEST_F(JointNotchesIIITest, LockingBarNotchHalvesAMitreAtBothEnds)
{
    for (double dPosition : {10.0, 990.0}) {
        NewBar(166).Joint(6, 2, dPosition, 9).Working(2, 257, 6, 0);
        CProbe<CTarmexLockingBarNotch> notch(Bar().Piece());
        ASSERT_TRUE(Run(notch));
        EXPECT_EQ(notch.Measures().GetDouble(L"Angle"), 45.0) << dPosition;
        EXPECT_EQ(notch.Marks(), dPosition > 500.0 ? "AE" : "") << dPosition;
    }
}

TEST_F(JointNotchesIIITest, LockingBarNotchRefusesSmokeVentsOfFieldType11)
{
    struct SCase
    {
        long lFieldType, lPositionCode, lConnPositionCode;
        bool bWorked;
    };
    for (const SCase& c : {SCase{11, 0x10, 0, false}, SCase{11, 0, 0x11, false}, SCase{11, 0, 0, true}, SCase{3, 0x10, 0, true},
                           SCase{0, 0x10, 0, true}}) {
        NewBar(166);
        if (c.lFieldType) {
            Bar().Field(1, 0);
            Bar().GetField(1)->SetTypeNumber(c.lFieldType);
        }
        Bar().Joint(6, 2, 10.0, 9).Working(2, 257, 6, 0);
        Bar().Piece()->SetPositionCode(c.lPositionCode);
        Conn().SetPositionCode(c.lConnPositionCode);
        CProbe<CTarmexLockingBarNotch> notch(Bar().Piece());
        EXPECT_EQ(Run(notch), c.bWorked) << c.lFieldType << "/" << c.lPositionCode << "/" << c.lConnPositionCode;
    }
}

TEST_F(JointNotchesIIITest, GlassSupportKeysAndMeasures)
{
    JointBar(12, 11, 232, 615.0);
    CEavAttrList info;
    info.AddString(L"GlassSupport", L"Tragklotz");
    info.AddString(L"WorkingField", L"Feld 1");
    LastWorking()->SetWorkingInfo(info);
    CProbe<CTarmexGlassSupport> support(Bar().Piece());
    ASSERT_TRUE(Run(support));
    EXPECT_EQ(KeyOf(support), "System=12|GlassSupport=Tragklotz|WorkingField=Feld 1|Dummy=-1");
    EXPECT_EQ(support.GetJointingType(), 6);
    EXPECT_EQ(support.Measures().GetDouble(L"M1"), 615.0);
    EXPECT_EQ(support.Measures().GetDouble(L"ConnChamber"), 24.0);

    // Without the working info the kind keeps the cleared value and condition 3 its name.
    JointBar(30, 3, 232);
    Bar().Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(10));
    CProbe<CTarmexGlassSupport> bare(Bar().Piece());
    ASSERT_TRUE(Run(bare));
    EXPECT_EQ(KeyOf(bare), "System=30|GlassSupport=-1|Dummy=-1|Dummy=-1");
    EXPECT_EQ(bare.Marks(), "AE");

    for (const auto& [dReinforce, bWelt] : {std::pair{0.1, false}, {0.2, true}}) {
        JointBar(12, 4, 232);
        Bar().Piece()->SetOutReinforce(dReinforce);
        Conn().SetFalz(PBZ::eSideEnd, CPbzFalz(1, 21.0, 5.0, 0));
        CProbe<CTarmexGlassSupport> butt(Bar().Piece());
        ASSERT_TRUE(Run(butt));
        EXPECT_EQ(butt.Measures().GetDouble(L"ConnWelt", -1.0), bWelt ? 21.0 : -1.0) << dReinforce;
    }

    // A mitre turns start and end by the host working's own side.
    JointBar(12, 2, 232);
    LastWorking()->SetProfileSide(PBZ::eSideEnd);
    CProbe<CTarmexGlassSupport> mitre(Bar().Piece());
    ASSERT_TRUE(Run(mitre));
    EXPECT_EQ(mitre.Marks(), "AE");
}

TEST_F(JointNotchesIIITest, AJointWithoutConnectionOrPartnerGivesNoMacrosAndNoException)
{
    for (long lType : {204L, 206L, 207L, 210L, 212L, 232L, 243L, 257L}) {
        NewBar(166).Working(2, lType, 6, -1);
        CTVector<CTarmexMacro> vctMacros;
        auto pfnEntry = CPbzWorkerTables::GetCurrent().FindJoint(lType);
        ASSERT_NE(pfnEntry, nullptr) << lType;
        EXPECT_NO_THROW(pfnEntry(Bar().Piece(), LastWorking(), vctMacros)) << lType;
        EXPECT_TRUE(vctMacros.empty()) << lType;

        // A joint whose partner lies on no side is as incomplete.
        NewBar(166).Joint(6, 6, 400.0, 9).Working(2, lType, 6, 0);
        Bar().GetJoint(0)->GetPartnerConnection()->SetConnectionSide(nullptr);
        vctMacros.clear();
        EXPECT_NO_THROW(pfnEntry(Bar().Piece(), LastWorking(), vctMacros)) << lType;
        EXPECT_TRUE(vctMacros.empty()) << lType;
    }
}
