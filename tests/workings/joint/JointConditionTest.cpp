// A joint working that makes no macro names, in the job summary, the condition of the joint or the bar
// that stopped it, with the values the bar has: each working type the dispatcher machines, dispatched
// as a job does.

#include "JointHolesFixture.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzField.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexJobSummary.h"
#include "workings/facade/TarmexFacade.h"
#include "workings/joint/TarmexCutBack.h"
#include "workings/joint/TarmexDoorVentNotch.h"
#include "workings/joint/TarmexJointTools.h"

#include <functional>
#include <numbers>
#include <string>

namespace {

constexpr const char* s_pszConditions = "its own conditions did not take the bar: ";

class JointConditionTest : public CJointHolesTest
{
protected:
    ~JointConditionTest() override { CTarmexJobSummary::GetObjectW().Reinitialize(); }

    // Dispatches the bar's last working as a job does and answers the causes the summary holds for it
    // (the trace's words); empty when it made a macro.
    std::string Causes()
    {
        CPbzWorking* pWorking = LastWorking();
        CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        summary.Reinitialize();
        summary.WorkingStarted(*pWorking);
        CTVector<CTarmexMacro> vctMacros;
        const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetProduct().FindJoint(pWorking->GetWorkingType());
        EXPECT_NE(pfnEntry, nullptr) << pWorking->GetWorkingType();
        if (pfnEntry)
            pfnEntry(Bar().Piece(), pWorking, vctMacros);
        const std::string strCauses = vctMacros.empty() ? summary.GetPendingCauses().ToUtf8() : std::string();
        summary.WorkingDone(*pWorking, vctMacros);
        return strCauses;
    }
};

// What the joints can lack is named once for every working that needs the joint: the joint itself,
// its joined profile, its partner joint back (only for the workings that read it, with what they read).
TEST_F(JointConditionTest, AnIncompleteJointIsNamedWithItsPositionForEveryJointWorking)
{
    struct SCase
    {
        long lType;
        const char* pszLack; // "joint", "profile" or "partner"
        std::string strCause;
    };
    const std::string strNoProfile = "the joint 1 at 400 mm names no joined profile (\"connectedPiece\")";
    const std::string strNoPartner = "the joint 1 at 400 mm names no partner joint on the joined profile 470010 (\"partner\"), ";
    const std::string strNoJoint = "it names no joint (its \"connection\") to work at";
    const SCase aCases[] = {
        {200, "partner", strNoPartner + "whose side gives the joined profile's rebate that the notch is keyed and measured by"},
        {201, "profile", strNoProfile},
        {202, "partner", strNoPartner + "whose side gives the joined profile's rebate that the holes are keyed and measured by"},
        {203, "joint", strNoJoint},
        {204, "partner", strNoPartner + "whose side gives the joined profile's rebate that the cut-back is measured by"},
        {205, "profile", strNoProfile},
        {206, "profile", strNoProfile},
        {207, "profile", strNoProfile},
        {210, "joint", strNoJoint},
        {210, "partner", strNoPartner + "whose position tells which long face of the joined profile the notch follows"},
        {212, "profile", strNoProfile},
        {232, "profile", strNoProfile},
        {240, "profile", strNoProfile},
        {241, "joint", strNoJoint},
        {243, "profile", strNoProfile},
        {244, "profile", strNoProfile},
        {257, "joint", strNoJoint},
    };
    for (const SCase& c : aCases) {
        const std::string strLack = c.pszLack;
        NewBar(8).Joint(4, 1, 400.0, 9).Working(2, c.lType, 4, strLack == "joint" ? -1 : 0);
        CPbzConnection* pJoint = Bar().GetJoint(0);
        if (strLack != "joint") {
            pJoint->GetPartnerConnection()->SetPartnerConnection(nullptr);
            pJoint->SetPartnerConnection(nullptr);
        }
        if (strLack == "profile")
            pJoint->SetConnectedProfile(nullptr);
        EXPECT_EQ(Causes(), s_pszConditions + c.strCause) << c.lType << " without its " << strLack;
    }
}

// A row per joint working type, at a joint where it reads the joint back and where it does not: a working
// asks for the joint back (its "partner") only where it reads it, and names the lack in the words of what
// it reads; one that reads none goes without it exactly as with it (the same causes up to its rule lookup).
TEST_F(JointConditionTest, EachJointWorkingAsksForTheJointBackOnlyWhereItReadsIt)
{
    struct SCase
    {
        const char* pszName;
        long lType;
        std::function<void(CTestBarBuilder&)> fnJoint; // the bar's joint 1 at 400 mm (index 0), and what it meets
        const char* pszReads;                           // what it reads of the joint back there; null: nothing
        long lUseCase = 8;
        long lSystem = 12;
    };
    const auto butt = [](CTestBarBuilder& bar) { bar.Joint(4, 1, 400.0, 9); };
    const auto tCleat = [](CTestBarBuilder& bar) { bar.Joint(4, 6, 400.0, 9); };
    const auto mitre = [](CTestBarBuilder& bar) { bar.Joint(4, 2, 400.0, 9); };
    // A joint of lType on the bar's face lSide whose joined profile has a welt on its face eWelt alone (or, with
    // eSideNone, on both long faces).
    const auto openOnOneFace = [](long lSide, long lType, PBZ::EProfileSide eWelt) {
        return [=](CTestBarBuilder& bar) {
            bar.Joint(lSide, lType, 400.0, 9);
            for (PBZ::EProfileSide eFace : {PBZ::eSideLeft, PBZ::eSideRight}) {
                if (eWelt == PBZ::eSideNone || eWelt == eFace)
                    bar.GetJoined(0)->SetFalz(eFace, CPbzFalz(3, 10.0, 5.0, 3));
            }
        };
    };
    const auto tCleatOpenOnOneFace = openOnOneFace(4, 6, PBZ::eSideRight);
    const auto endFace = [](CTestBarBuilder& bar) { bar.Joint(1, 1, 0.0, 9); };
    const char* pszNotch = "whose side gives the joined profile's rebate that the notch is keyed and measured by";
    const char* pszHoles = "whose side gives the joined profile's rebate that the holes are keyed and measured by";
    const char* pszScrew =
        "whose side turns the screw's shift of a fire-rated system where the joined profile has a welt on one long face only";
    const SCase aCases[] = {
        {"bar-end notch", 200, butt, pszNotch},
        {"bar-end notch, second type", 211, butt, pszNotch},
        {"nail holes", 201, butt, pszHoles},
        {"adhesive holes", 202, butt, pszHoles},
        {"free working at a butt joint", 242, butt, pszHoles},
        {"free working at a mitre", 244, mitre, pszHoles},
        {"screw holes at a butt joint", 203, butt, nullptr},
        {"screw holes of a fire-rated system at a T-cleat joint, joined profile with welts on both faces", 203,
         openOnOneFace(4, 6, PBZ::eSideNone), nullptr, 8, 68},
        {"screw holes of a fire-rated system at a butt joint, joined profile open on one face", 203,
         openOnOneFace(4, 1, PBZ::eSideRight), nullptr, 8, 194},
        {"screw holes of a fire-rated system at a T-cleat joint, joined profile open on one face", 203, tCleatOpenOnOneFace,
         pszScrew, 8, 203},
        {"screw holes of fire-rated system 68 at a T-cleat joint, joined profile open on one face", 203, tCleatOpenOnOneFace,
         pszScrew, 8, 68},
        {"screw holes of fire-rated system 194 at a T-cleat joint of type 3, joined profile open on one face", 203,
         openOnOneFace(4, 3, PBZ::eSideRight), pszScrew, 8, 194},
        // The partner's side turns the screw's shift only on the bar's faces 4 and 6.
        {"screw holes of a fire-rated system at a T-cleat joint on face 6, joined profile open on one face", 203,
         openOnOneFace(6, 6, PBZ::eSideRight), pszScrew, 8, 68},
        {"screw holes of a fire-rated system at a T-cleat joint on face 3, joined profile open on one face", 203,
         openOnOneFace(3, 6, PBZ::eSideRight), nullptr, 8, 68},
        {"screw holes of a fire-rated system at a T-cleat joint of type 3 on face 5, joined profile open on one face", 203,
         openOnOneFace(5, 3, PBZ::eSideLeft), nullptr, 8, 203},
        {"screw holes of a system that is not fire-rated at a T-cleat joint, joined profile open on one face", 203,
         tCleatOpenOnOneFace, nullptr, 8, 12},
        {"cut-back", 204, butt, "whose side gives the joined profile's rebate that the cut-back is measured by"},
        {"door-vent notch", 205, butt, nullptr, 31},
        {"door-vent notch 226", 226, butt, nullptr, 31},
        {"door-vent notch 238", 238, butt, nullptr, 31},
        {"door-vent notch 245", 245, butt, nullptr, 31},
        {"T-cleat marking", 206, tCleat, nullptr},
        {"T-cleat marking by articles", 243, tCleat, nullptr},
        {"T-cleat holes", 207, tCleat, nullptr},
        {"profiled notch on a long face", 210, butt, "whose position tells which long face of the joined profile the notch follows"},
        {"profiled notch on an end face", 210, endFace, nullptr},
        {"locking-bar notch of a vent", 212, butt, nullptr, 27},
        {"locking-bar notch of a door leaf", 257, butt, nullptr, 31},
        {"glass support at a butt joint", 232, butt, nullptr},
        {"glass support at a mitre", 232, mitre, "whose side gives the joined profile's welt at a mitre or reinforced joint"},
        {"brow notch", 240, butt, nullptr},
        {"brow notch 241", 241, butt, nullptr},
    };
    // The fire-rated screw holes read the joint back after their rule row and the connectors: their rows
    // are there, so that the joint back is what decides. Both before the first lookup: the job reads the
    // rule table once.
    long lRow = 0;
    for (const wchar_t* pszSystem : {L"68", L"194", L"203"})
        AddJointRule(++lRow, 203, 6, {L"System", pszSystem, L"ProfileType", L"TELVOR", L"Dummy", L"-1", L"ConnProfileType", L"Width<140"},
                     100, {L"M1*10", L"5", L"5"});
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::string astrCauses[2]; // with the joint back, without it
        for (int iWithout = 0; iWithout < 2; ++iWithout) {
            c.fnJoint(NewBar(c.lUseCase, 1000.0, L"470010", c.lSystem));
            CPbzConnection* pJoint = Bar().GetJoint(0);
            Bar().Working(2, c.lType, static_cast<long>(pJoint->GetProfileSide()), 0);
            if (iWithout == 1) {
                pJoint->GetPartnerConnection()->SetPartnerConnection(nullptr);
                pJoint->SetPartnerConnection(nullptr);
            }
            astrCauses[iWithout] = Causes();
        }
        EXPECT_EQ(astrCauses[0].find("partner"), std::string::npos) << astrCauses[0];
        if (c.pszReads) {
            EXPECT_EQ(astrCauses[1], s_pszConditions + std::string("the joint 1 at 400 mm names no partner joint on the "
                                                                   "joined profile 470010 (\"partner\"), ") +
                                         c.pszReads);
        } else {
            EXPECT_EQ(astrCauses[1], astrCauses[0]);
        }
    }
}

// Where a working's own rule of the joint or the bar stopped it, it names that rule with the bar's values.
TEST_F(JointConditionTest, AWorkingsOwnConditionIsNamedWithTheBarsValues)
{
    struct SCase
    {
        long lType;
        const char* pszCase;
        std::function<void(CTestBarBuilder&)> fnBar; // the bar, with its working of lType added after it
        const char* pszCause;
    };
    const SCase aCases[] = {
        {203, "T-cleat joint on a rebate of type 100",
         [](CTestBarBuilder& bar) { bar.Rebate(4, 100, 10.0).Joint(4, 6, 400.0, 9); },
         "the joint 1 at 400 mm is a T-cleat joint on the bar's face 4, whose rebate of type 100 (100 or 8) takes no "
         "screw hole"},
        {204, "inside reinforcement",
         [](CTestBarBuilder& bar) {
             bar.Joint(4, 1, 400.0, 9);
             bar.Piece()->SetInReinforce(12.5);
         },
         "it cuts back only a bar without an inside reinforcement; the bar's is 12.5 mm"},
        {205, "mitre against a door frame",
         [](CTestBarBuilder& bar) { bar.Joint(4, 2, 400.0, 30); },
         "the joint 1 at 400 mm is a mitre against the door frame 470010 (use case 30), which is notched on the frame "
         "instead"},
        {206, "butt joint", [](CTestBarBuilder& bar) { bar.Joint(4, 1, 400.0, 9); },
         "the joint 1 at 400 mm is of type 1; it works only at the T-cleat joints of types 3, 5 and 6"},
        {207, "sash bar outside the BS systems",
         [](CTestBarBuilder& bar) {
             bar.Joint(4, 6, 400.0, 9);
             bar.Piece()->SetProfileType(254);
         },
         "the bar's profile type 254 is a sash bar, which takes no T-cleat hole outside the BS systems; the bar's "
         "system is 12"},
        {210, "joint at 75 degrees",
         [](CTestBarBuilder& bar) { bar.Joint(4, 1, 400.0, 9, 0, 0, 75.0 * std::numbers::pi / 180.0); },
         "the joint 1 at 400 mm meets the bar at 75 degrees; it works only within 0.1 rad (5.7 degrees) of a right "
         "angle"},
        {210, "joint naming no face before it", [](CTestBarBuilder& bar) { bar.Joint(4, 1, 400.0, 9); },
         "the joint 1 at 400 mm, in the bar's first half, names no face of the joined profile 470010 before it "
         "(\"prevSide\")"},
        {206, "vent of a BS system",
         [](CTestBarBuilder& bar) {
             bar.Joint(4, 6, 400.0, 9);
             bar.Piece()->SetProfileType(235);
         },
         "the bar's profile type 235 (a vent or sash bar: 235, 236 or 254) takes no T-cleat marking on the system 90"},
        {257, "pivot-window bar without a field",
         [](CTestBarBuilder& bar) { bar.Joint(4, 1, 400.0, 9); },
         "the bar of use case 230 is notched only in the field of a pivot window; it lies in no field"},
        {257, "pivot-window bar in a fixed field",
         [](CTestBarBuilder& bar) { bar.Field(1, 0).Joint(4, 1, 400.0, 9); },
         "the bar of use case 230 is notched only in the field of a pivot window; its field 1 is of opening type 0"},
        {257, "smoke vent in a field of type 11",
         [](CTestBarBuilder& bar) {
             bar.Field(1, 0).Joint(4, 1, 400.0, 9);
             bar.GetField(1)->SetTypeNumber(11);
             bar.Piece()->SetPositionCode(16);
         },
         "in a field of type 11 the bar or its joined profile 470010 is a smoke vent (position code with 16), whose "
         "locking bar is not notched"},
    };
    for (const SCase& c : aCases) {
        const std::string strCase = c.pszCase;
        const long lUseCase = c.lType == 257 && strCase.find("pivot") != std::string::npos ? 230 : 8;
        const long lSystem = strCase == "vent of a BS system" ? 90 : 12;
        CTestBarBuilder& bar = NewBar(lUseCase, 1000.0, L"470010", lSystem);
        c.fnBar(bar);
        bar.Working(2, c.lType, 4, 0);
        EXPECT_EQ(Causes(), s_pszConditions + std::string(c.pszCause)) << c.lType << ": " << c.pszCase;
    }
}

// The systems the profiled notch does not work on are named with the bar's.
TEST_F(JointConditionTest, TheProfiledNotchNamesTheSystemsItDoesNotWorkOn)
{
    for (long lSystem : {68L, 79L, 194L, 203L}) {
        NewBar(8, 1000.0, L"470010", lSystem).Joint(4, 1, 400.0, 9).Working(2, 210, 4, 0);
        EXPECT_EQ(Causes(), s_pszConditions + std::string("it does not work on the systems 68, 79, 194 and 203; the "
                                                          "bar's system is ") +
                                std::to_string(lSystem));
    }
}

// A screw hole whose rule row applies but whose measure the host data lacks names the missing value.
TEST_F(JointConditionTest, AScrewHoleWithoutTheMeasureItPlacesByNamesIt)
{
    AddCleatData(L"TS-2", {{L"Distance1", L"12.5"}});
    AddJointRule(1, 203, 6, {L"System", L"68", L"ProfileType", L"TELVOR", L"Dummy", L"-1", L"ConnProfileType", L"Width<140"},
                 100, {L"M1*10", L"Reinforce*10", L"55"});
    // Both rules before the first lookup: the job reads the rule table once.
    AddJointRule(2, 203, 1, {L"System", L"105", L"ProfileType", L"Blendrahmen QV120", L"Dummy", L"-1", L"ConnProfileType", L"-1"},
                 100, {L"M1*10", L"5", L"5"});
    NewBar(8, 1000.0, L"470010", 68).Joint(4, 6, 500.0, 9).Working(2, 203, 4, 0);
    Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"TS-2", 1)});
    const std::string strNoDistances = "the cleat data of the connector TS-2 of the joint 1 at 500 mm have no Distance1 and "
                                       "Distance2, which place the screw of a fire-rated system (\"Keine Verbinderdaten: "
                                       "TS-2\")";
    EXPECT_EQ(Causes(), s_pszConditions + strNoDistances);
    // The connectors are read before the joint back: a joint on face 4 whose joined profile is open on one
    // face, without its partner, is told by its cleat data all the same.
    NewBar(8, 1000.0, L"470010", 68).Joint(4, 6, 500.0, 9).Working(2, 203, 4, 0);
    Bar().GetJoined(0)->SetFalz(PBZ::eSideRight, CPbzFalz(3, 10.0, 5.0, 3));
    Bar().GetJoint(0)->SetConnectors({CPbzConnector(L"TS-2", 1)});
    Bar().GetJoint(0)->GetPartnerConnection()->SetPartnerConnection(nullptr);
    Bar().GetJoint(0)->SetPartnerConnection(nullptr);
    EXPECT_EQ(Causes(), s_pszConditions + strNoDistances);

    NewBar(196, 1000.0, L"470010", 105).Joint(4, 1, 500.0, 9).Working(2, 203, 4, 0);
    EXPECT_EQ(Causes(), s_pszConditions + std::string("the joined profile 470010 has no dDrillMeasure in the profile "
                                                      "master, which places the screw on the use cases 196 and 197"));
}

} // namespace

// A row per facade working type: the facade workings that take the joint's T-cleat type (and some its type
// number) from the joint back read it only where the joint names none of its own; the others never read it.
TEST_F(JointConditionTest, EachFacadeWorkingReadsTheJointBackOnlyWhereTheJointNamesNoTCleatTypeOfItsOwn)
{
    enum EReads
    {
        eNothing,
        eType,       // the T-cleat type alone
        eTypeAndNr,  // the T-cleat type and its number
    };
    struct SCase
    {
        long lType;
        EReads eReads;
    };
    const SCase aCases[] = {
        {213, eTypeAndNr}, {215, eTypeAndNr}, {218, eTypeAndNr}, {223, eTypeAndNr}, {229, eTypeAndNr},
        {233, eTypeAndNr}, {234, eTypeAndNr}, {217, eType},      {222, eType},      {225, eType},
        {237, eType},      {214, eNothing},   {216, eNothing},   {230, eNothing},   {235, eNothing},
    };
    // What the joint names of its own: nothing, its type alone, its type and number.
    const std::pair<long, long> aOwn[] = {{-1, -1}, {3, -1}, {3, 7}};
    for (const SCase& c : aCases) {
        for (const auto& [lOwnType, lOwnNr] : aOwn) {
            SCOPED_TRACE("working type " + std::to_string(c.lType) + ", the joint's own type " + std::to_string(lOwnType) +
                         " and number " + std::to_string(lOwnNr));
            NewBar(8).Joint(4, 6, 400.0, 9);
            CPbzConnection* pJoint = Bar().GetJoint(0);
            pJoint->SetTCleatType(lOwnType);
            pJoint->SetTCleatTypeNr(lOwnNr);
            const bool bReads = (c.eReads == eTypeAndNr && (lOwnType == -1 || lOwnNr == -1)) || (c.eReads == eType && lOwnType == -1);
            const wchar_t* pszReading = CTarmexJointTools::GetPartnerReading(c.lType, *pJoint, *Bar().Piece());
            if (!bReads) {
                EXPECT_EQ(pszReading, nullptr) << CString(pszReading).ToUtf8();
                continue;
            }
            ASSERT_NE(pszReading, nullptr);
            const std::string strReading = CString(pszReading).ToUtf8();
            EXPECT_NE(strReading.find(c.eReads == eTypeAndNr ? "T-cleat type and number" : "T-cleat type (\"tCleatType\")"),
                      std::string::npos)
                << strReading;
        }
    }
}

namespace {

// A facade working class of a workshop's own that takes the joint's T-cleat type from the joint back, and
// one that reads nothing of it: each says so once, in the class.
class CJointBackReader : public CTarmexFacade
{
public:
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eTCleatType;
};

class CJointReader : public CTarmexFacade
{
};

} // namespace

// A new facade class needs no second list: what it declares of the joint back is what the dispatcher's
// tables answer, so `check` (which asks GetPartnerReading) and the job's summary tell a joint without its
// joint back for a class that reads it, and for no other.
TEST_F(JointConditionTest, WhatAFacadeClassDeclaresOfTheJointBackIsWhatTheJobAndCheckAskFor)
{
    const CPbzWorkerTables tables({}, {CPbzWorkerTables::FacadeDefaultLine<CJointBackReader>(290),
                                       CPbzWorkerTables::FacadeDefaultLine<CJointReader>(291)});
    const CPbzWorkerTablesScope scope(tables);
    EXPECT_EQ(tables.FindJointBack(290), ETarmexJointBack::eTCleatType);
    EXPECT_EQ(tables.FindJointBack(291), ETarmexJointBack::eNone);
    for (long lType : {290L, 291L}) {
        SCOPED_TRACE(lType);
        NewBar(8).Joint(4, 6, 400.0, 9).Working(2, lType, 4, 0);
        CPbzConnection* pJoint = Bar().GetJoint(0);
        pJoint->GetPartnerConnection()->SetPartnerConnection(nullptr);
        pJoint->SetPartnerConnection(nullptr);
        const wchar_t* pszReading = CTarmexJointTools::GetPartnerReading(lType, *pJoint, *Bar().Piece());
        EXPECT_EQ(pszReading != nullptr, lType == 290);

        CPbzWorking* pWorking = LastWorking();
        CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        summary.Reinitialize();
        summary.WorkingStarted(*pWorking);
        CTVector<CTarmexMacro> vctMacros;
        tables.FindJoint(lType)(Bar().Piece(), pWorking, vctMacros);
        const std::string strCauses = summary.GetPendingCauses().ToUtf8();
        summary.WorkingDone(*pWorking, vctMacros);
        EXPECT_EQ(strCauses.find("names no partner joint") != std::string::npos, lType == 290) << strCauses;
        if (lType == 290) {
            EXPECT_NE(strCauses.find("whose T-cleat type (\"tCleatType\") the facade working takes where the joint names none "
                                     "of its own"),
                      std::string::npos)
                << strCauses;
        }
    }
}

// A joint working's line takes from its class what the class reads of the joint back, as a facade line
// does: a working type of a class that reads the partner's side (the cut-back's) asks for it under any
// number, one of a class that reads nothing of it (a door vent's notch) never does.
TEST_F(JointConditionTest, WhatAJointClassDeclaresOfTheJointBackIsWhatItsLineAsksFor)
{
    const CPbzWorkerTables tables({}, {CPbzWorkerTables::JointLine<CTarmexCutBack>(292),
                                       CPbzWorkerTables::JointLine<CTarmexDoorVentNotch>(293)});
    const CPbzWorkerTablesScope scope(tables);
    EXPECT_EQ(tables.FindJointBack(292), ETarmexJointBack::eRebateForCutBack);
    EXPECT_EQ(tables.FindJointBack(293), ETarmexJointBack::eNone);
    for (long lType : {292L, 293L}) {
        SCOPED_TRACE(lType);
        NewBar(8).Joint(4, 6, 400.0, 9).Working(2, lType, 4, 0);
        CPbzConnection* pJoint = Bar().GetJoint(0);
        pJoint->GetPartnerConnection()->SetPartnerConnection(nullptr);
        pJoint->SetPartnerConnection(nullptr);
        const wchar_t* pszReading = CTarmexJointTools::GetPartnerReading(lType, *pJoint, *Bar().Piece());
        EXPECT_EQ(pszReading != nullptr, lType == 292);
        if (pszReading) {
            EXPECT_EQ(CString(pszReading).ToUtf8(), "whose side gives the joined profile's rebate that the cut-back is measured by");
        }
    }
}
