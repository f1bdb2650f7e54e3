// The T-cleat holes and marking: which joints they work, their keys, the hole distances, the mirrored
// macros of systems 30, 46 and 235 and the cleat-width question.

#include "JointWorkingsIIIFixture.h"

#include "pbz/PbzCancelException.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/joint/TarmexTCleatHole.h"
#include "workings/joint/TarmexTCleatMarking.h"

#include <numbers>

namespace {

class TCleatTest : public CJointWorkingsIIITest
{
protected:
    // Keys working 207 (or 206/243 with the marking) at joint 0; false when refused.
    template <class T = CTarmexTCleatHole>
    bool Classify(std::string& strKey, long& lJointID)
    {
        T working(Bar().Piece());
        working.SetWorking(LastWorking());
        const bool bWorked = working.SetWorkingConditions();
        strKey = KeyOf(working);
        lJointID = working.GetJointingType();
        return bWorked;
    }
    template <class T = CTarmexTCleatHole>
    CEavAttrList Measure()
    {
        CProbe<T> working(Bar().Piece());
        working.SetWorking(LastWorking());
        working.SetFormulaMeasure();
        return working.Measures();
    }
    void SetConnectors(std::initializer_list<const wchar_t*> lstArticles)
    {
        CTVector<CPbzConnector> vct;
        for (const wchar_t* psz : lstArticles)
            vct.emplace_back(psz, 0);
        Bar().GetJoint(0)->SetConnectors(vct);
    }
};

} // namespace

TEST_F(TCleatTest, OnlyButtThroughFittedAndThroughJointsTakeTCleats)
{
    for (long lType : {1L, 2L, 3L, 5L, 6L, 11L}) {
        JointBar(12, lType, 207);
        CTarmexTCleatHole hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        CTarmexTCleatMarking marking(Bar().Piece());
        marking.SetWorking(LastWorking());
        const bool bExpected = lType == 3 || lType == 5 || lType == 6;
        EXPECT_EQ(hole.CanWorked(), bExpected) << lType;
        EXPECT_EQ(marking.CanWorked(), bExpected) << lType;
    }
}

TEST_F(TCleatTest, HoleKeys)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem;
        const wchar_t* pszConnArticle;
        double dConnChamber;
        long lDoorSystem;
        const char* pszKey;
    };
    const SCase aCases[] = {
        {"BS, inner width 26.0: complete", 90, L"IW26", 80.0, 0, "System=90|ProfileType=OuterFrame|CleatType=0|ConnInnerWidth=26"},
        {"BS, 26.0001: cleared, 54.0 not above the limit", 90, L"IW260001", 54.0, 0, "DoubleHole=0|Dummy=-1|CleatType=0|Dummy=-1"},
        {"BS, 26.0001: cleared, 54.1 a double hole", 90, L"IW260001", 54.1, 0, "DoubleHole=1|Dummy=-1|CleatType=0|Dummy=-1"},
        {"chamber 74.1 is no double hole", 12, L"470010", 74.1, 0, "DoubleHole=0|Dummy=-1|CleatType=0|Dummy=-1"},
        {"chamber 74.11 is", 12, L"470010", 74.11, 0, "DoubleHole=1|Dummy=-1|CleatType=0|Dummy=-1"},
        {"system 30 from 72.1 on", 30, L"470010", 72.11, 0, "DoubleHole=1|System=Ovin/Dorvik|CleatType=0|Dummy=-1"},
        {"system 46 at 72.1", 46, L"470010", 72.1, 0, "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|Dummy=-1"},
        {"a door system mapped to 30 keeps the 74.1 limit", 12, L"470010", 72.11, 1030,
         "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|Dummy=-1"},
        {"a door system mapped above 1000 is not taken", 12, L"470010", 72.11, 1099, "DoubleHole=0|Dummy=-1|CleatType=0|Dummy=-1"},
    };
    for (const SCase& c : aCases) {
        JointBar(c.lSystem, 6, 207, 400.0, std::numbers::pi / 2.0, c.pszConnArticle, c.dConnChamber);
        if (c.lDoorSystem) {
            Bar().Field(1, 0);
            Bar().GetField(1)->SetDoorSystem(c.lDoorSystem, 0);
        }
        std::string strKey;
        long lJointID = 0;
        EXPECT_TRUE(Classify(strKey, lJointID)) << c.pszCase;
        EXPECT_EQ(strKey, c.pszKey) << c.pszCase;
        EXPECT_EQ(lJointID, 6) << c.pszCase;
    }
}

TEST_F(TCleatTest, HoleKeysByProfileClass)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem, lType;
        double dInReinforce;
        const wchar_t* pszArticle;
        long lConnType, lConnUseCase, lConnPositionCode;
        const wchar_t* pszConnArticle;
        const char* pszKey;
    };
    const SCase aCases[] = {
        {"corner post", 12, 63, 0.0, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|Dummy=-1|CleatType=0|ProfileType=Eckpfosten 90° aussen"},
        {"Ovin static mullion", 55, 59, 0.2, L"470010", 1, 9, 0, L"470010", "System=55|ProfileType=Pfosten Statik innen|CleatType=0|Dummy=-1"},
        {"Ovin, no inner reinforcement", 55, 59, 0.1, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|Dummy=-1"},
        {"Pivora vent", 12, 553, 0.0, L"470010", 1, 9, 0, L"470010", "DoubleHole=0|Dummy=-1|CleatType=0|ProfileType=Pivora"},
        {"Ovin bottom rail 604", 55, 1, 0.0, L"470010", 604, 9, 0, L"470010",
         "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|ConnProfileType=SockelEinsatzKammerUnten"},
        {"Ovin bottom rail 85, wide", 55, 1, 0.0, L"SIDE149", 85, 9, 0, L"W100",
         "DoubleHole=0|System=Ovin/Dorvik|CleatType=0|ConnProfileType=SockelEinsatzKammerUnten_Breit"},
        {"Ovin bottom rail 85, narrow", 55, 1, 0.0, L"SIDE78", 85, 9, 0, L"W100",
         "DoubleHole=0|ConnProfileWidth=100|CleatType=0|ConnProfileType=SockelEinsatzKammerUnten_Schmal"},
    };
    for (const SCase& c : aCases) {
        NewBar(8, 1000.0, c.pszArticle, c.lSystem).Joint(6, 6, 400.0, c.lConnUseCase).Working(2, 207, 6, 0);
        Bar().Piece()->SetProfileType(c.lType);
        Bar().Piece()->SetInReinforce(c.dInReinforce);
        Conn().SetArticleNo(c.pszConnArticle);
        Conn().SetProfileType(c.lConnType);
        Conn().SetPositionCode(c.lConnPositionCode);
        Conn().SetChamber(24.0);
        std::string strKey;
        long lJointID = 0;
        EXPECT_TRUE(Classify(strKey, lJointID)) << c.pszCase;
        EXPECT_EQ(strKey, c.pszKey) << c.pszCase;
    }
}

TEST_F(TCleatTest, ConnectedSashBarsOfSystem202KeyInConditionTwo)
{
    for (long lConnType : {637L, 638L}) {
        JointBar(202, 6, 207);
        Conn().SetProfileType(lConnType);
        std::string strKey;
        long lJointID = 0;
        EXPECT_TRUE(Classify(strKey, lJointID));
        EXPECT_EQ(strKey, lConnType == 637 ? "System=202|ConnProfileType=Fluegelsprosse innen 50|CleatType=0|Dummy=-1"
                                           : "System=202|ConnProfileType=Fluegelsprosse aussen 50|CleatType=0|Dummy=-1");
    }
    // A sash bar itself is not worked outside the BS systems.
    JointBar(12, 6, 207);
    Bar().Piece()->SetProfileType(254);
    std::string strKey;
    long lJointID = 0;
    EXPECT_FALSE(Classify(strKey, lJointID));
}

TEST_F(TCleatTest, TheFirstConnectorWithTheParameterCounts)
{
    AddCleatData(L"C1", {{L"Width", L"20"}});
    AddCleatData(L"C2", {{L"OfProfile", L"480020"}, {L"HoleDistance", L"12.5"}});
    AddCleatData(L"C3", {{L"OfProfile", L"999999"}, {L"HoleDistance", L"99"}});
    JointBar(12, 6, 207, 400.0, std::numbers::pi / 2.0, L"470010", 80.0);
    SetConnectors({L"C1", L"C2", L"C3"});
    std::string strKey;
    long lJointID = 0;
    EXPECT_TRUE(Classify(strKey, lJointID));
    EXPECT_EQ(strKey, "DoubleHole=1|ConnectorOfProfile=480020|CleatType=0|Dummy=-1");
    EXPECT_EQ(Measure().GetDouble(L"HoleDistance"), 12.5);
}

TEST_F(TCleatTest, HoleDistances)
{
    struct SCase
    {
        const char* pszCase;
        long lSystem;
        const wchar_t* pszConnArticle;
        const wchar_t* pszCleatDistance; // nullptr: no cleat data
        double dExpected;
    };
    const SCase aCases[] = {
        {"system 30, width 73", 30, L"W73", nullptr, 7.350000000000001},
        {"system 79, width 206", 79, L"W206", nullptr, 55.400000000000006},
        {"0.05 counts as missing", 30, L"W73", L"0.05", 7.350000000000001},
        {"outside the table the cleat's 0.05 stays", 12, L"W73", L"0.05", 0.05},
        {"outside the table without cleat data", 12, L"W73", nullptr, 0.0},
        {"system 86 by the chamber", 86, L"W73", nullptr, 80.0 * 0.5 - 15.0 - 7.0},
        {"the cleat's own distance", 30, L"W73", L"0.1", 0.1},
    };
    AddCleatData(L"HD0.05", {{L"HoleDistance", L"0.05"}});
    AddCleatData(L"HD0.1", {{L"HoleDistance", L"0.1"}});
    for (const SCase& c : aCases) {
        JointBar(c.lSystem, 6, 207, 400.0, std::numbers::pi / 2.0, c.pszConnArticle, 80.0);
        if (c.pszCleatDistance)
            SetConnectors({(CString(L"HD") + c.pszCleatDistance).GetString()});
        const CEavAttrList measures = Measure();
        EXPECT_EQ(measures.GetDouble(L"HoleDistance", -1.0), c.dExpected) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"M1"), 400.0) << c.pszCase;
        EXPECT_FALSE(measures.Includes(L"ConnChamber")) << c.pszCase;
    }
    // A narrow chamber has no hole distance.
    JointBar(30, 6, 207, 400.0, std::numbers::pi / 2.0, L"W73", 72.1);
    EXPECT_FALSE(Measure().Includes(L"HoleDistance"));
}

TEST_F(TCleatTest, System86HoleDistanceByTheChamberTheTableNames)
{
    // A type-343 profile narrows "ConnChamber" and moves the position, but its hole distance is
    // still by the whole chamber; only a bottom rail's distance is by its narrowed chamber.
    struct SCase
    {
        const char* pszCase;
        const wchar_t* pszConnArticle;
        long lConnType;
        double dConnChamber;   // -1: none written
        double dHoleDistance, dM1;
    };
    const SCase aCases[] = {
        {"plain", L"470010", 1, -1.0, 80.0 * 0.5 - 15.0 - 7.0, 400.0},
        {"type 343", L"470010", 343, 75.0, 80.0 * 0.5 - 15.0 - 7.0, 397.5},
        {"bottom rail", L"RAIL4", 85, 76.0, 76.0 * 0.5 - 15.0 - 7.0, 398.0},
    };
    for (const SCase& c : aCases) {
        JointBar(86, 6, 207, 400.0, std::numbers::pi / 2.0, c.pszConnArticle, 80.0);
        Conn().SetProfileType(c.lConnType);
        const CEavAttrList measures = Measure();
        EXPECT_EQ(measures.GetDouble(L"HoleDistance", -1.0), c.dHoleDistance) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"ConnChamber", -1.0), c.dConnChamber) << c.pszCase;
        EXPECT_EQ(measures.GetDouble(L"M1"), c.dM1) << c.pszCase;
    }
}

TEST_F(TCleatTest, BottomRailsMoveThePositionByTheConnectorDeviation)
{
    JointBar(30, 6, 207, 400.0, std::numbers::pi / 2.0, L"470010", 60.0);
    Conn().SetProfileType(85);
    const CEavAttrList measures = Measure();
    EXPECT_EQ(measures.GetDouble(L"ConnChamber"), 60.0);
    EXPECT_EQ(measures.GetDouble(L"M1"), 400.0);
    EXPECT_TRUE(measures.Includes(L"HoleDistance"));

    Conn().SetArticleNo(L"861402"); // held 5 mm off the middle
    EXPECT_EQ(Measure().GetDouble(L"M1"), 402.5);
    Conn().SetProfileRotation(PBZ::eRot5);
    EXPECT_EQ(Measure().GetDouble(L"M1"), 397.5);
}

TEST_F(TCleatTest, Systems30And46MirrorEveryRowOrOnlyMacro500OfAReinforcedBar)
{
    // Keys: unreinforced and reinforced bars of system 30.
    for (const wchar_t* pszPair2 : {L"System", L"ProfileVerstAussen"}) {
        const wchar_t* pszValue = CString(pszPair2) == L"System" ? L"Ovin/Dorvik" : L"1";
        AddJointRule(2201, 207, 6, {L"DoubleHole", L"0", pszPair2, pszValue, L"CleatType", L"0"}, 100, {L"M1*10", L"Chamber*10", L"42"});
        AddJointRule(2202, 207, 6, {L"DoubleHole", L"0", pszPair2, pszValue, L"CleatType", L"0"}, 500, {L"M1*10", L"Chamber*10", L"7"});
    }
    JointBar(30, 6, 207);
    {
        CTarmexTCleatHole hole(Bar().Piece());
        const CTVector<CTarmexMacro> vctMacros = hole.Go(LastWorking());
        // The copies carry all twelve formulas of their row (the empty ones as 0); the job writes only
        // the measures the macro takes.
        ASSERT_EQ(vctMacros.size(), 4u);
        EXPECT_EQ(MeasuresOf(vctMacros[0]), "100:4000,240,42 AOL");
        EXPECT_EQ(MeasuresOf(vctMacros[1]), "500:4000,240,7 AOL");
        EXPECT_EQ(MeasuresOf(vctMacros[2]), "100:4000,240,42,0,0,0,0,0,0,0,0,0 AUL");
        EXPECT_EQ(MeasuresOf(vctMacros[3]), "500:4000,240,7,0,0,0,0,0,0,0,0,0 AUL");
    }
    JointBar(30, 6, 207);
    Bar().Piece()->SetOutReinforce(3.0);
    CTarmexTCleatHole hole(Bar().Piece());
    const CTVector<CTarmexMacro> vctMacros = hole.Go(LastWorking());
    ASSERT_EQ(vctMacros.size(), 3u);
    EXPECT_EQ(MeasuresOf(vctMacros[2]), "500:4000,270,7,0,0,0,0,0,0,0,0,0 AUL");
}

TEST_F(TCleatTest, ReferencePointTurns)
{
    struct SCase
    {
        long lSide, lProfileType;
        PBZ::EPrRotation eRotation;
        const char* pszMarks;
    };
    for (const SCase& c : {SCase{6, 1, PBZ::eRot0, ""}, SCase{4, 1, PBZ::eRot0, "RL"}, SCase{6, 553, PBZ::eRot0, "OU"},
                           SCase{6, 553, PBZ::eRot2, ""}, SCase{6, 1, PBZ::eRot7, "OU"}}) {
        NewBar(8).Joint(c.lSide, 6, 400.0, 9).Working(2, 207, c.lSide, 0);
        Bar().Piece()->SetProfileType(c.lProfileType);
        Bar().Piece()->SetProfileRotation(c.eRotation);
        CProbe<CTarmexTCleatHole> hole(Bar().Piece());
        hole.SetWorking(LastWorking());
        hole.SetRefPointChangeParameter();
        EXPECT_EQ(hole.Marks(), c.pszMarks) << c.lSide << "/" << c.lProfileType;
        CProbe<CTarmexTCleatMarking> marking(Bar().Piece());
        marking.SetWorking(LastWorking());
        marking.SetRefPointChangeParameter();
        EXPECT_EQ(marking.Marks(), c.pszMarks) << c.lSide << "/" << c.lProfileType;
    }
}

TEST_F(TCleatTest, MarkingByArticlesKeepsTheJointType)
{
    struct SCase
    {
        double dLeftWelt, dRightWelt;
        const char* pszKey;
    };
    for (const SCase& c : {SCase{0.1, 0.1, "Dummy=-1|Profile=470010|ConnProfile=CONN|ConnProfileWeltSide=-1"},
                           SCase{0.2, 0.2, "Dummy=-1|Profile=470010|ConnProfile=CONN|ConnProfileWeltSide=left"},
                           SCase{0.1, 0.2, "Dummy=-1|Profile=470010|ConnProfile=CONN|ConnProfileWeltSide=right"}}) {
        JointBar(12, 5, 243, 400.0, std::numbers::pi / 2.0, L"CONN");
        Conn().SetProfileType(1);
        Conn().SetFalz(PBZ::eSideLeft, CPbzFalz(1, c.dLeftWelt, c.dLeftWelt, 0));
        Conn().SetFalz(PBZ::eSideRight, CPbzFalz(1, c.dRightWelt, c.dRightWelt, 0));
        std::string strKey;
        long lJointID = 0;
        EXPECT_TRUE(Classify<CTarmexTCleatMarking>(strKey, lJointID));
        EXPECT_EQ(strKey, c.pszKey);
        EXPECT_EQ(lJointID, 5);
    }
    JointBar(30, 5, 206);
    std::string strKey;
    long lJointID = 0;
    EXPECT_TRUE(Classify<CTarmexTCleatMarking>(strKey, lJointID));
    EXPECT_EQ(strKey, "System=30|Dummy=-1|CleatType=1|Dummy=-1");
    EXPECT_EQ(lJointID, 6);
}

TEST_F(TCleatTest, MarkingAtAnAngleAsksForTheCleatWidth)
{
    AddCleatData(L"CW", {{L"CleatWidth", L"18.5"}});
    // Right within 0.0001 rad: the straight cleat, no angle, no question.
    JointBar(12, 6, 206, 400.0, std::numbers::pi / 2.0 + 0.00005);
    std::string strKey;
    long lJointID = 0;
    EXPECT_TRUE(Classify<CTarmexTCleatMarking>(strKey, lJointID));
    EXPECT_EQ(strKey, "Dummy=-1|Dummy=-1|CleatType=1|Dummy=-1");
    CEavAttrList measures = Measure<CTarmexTCleatMarking>();
    EXPECT_FALSE(measures.Includes(L"Angle"));
    EXPECT_EQ(measures.GetDouble(L"ConnChamber"), 24.0);
    EXPECT_TRUE(m_ui->GetQuestions().empty());

    // Off by 0.0002 rad: the angle, and the question; yes goes on without a cleat width.
    JointBar(12, 6, 206, 400.0, std::numbers::pi / 2.0 + 0.0002);
    EXPECT_TRUE(Classify<CTarmexTCleatMarking>(strKey, lJointID));
    EXPECT_EQ(strKey, "Dummy=-1|Dummy=-1|CleatType=0|Dummy=-1");
    m_ui->QueueAnswer(IDYES);
    measures = Measure<CTarmexTCleatMarking>();
    EXPECT_NEAR(measures.GetDouble(L"Angle"), 90.0114591559, 1e-6);
    EXPECT_FALSE(measures.Includes(L"CleatWidth"));
    ASSERT_EQ(m_ui->GetQuestions().size(), 1u);
    EXPECT_FALSE(m_creator.IsCancel());

    // A type-3 connector with the width gives it, unasked.
    Bar().GetJoint(0)->SetConnectorType(static_cast<PBZ::EPbzCleatType>(3));
    SetConnectors({L"CW"});
    EXPECT_EQ(Measure<CTarmexTCleatMarking>().GetDouble(L"CleatWidth"), 18.5);
    EXPECT_EQ(m_ui->GetQuestions().size(), 1u);

    // No stops the job, with the job's cancel flag set.
    SetConnectors({L"NOWIDTH"});
    m_ui->QueueAnswer(IDNO);
    EXPECT_THROW(Measure<CTarmexTCleatMarking>(), CPbzCancelException);
    EXPECT_TRUE(m_creator.IsCancel());
}

TEST_F(TCleatTest, MarkingRefusesVentAndSashBarTypesOfBsAndOvinSystems)
{
    struct SCase
    {
        long lSystem, lProfileType;
        bool bWorked;
    };
    for (const SCase& c : {SCase{90, 236, false}, SCase{55, 254, false}, SCase{12, 254, true}, SCase{30, 235, true},
                           SCase{90, 1, true}}) {
        JointBar(c.lSystem, 6, 206);
        Bar().Piece()->SetProfileType(c.lProfileType);
        std::string strKey;
        long lJointID = 0;
        EXPECT_EQ(Classify<CTarmexTCleatMarking>(strKey, lJointID), c.bWorked) << c.lSystem << "/" << c.lProfileType;
    }
}
