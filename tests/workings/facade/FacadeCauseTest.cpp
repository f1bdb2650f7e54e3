// A facade working that makes nothing says why, in the job summary's words: the system families it
// works on, the systems it is made for, the drainage levels it weighed, or the facade-file row that is
// missing for the joint's article and T-cleat type number.

#include "TCleatDrillingTestSupport.h"
#include "dbi/DirectSQL.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexJobSummary.h"
#include "workings/facade/PbzFacadeFileCustomer.h"
#include "workings/facade/PbzFacadeFileVelmora.h"
#include "workings/facade/PbzTCleatFacadeFile.h"

#include <string>

namespace {

constexpr const char* s_pszConditions = "its own conditions did not take the bar: ";

class FacadeCauseTest : public CTCleatDrillingTest
{
protected:
    FacadeCauseTest() : CTCleatDrillingTest(213)
    {
        SetSystems({{80, {L"Facade", L"KorsaPlus", L"Korsa50Plus"}},
                    {81, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}},
                    {7, {L"Facade"}}});
        Joint()->SetTCleatTypeNr(802517);
    }
    ~FacadeCauseTest() override
    {
        CPbzFacadeFileCustomer::DeleteObject();
        CPbzFacadeFileVelmora::DeleteObject();
        CPbzTCleatFacadeFile::DeleteObject();
        CTarmexJobSummary::GetObjectW().Reinitialize();
    }

    // The maker's facade-file row of the joined transom (322160) for type number 802517: a notch of 6.5 mm
    // and T-cleat measures that every reader takes.
    static void FacadeFileRow()
    {
        CDirectSQL sql;
        sql.Connect(L"PBZ");
        sql.Execute(L"INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, "
                    L"TVTypeNr, TCleatMass3, TCleatFix1, TCleatFix2, TCleatFix3) "
                    L"VALUES ('322160', 65, 65, 100, 600, 802517, 50, 125, 240, 60)");
    }

    static void DrainageLevels(long lPiece, long lJoined)
    {
        CPbzSystemData::SArticleValues values;
        values.lDrainageLevel = lPiece;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"322150", values);
        values.lDrainageLevel = lJoined;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"322160", values);
    }

    // Dispatches the post's working as type lType, as a job does, and answers the causes the summary
    // holds for it (the trace's words); empty when it made a macro.
    std::string Causes(long lType)
    {
        m_pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(lType));
        m_pWorking->SetExecuted(false);
        CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        summary.Reinitialize();
        summary.WorkingStarted(*m_pWorking);
        CTVector<CTarmexMacro> vctMacros;
        const CPbzWorkerTables::Entry pfnEntry = CPbzWorkerTables::GetProduct().FindJoint(lType);
        EXPECT_NE(pfnEntry, nullptr) << lType;
        if (pfnEntry)
            pfnEntry(Piece(), m_pWorking, vctMacros);
        const std::string strCauses = vctMacros.empty() ? summary.GetPendingCauses().ToUtf8() : std::string();
        summary.WorkingDone(*m_pWorking, vctMacros);
        return strCauses;
    }
};

// Each facade working on a bar whose system is of none of its families, or none of its systems, names
// them; the facade file has the joint's row, so nothing else is missing.
TEST_F(FacadeCauseTest, AWorkingOnASystemItIsNotForNamesItsFamiliesOrSystems)
{
    FacadeFileRow();
    SetSystem(7);
    struct SCase
    {
        long lType;
        const char* pszCause; // after "its own conditions did not take the bar: "
    };
    const std::string strFamily = "the system 7 is not of the family ";
    const SCase aCases[] = {
        {213, "Tolvo50, Korsa_BF, Bf, KorsaPlus or Nerva60V"},
        {214, "Korsa50PlusS"},
        {215, "KorsaPlus (other than Korsa50PlusS) or Nerva60V"},
        {216, "Korsa50PlusS"},
        {217, "Bf or Korsa_BF"},
        {218, "Tolvo50, Korsa60Plus or Korsa50PlusS"},
        {219, "KorsaPlus or Nerva60V"},
        {220, "KorsaPlus or Nerva60V"},
        {221, "KorsaPlus or Korsa_BF"},
        {222, "Bf"},
        {223, "Tolvo50, Korsa60Plus, Nerva60V or Korsa_BF"},
        {225, "KorsaPlus (other than Korsa50PlusS)"},
        {228, "Tolvo50, Korsa50PlusS or KorsaPlus"},
        {229, "Bf, Korsa50Plus, Korsa60Plus, Korsa50PlusS or Korsa_BF"},
        {231, "Korsa50Plus"},
        {233, "Korsa50Plus or Korsa60Plus"},
        {234, "Korsa50PlusS"},
        {246, "Tolvo50"},
        {247, "Korsa50Plus or Korsa60Plus"},
        {249, "Korsa50Plus"},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(Causes(c.lType), s_pszConditions + strFamily + c.pszCause) << c.lType;

    const SCase aSystems[] = {
        {227, "it works only on the systems 127, 129, 139, 143, 176 and 177"},
        {237, "it works only on the systems 42 and 232"},
        {248, "it works only on the systems 42 and 233"},
        {253, "it works only on the systems 42 and 51"},
        {254, "it works only on the sash-bar system 42"},
        {255, "it works only on the sash-bar system 42"},
        {256, "it works only on the sash-bar system 42"},
        {258, "it works only on the system 42"},
    };
    for (const SCase& c : aSystems)
        EXPECT_EQ(Causes(c.lType), s_pszConditions + std::string(c.pszCause)) << c.lType;
}

// The top notch of the unitised facade (systems 42 and 51) that notches nothing names the use cases it
// notches and those of the bar and the profile it meets, or the joint's "alpha" that stops it.
TEST_F(FacadeCauseTest, TheTopNotchNamesTheUseCasesItNotchesOrTheAlphaThatStoppedIt)
{
    SetSystems({{42, {L"Facade"}}, {51, {L"Facade"}}});
    const std::string strJoint = std::to_string(Joint()->GetID());
    auto useCases = [&](long lBar, long lJoined) {
        Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(lBar));
        Joined()->SetUseCase(static_cast<PamUseCase::EUseCase>(lJoined));
    };
    SetSystem(42);
    useCases(398, 396);
    EXPECT_EQ(Causes(253), s_pszConditions +
                               std::string("on system 42 it notches only a bar of use case 397 or 399 where it meets a profile "
                                           "of use case 396, 397, 399 or 400; the bar is of use case 398 and the profile 322160 "
                                           "it meets at the joint ") +
                               strJoint + " of use case 396");
    SetSystem(51);
    useCases(42, 41);
    EXPECT_EQ(Causes(253), s_pszConditions +
                               std::string("on system 51 it notches only a bar of use case 42 where it meets a profile of use "
                                           "case 40 or 44; the bar is of use case 42 and the profile 322160 it meets at the "
                                           "joint ") +
                               strJoint + " of use case 41");
    useCases(42, 44);
    Joint()->SetAlpha(-0.2);
    EXPECT_EQ(Causes(253), s_pszConditions +
                               std::string("on system 51 it notches only a joint without \"alpha\" or inclined upwards; the "
                                           "joint ") +
                               strJoint + "'s \"alpha\" is -0.2 rad");
}

// A working that reads its measures from the facade file and finds no row for the joint's key member
// names the article and the T-cleat type number to add; a joint without a number says so.
TEST_F(FacadeCauseTest, AMissingFacadeFileRowIsNamedWithTheArticleAndTypeNumber)
{
    SetSystem(7);
    EXPECT_EQ(Causes(213), "the facade file has no row for article 322160 and T-cleat type number 802517");
    Joint()->SetTCleatTypeNr(-1);
    EXPECT_EQ(Causes(213), "the facade file has no row for article 322160 (the joint names no T-cleat type number)");
    // A working that stops on its family never machines the bar: it names the family alone, not the row its
    // measures lacked on the way (read first), which decides nothing.
    Joint()->SetTCleatTypeNr(802517);
    EXPECT_EQ(Causes(215), s_pszConditions + std::string("the system 7 is not of the family KorsaPlus (other than "
                                                         "Korsa50PlusS) or Nerva60V"));
    // With the row the notch is 6.5 mm, and the notch stops only on the family.
    FacadeFileRow();
    CPbzFacadeFileVelmora::DeleteObject();
    EXPECT_EQ(Causes(213), s_pszConditions +
                               std::string("the system 7 is not of the family Tolvo50, Korsa_BF, Bf, KorsaPlus or Nerva60V"));
}

// The fixing side drilling of Korsa 50 Plus and the long drilling hole of Korsa 60 Plus want the bar to
// drain below the joined profile, the two-level drilling of Korsa Plus above it: a bar that does not
// names both levels.
TEST_F(FacadeCauseTest, DrainageLevelsThatDidNotPassAreNamedWithTheJoinedProfilesLevel)
{
    FacadeFileRow();
    Joint()->SetTCleatType(117);
    DrainageLevels(2, 2);
    SetSystem(80);
    EXPECT_EQ(Causes(233), s_pszConditions + std::string("the profile value drainageLevel of 322150 is 2, the joined profile's 2"));
    SetSystem(81);
    DrainageLevels(3, 1);
    EXPECT_EQ(Causes(218), s_pszConditions + std::string("the profile value drainageLevel of 322150 is 3, the joined profile's 1"));

    SetSystems({{127, {L"Facade", L"KorsaPlus", L"Korsa50Plus"}}});
    SetSystem(127);
    ArticleFamily(L"DrainageL2", L"322160");
    DrainageLevels(1, 2);
    EXPECT_EQ(Causes(221), s_pszConditions + std::string("the profile value drainageLevel of 322150 is 1, the joined profile's 2"));
    // A bar that drains as the working wants names no level.
    DrainageLevels(3, 2);
    EXPECT_EQ(Causes(221).find("drainageLevel"), std::string::npos);
}

} // namespace

namespace {

// The side drilling of a Korsa 60 Plus post whose T-cleat is of type 115 unless a case says otherwise.
class TCleatDrillSideCauseTest : public FacadeCauseTest
{
protected:
    TCleatDrillSideCauseTest()
    {
        FacadeFileRow();
        SetSystems({{41, {L"Facade"}}, {127, {L"Facade", L"KorsaPlus", L"Korsa60Plus"}}});
        Piece()->SetSystemIDs(127, 0, 0);
        Joint()->SetTCleatType(115);
    }
};

// Where the side drilling is decided by the T-cleat and the bar's technical value, it names them with the
// values the bar has, never the system's families.
TEST_F(TCleatDrillSideCauseTest, TheTCleatAndTheTechnicalValueThatStoppedItAreNamed)
{
    struct SCase
    {
        const char* pszCase;
        long lTechID;     // of the post; 0: none
        long lKind7;      // its technical value of kind 7
        long lTCleatType;
        long lTypeNr;     // the joint's T-cleat type number
        const char* pszCause; // after "its own conditions did not take the bar: "
    };
    const SCase aCases[] = {
        {"no techId", 0, 1, 115, 802517,
         "the T-cleat type 115 is drilled from the side only where the bar's technical value of kind 7 is 1; the bar "
         "names no technical value (its \"techId\")"},
        {"kind 7 of 0", 7001, 0, 116, 802517,
         "the T-cleat type 116 is drilled from the side only where the bar's technical value of kind 7 is 1; the bar's "
         "techId 7001 gives 0"},
        {"T-cleat without side holes", 7001, 1, 122, 802517,
         "the T-cleat type 122 (111, 122 or 123) is not drilled from the side on the system 127"},
        {"type number with rows of its own", 7001, 1, 118, 802517,
         "the T-cleat type number 802517 has rows of its own and is not drilled from the side on the system 127"},
    };
    for (const SCase& c : aCases) {
        Piece()->SetTechID(c.lTechID);
        TechValue(7, c.lKind7);
        Joint()->SetTCleatType(c.lTCleatType);
        Joint()->SetTCleatTypeNr(c.lTypeNr);
        EXPECT_EQ(Causes(223), s_pszConditions + std::string(c.pszCause)) << c.pszCase;
    }
}

// A post of a system outside the families whose retry under its other system reaches a Korsa system is
// stopped by what stopped the retry: the first system's family is not told, unless the retry too was of
// no family.
TEST_F(TCleatDrillSideCauseTest, TheFirstSystemsFamilyGivesWayToWhatStoppedTheRetry)
{
    Piece()->SetTechID(0);
    Piece()->SetSystemIDs(41, 127, 0);
    EXPECT_EQ(Causes(223), s_pszConditions + std::string("the T-cleat type 115 is drilled from the side only where the "
                                                         "bar's technical value of kind 7 is 1; the bar names no "
                                                         "technical value (its \"techId\")"));
    Piece()->SetSystemIDs(41, 7, 0);
    SetSystems({{41, {L"Facade"}}, {7, {L"Facade"}}});
    EXPECT_EQ(Causes(223), s_pszConditions + std::string("the system 41 is not of the family Tolvo50, Korsa60Plus, "
                                                         "Nerva60V or Korsa_BF; the system 7 is not of the family "
                                                         "Tolvo50, Korsa60Plus, Nerva60V or Korsa_BF"));
}

// A T-cleat whose distance lies beyond the bar names both lengths.
TEST_F(TCleatDrillSideCauseTest, ATCleatBeyondTheBarNamesBothLengths)
{
    TechValue(7, 1);
    Joint()->SetPosition(3100.0);
    EXPECT_EQ(Causes(223), s_pszConditions + std::string("the T-cleat of the joint ") + std::to_string(Joint()->GetID()) +
                               " lies at 3100 mm, beyond the bar's length of 3000 mm");
}

// One before the bar's start is told as that, with what the joint's position must be.
TEST_F(TCleatDrillSideCauseTest, ATCleatBeforeTheBarsStartIsToldSo)
{
    TechValue(7, 1);
    Joint()->SetPosition(-20.0);
    EXPECT_EQ(Causes(223), s_pszConditions + std::string("the T-cleat of the joint ") + std::to_string(Joint()->GetID()) +
                               " lies at -20 mm, before the bar's start (0 mm); the joint's \"position\" must lie within the "
                               "bar's length of 3000 mm");
}

} // namespace
