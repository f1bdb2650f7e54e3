// The project model and the predicates of the machining base library: systems and articles of a bar,
// turning sides, joints in order along a bar, cut angles, and predicates answered from master data.

#include "afx/Path.h"
#include "eav/EavException.h"
#include "eav/EavSettings.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzDumpSetting.h"
#include "pbz/PbzSetFileNames.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzField.h"
#include "pbz/PbzValidUseCase.h"
#include "pbz/PbzWorkingAtTypeAndFittingSubTypeFinder.h"
#include "pbz/PbzWorkPiece.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

TEST(PbzProfileTest, TheSystemIsTheFirstSetOfFirstSecondAndBase)
{
    struct SCase
    {
        long lBase, lFirst, lSecond, lExpected;
    };
    // The first and the second system win only when they are greater than 0, so the row with -1
    // and -5 falls back to base 12. The base itself is returned unchecked: with nothing else set,
    // 0 stays 0 and -3 stays -3.
    const SCase aCases[] = {{12, 0, 0, 12}, {12, 41, 30, 41}, {12, 0, 30, 30}, {12, -1, -5, 12}, {0, 0, 0, 0}, {-3, 0, 0, -3}};
    for (const SCase& c : aCases) {
        CPbzWorkPiece piece;
        piece.SetSystemIDs(c.lBase, c.lFirst, c.lSecond);
        EXPECT_EQ(piece.GetSystem(), c.lExpected) << c.lBase << "/" << c.lFirst << "/" << c.lSecond;
    }
}

TEST(PbzProfileTest, TheArticleIsTheSecondArticleWhenThereIsOne)
{
    CPbzWorkPiece piece;
    piece.SetArticleNo(L"470010");
    // With no second article set, GetArticle falls back to the first one. Setting the second
    // afterwards changes the answer without any further call.
    EXPECT_EQ(piece.GetArticle(), CString(L"470010"));
    piece.SetArticleNo2(L"470010-1");
    EXPECT_EQ(piece.GetArticle(), CString(L"470010-1"));
}

TEST(PbzProfileTest, ToggleSideFollowsTheClampingPosition)
{
    using namespace PBZ;
    struct SCase
    {
        EProfileSide eSide;
        EPrRotation eRotation;
        EProfileSide eExpected;
    };
    // The rotations do not all act on the same sides. eRot1 turns bottom to right and top to left
    // but leaves the start alone, while eRot5 swaps start with end and left with right and leaves
    // the bottom alone. eRotNone and eRotInvalid hand the side back unchanged instead of failing.
    const SCase aCases[] = {
        {eSideBottom, eRot0, eSideBottom},   {eSideBottom, eRot1, eSideRight}, {eSideTop, eRot1, eSideLeft},
        {eSideTop, eRot2, eSideBottom},      {eSideLeft, eRot3, eSideTop},     {eSideStart, eRot1, eSideStart},
        {eSideStart, eRot5, eSideEnd},       {eSideLeft, eRot5, eSideRight},   {eSideBottom, eRot5, eSideBottom},
        {eSideLeft, eRot6, eSideTop},        {eSideRight, eRotNone, eSideRight}, {eSideTop, eRotInvalid, eSideTop},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(CPbzProfile::ToggleSide(c.eSide, c.eRotation), c.eExpected) << c.eSide << " by " << c.eRotation;
}

TEST(PbzProfileTest, JointsOfASideStayInOrderAlongTheBar)
{
    CPbzWorkPiece piece;
    // Asking for a side does not create it: the answer is null until EnsureConnectionSide has been
    // called for that side, so callers of the getter have to test for null.
    EXPECT_EQ(piece.GetConnectionSide(PBZ::eSideLeft), nullptr);
    CPbzConnection a(1), b(2), c(3), d(4);
    a.SetPosition(900.0);
    b.SetPosition(100.0);
    c.SetPosition(900.0); // same place as a: stays behind it
    d.SetPosition(0.0);
    CPbzConnectionSide& side = piece.EnsureConnectionSide(PBZ::eSideLeft);
    // The joints arrive at 900, 100, 900 and 0, and the side sorts them by position while adding.
    // The ids therefore read 4, 2, 1, 3, with joint 1 before joint 3 because it was added first.
    // Positions are set before this loop, since the order is worked out from them.
    for (CPbzConnection* p : {&a, &b, &c, &d})
        side.AddConnection(p);
    std::vector<long> vctIDs;
    for (CPbzConnection* p : side.GetConnectionCollection())
        vctIDs.push_back(p->GetID());
    EXPECT_EQ(vctIDs, (std::vector<long>{4, 2, 1, 3}));
    EXPECT_EQ(side.GetFirstConnection(), &d);
    EXPECT_EQ(side.GetLastConnection(), &c);
    // AddConnection also writes back into the joint: it now knows its side and its bar, though
    // neither was set on it directly.
    EXPECT_EQ(a.GetProfileSide(), PBZ::eSideLeft);
    EXPECT_EQ(a.GetProfile(), &piece);
    // eSideNone is no place on a bar, so asking to create it throws instead of returning a
    // reference to something unusable.
    EXPECT_THROW(piece.EnsureConnectionSide(PBZ::eSideNone), CEavException);
}

TEST(PbzProfileTest, AJointWithoutAConnectedProfileHasNoAngle)
{
    CPbzConnection connection(1);
    connection.SetAngle(0.2);
    // The stored 0.2 is held back, not lost: the getter answers 0.0 while no profile is connected,
    // and gives 0.2 as soon as one is, without the angle being set again.
    EXPECT_EQ(connection.GetAngle(), 0.0);
    CPbzWorkPiece other;
    connection.SetConnectedProfile(&other);
    EXPECT_EQ(connection.GetAngle(), 0.2);
}

TEST(PbzWorkPieceTest, WorkingsAreWalkedInHostOrderAndFoundByTemplate)
{
    CPbzWorkPiece piece;
    EXPECT_EQ(piece.GetFirstWorking(), nullptr);
    piece.AddWorking(std::make_unique<CPbzWorking>(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101), PBZ::eSideLeft));
    piece.AddWorking(std::make_unique<CPbzWorking>(PBZ::eSortJoint, static_cast<PBZ::EWorkingType>(200), PBZ::eSideStart));
    std::vector<long> vctTypes;
    // GetNextWorking takes no argument, so the place reached is not held by this loop. A walk has
    // to begin with GetFirstWorking, and it ends at the first null.
    for (CPbzWorking* p = piece.GetFirstWorking(); p; p = piece.GetNextWorking()) {
        vctTypes.push_back(p->GetWorkingType());
        EXPECT_EQ(p->GetWorkPiece(), &piece);
    }
    EXPECT_EQ(vctTypes, (std::vector<long>{101, 200}));

    struct SCase
    {
        PBZ::EWorkingSort eSort;
        long lType;
        PBZ::EProfileSide eSide;
        bool bExpected;
    };
    // In a template, eSortNone and eSideNone match any sort and any side, while the type has to be
    // equal. Type 101 was added on the left with eSortGeneral, so asking for it with eSortJoint or
    // on the right fails, and type 102 fails even with both others left open.
    const SCase aCases[] = {{PBZ::eSortNone, 101, PBZ::eSideNone, true},    {PBZ::eSortGeneral, 101, PBZ::eSideLeft, true},
                            {PBZ::eSortJoint, 101, PBZ::eSideNone, false},  {PBZ::eSortNone, 101, PBZ::eSideRight, false},
                            {PBZ::eSortNone, 102, PBZ::eSideNone, false}};
    for (const SCase& c : aCases)
        EXPECT_EQ(piece.HasWorking(CPbzWorking(c.eSort, static_cast<PBZ::EWorkingType>(c.lType), c.eSide)), c.bExpected)
            << c.eSort << "/" << c.lType << "/" << c.eSide;
}

TEST(PbzWorkPieceTest, TheDumpNameIsOnePlainFileName)
{
    CPbzWorkPiece piece;
    piece.SetID(7);
    piece.SetArticleNo(L"../../etc/4700 10");
    // Each dot, slash and space becomes one underscore. The leading "../../" gives six, and one
    // more separates the id from the article, hence seven after "Part7". No path separator is left
    // that could lead the dump out of its folder.
    EXPECT_EQ(piece.GetNameForDump(), CString(L"Part7_______etc_4700_10"));
}

TEST(PbzToolsTest, PredicatesAnswerFromTheMasterDataFamilies)
{
    // The predicates take bare numbers and look them up in objects shared by the whole process, so
    // the master data has to be in place before the first question is asked.
    CPamSystemVector vctSystems;
    CPamSystem facade(41, L"Korsa 50 Plus", 1);
    facade.SetFamilies({L"Facade", L"Korsa50Plus"});
    // This is the one system given a counterpart. A system without one, such as 12, and an unknown
    // one, such as 99, are answered with their own number.
    facade.SetPseudoOpenOutSystem(20041);
    CPamSystem window(12, L"W 72", 2);
    window.SetFamilies({L"WF"});
    vctSystems.push_back(facade);
    vctSystems.push_back(window);
    CPamArticleAdmin::GetObjectW()->SetSystemVector(vctSystems);
    CPamUseCaseData doubleVent(58, L"Stulp", true);
    doubleVent.SetFamilies({L"DoubleVent"});
    // The last argument decides which use cases the add-in loads further down: 58 and 1 carry
    // true, 90 carries false.
    CPamArticleAdmin::GetObjectW()->SetUseCases({doubleVent, CPamUseCaseData(1, L"Blendrahmen", true), CPamUseCaseData(90, L"Glasleiste", false)});
    CPbzDBHandling::GetObjectW()->GetSystemData()->SetKindFamily(L"Window", {1, 2});

    EXPECT_TRUE(CPbzTools::IsFacade(41));
    EXPECT_TRUE(CPbzTools::IsKorsa50Plus(41));
    // The family "Korsa50Plus" does not satisfy the predicate for the longer name, so a system of
    // one family is not taken for the other.
    EXPECT_FALSE(CPbzTools::IsKorsa50PlusS(41));
    EXPECT_FALSE(CPbzTools::IsFacade(12));
    EXPECT_TRUE(CPbzTools::IsWF_System(12));
    EXPECT_FALSE(CPbzTools::IsFacade(99)); // unknown system
    EXPECT_EQ(CPbzTools::GetPseudoOpenOutSystem(41), 20041);
    EXPECT_EQ(CPbzTools::GetPseudoOpenOutSystem(12), 12);
    EXPECT_EQ(CPbzTools::GetPseudoOpenOutSystem(99), 99);
    EXPECT_TRUE(CPbzTools::IsDoubleVentProfile(58));
    EXPECT_FALSE(CPbzTools::IsDoubleVentProfile(1));
    EXPECT_TRUE(CPbzTools::IsWindow(2));
    EXPECT_FALSE(CPbzTools::IsWindow(3));

    // The add-in's use cases are those the master data marks for it.
    CPbzValidUseCase::Delete();
    // Loading reads the use cases from the article administration, so it has to follow
    // SetUseCases. 58 comes in and 90 stays out.
    CPbzValidUseCase::GetObjectW()->LoadTarmexUseCases();
    EXPECT_TRUE(CPbzValidUseCase::GetObjectW()->IsValidUseCase(58));
    EXPECT_FALSE(CPbzValidUseCase::GetObjectW()->IsValidUseCase(90));
    // The loaded list is keyed by the use case number and yields its name, so 1 is a key here and
    // not a position.
    EXPECT_EQ(CPbzValidUseCase::GetObjectW()->GetUseCases().GetString(1), CString(L"Blendrahmen"));
    CPbzValidUseCase::Delete();

    // The shared objects outlive this test. Without the resets a later test would find systems,
    // use cases and kinds it never set. The last check shows that 41 is unknown again.
    CPamArticleAdmin::GetObjectW()->Reset();
    CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
    EXPECT_FALSE(CPbzTools::IsFacade(41));
}

TEST(PbzToolsTest, AdaptedAnglesBringOutsideAnglesInside)
{
    CPbzWorkPiece piece;
    const double adAngles[4] = {45.0, 270.0, 0.0, 90.0};
    // Cut angles are numbered from 1 to 4, hence the shift by one from the array index.
    for (int i = 0; i < 4; ++i)
        piece.SetCutAngle(i + 1, adAngles[i]);
    // -1 is none of the expected angles, so an output that was not written shows up in the
    // comparison.
    double d1 = -1, d2 = -1, d3 = -1, d4 = -1;
    CTVector<double> vctAngles;
    CTVector<long> vctCut;
    CPbzTools::GetAdaptAngle(d1, d2, d3, d4, &piece, true, vctAngles, vctCut);
    EXPECT_EQ(std::vector<double>({d1, d2, d3, d4}), (std::vector<double>{45.0, 90.0, 0.0, 90.0}));
    // The list names the cuts whose angle is not 0 by their numbers from 1. Cut 3 has angle 0 and
    // is left out, while cut 2 is listed although its angle was adapted from 270 to 90.
    EXPECT_EQ(vctCut, (CTVector<long>{1, 2, 4}));
    CPbzTools::GetAdaptAngle(d1, d2, d3, d4, &piece, false, vctAngles, vctCut);
    // With the flag off the same bar gives 270 as it was stored, which also shows that the first
    // call did not change the bar.
    EXPECT_EQ(d2, 270.0);
    EXPECT_THROW(CPbzTools::GetAdaptAngle(d1, d2, d3, d4, nullptr, true, vctAngles, vctCut), CEavException);
}

TEST(PbzToolsTest, TheOppositeSideFacesTheSideAcrossTheBar)
{
    using namespace PBZ;
    // The pairs are listed in both directions, so applying the function twice leads back to the
    // start. eSideNone faces itself.
    const std::pair<EProfileSide, EProfileSide> aCases[] = {{eSideStart, eSideEnd},   {eSideEnd, eSideStart},
                                                            {eSideTop, eSideBottom},  {eSideBottom, eSideTop},
                                                            {eSideLeft, eSideRight},  {eSideRight, eSideLeft},
                                                            {eSideNone, eSideNone}};
    for (const auto& [eSide, eOpposite] : aCases)
        EXPECT_EQ(CPbzTools::GetOppositeSide(eSide), eOpposite) << eSide;
}

// Gives each test an empty settings store and cleans up after it. The settings and the database
// handling are both shared by the process, and the handling hands out a dump setting built from
// the settings, so the two are cleared together.
class PbzSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { EavSettings::LoadFromJson("{}"); }
    void TearDown() override
    {
        EavSettings::Reset();
        CPbzDBHandling::GetObjectW()->Clear();
    }
};

TEST_F(PbzSettingsTest, TheNextJobNameFollowsTheLastRecordedJob)
{
    CPbzSetFileNames names;
    // With no counter stored, counting starts from 0, so the first name carries 1, padded to five
    // digits.
    EXPECT_EQ(names.CreateTarmexFileName(), CString(L"Job00001.pbz"));
    EXPECT_EQ(names.CreateTarmexFileName(), CString(L"Job00001.pbz")); // asking again changes nothing

    struct SCase
    {
        const wchar_t* pszPath;
        long lLastJobNr;
        const wchar_t* pszDirectory;
    };
    // The rows build on each other, as one store is used throughout: 41 from the first row has to
    // survive the next four names, then 42 and 49 replace it. The directory follows the path in
    // every row, even where the number stays. Moving or removing a row changes what later ones
    // expect.
    const SCase aCases[] = {
        {L"/jobs/out/Job00041.pbz", 41, L"/jobs/out"},
        // A name after job and item must not set the counter back: Job00004 may exist already.
        {L"/jobs/other/4711-3.pbz", 41, L"/jobs/other"},
        {L"/jobs/named/Fenster.pbz", 41, L"/jobs/named"},        // no number: the last one stays
        {L"/jobs/huge/Job12345678901.pbz", 41, L"/jobs/huge"},   // too long to be a job number
        {L"/jobs/test/Test7.pbz", 41, L"/jobs/test"},             // digits, but no name of ours
        {L"/jobs/Aufträge/Job00042.pbz", 42, L"/jobs/Aufträge"}, // the folder's name is no ASCII
        {L"/jobs/nine/Job00049.pbz", 49, L"/jobs/nine"},           // every digit counts, 9 too
    };
    for (const SCase& c : aCases) {
        names.SetJobNrAndDirectoryInRegistry(c.pszPath);
        EXPECT_EQ(names.GetLastJobNr(), c.lLastJobNr) << CString(c.pszPath);
        EXPECT_EQ(names.GetLastJobDirectory(), CString(c.pszDirectory));
    }
    // The successor of 49 from the last row, whose carry into the tens is part of what is checked.
    EXPECT_EQ(names.CreateTarmexFileName(), CString(L"Job00050.pbz"));

    // A file made outside a job is recorded by name; the job number stays.
    EXPECT_EQ(names.GetLastJobName(), CString());
    // The name looks like a job file, yet its 7 does not touch the counter: this call records only
    // the path and its directory, and 49 stays.
    names.SetLastJobName(L"/jobs/filtered/Job00007.pbz");
    EXPECT_EQ(names.GetLastJobName(), CString(L"/jobs/filtered/Job00007.pbz"));
    EXPECT_EQ(names.GetLastJobDirectory(), CString(L"/jobs/filtered"));
    EXPECT_EQ(names.GetLastJobNr(), 49);
}

// The counter is a whole number from 0 to 999999999, the widest job number of a job file name: any other
// value is refused naming the store and the value by every operation that needs it, and the last number
// has no successor: 9223372036854775807 does not overflow and -5 never gives "Job-0004.pbz".
TEST_F(PbzSettingsTest, AJobCounterNoJobNumberCanFollowIsRefused)
{
    struct SCase
    {
        const char* pszCounter;
        const wchar_t* pszNext; // null: refused
        const wchar_t* pszWhy;
    };
    // The rows sit on both sides of each limit. 999999998 still has a successor, which outgrows
    // the five padded digits, and 999999999 has none. 9223372036854775807 still fits a 64-bit
    // integer and is refused by its range, while one more cannot be read as a whole number at all,
    // so the two messages differ.
    const SCase aCases[] = {
        {"0", L"Job00001.pbz", nullptr},
        {"999999998", L"Job999999999.pbz", nullptr},
        {"999999999", nullptr, L"has reached 999999999, the highest job number"},
        {"1000000000", nullptr, L"is 1000000000, not a job number from 0 to 999999999"},
        {"9223372036854775807", nullptr, L"is 9223372036854775807, not a job number from 0 to 999999999"},
        {"9223372036854775808", nullptr, L"is not a whole number within range"},
        {"-1", nullptr, L"is -1, not a job number from 0 to 999999999"},
        {"3.5", nullptr, L"is not a whole number"},
        {"\"seven\"", nullptr, L"is not a whole number"},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszCounter);
        // The text goes into the JSON unquoted, so a row can supply a number, a fraction or, with
        // its own quotes, a string.
        EavSettings::LoadFromJson(std::string(R"({"Company": {"Pbz": {"LastJobNr": )") + c.pszCounter + "}}}");
        // Kept for the comparison after the refusals: an operation that throws must leave the
        // store exactly as it was.
        const std::string strBefore = EavSettings::SaveToJson();
        CPbzSetFileNames names;
        if (c.pszNext) {
            EXPECT_EQ(names.CreateTarmexFileName(), CString(c.pszNext));
            // The callback answers whether a name is taken. As nothing is, the reserved name
            // equals the one just created, which also shows that creating a name did not advance
            // the counter.
            EXPECT_EQ(names.ReserveTarmexFileName([](const CString&) { return false; }), CString(c.pszNext));
            continue;
        }
        // Each operation gets its own try block, so the exception of the first does not keep the
        // second from being checked.
        for (const auto& fnOperation : std::initializer_list<std::function<void()>>{
                 [&] { names.CreateTarmexFileName(); },
                 [&] { names.ReserveTarmexFileName([](const CString&) { return false; }); },
             }) {
            try {
                fnOperation();
                ADD_FAILURE() << "accepted";
            } catch (const CEavException& e) {
                // Find answers -1 for text that is not there. The message has to name both the
                // value and its key, so that a user can find the setting to correct.
                EXPECT_NE(e.GetText().Find(L"settings: value LastJobNr of key Company\\Pbz"), -1) << e.GetText();
                EXPECT_NE(e.GetText().Find(c.pszWhy), -1) << e.GetText();
            }
        }
        EXPECT_EQ(EavSettings::SaveToJson(), strBefore);
    }
    // Numbers taken by files already there are passed over, but never past the last number.
    EavSettings::LoadFromJson(R"({"Company": {"Pbz": {"LastJobNr": 999999997}}})");
    // Everything counts as taken: 999999998 and 999999999 are tried and passed over, then the call
    // throws instead of looping on. A newly made object sees the counter because it lives in the
    // settings, not in the object.
    EXPECT_THROW(CPbzSetFileNames().ReserveTarmexFileName([](const CString&) { return true; }), CEavException);
}

TEST_F(PbzSettingsTest, TheDumpSettingComesFromTheSettingsAndMakesItsFolder)
{
    // The process number keeps test runs going on at the same time out of each other's folder, and
    // the name is deliberately not pure ASCII.
    const std::filesystem::path pathDumps = std::filesystem::temp_directory_path() / ("tarmex-dump-tëst-" + std::to_string(::getpid()));
    std::filesystem::remove_all(pathDumps);
    // A temporary path holds no quote or backslash, so it goes into the JSON text as it is.
    const std::string strJson = pathDumps.string();
    // 160 is 0x80 plus 0x20, so exactly these two flags are set in the checks below.
    EavSettings::LoadFromJson("{\"Company\": {\"Pbz\": {\"DumpSetting\": 160, \"DumpPath\": \"" + strJson + "\"}}}");
    CPbzDBHandling::GetObjectW()->Clear();
    const CPbzDumpSetting* pSetting = CPbzDBHandling::GetObjectW()->GetObjectDumpSetting();
    EXPECT_EQ(pSetting->GetDumpSetting(), 160);
    EXPECT_TRUE(pSetting->IsSet(0x80));
    EXPECT_TRUE(pSetting->IsSet(0x20));
    EXPECT_FALSE(pSetting->IsSet(0x10));
    // A mask of 0 asks for no flag and is answered with false, although a plain comparison of
    // masked bits could call it contained.
    EXPECT_FALSE(pSetting->IsSet(0));
    // The path is built from job and item, then the flag in hexadecimal, so 0x80 gives "80" and
    // not "128", and it ends in a slash. Asking for it also creates the folders.
    const CString strPath = pSetting->GetDumpPath(0x80, 4711, 3);
    EXPECT_EQ(strPath, CStringFromPath(pathDumps / "4711_3" / "80") + L"/");
    EXPECT_TRUE(std::filesystem::is_directory(PathFromCString(strPath)));
    std::filesystem::remove_all(pathDumps);

    // Without settings nothing is dumped.
    EavSettings::LoadFromJson("{}");
    CPbzDBHandling::GetObjectW()->Clear();
    EXPECT_EQ(CPbzDBHandling::GetObjectW()->GetObjectDumpSetting()->GetDumpSetting(), 0);
}

TEST(PbzProfileTest, TheNextJointFollowsAlongTheSideAndTheLastHasNone)
{
    CPbzWorkPiece piece;
    CPbzConnection a(1), b(2), c(3), elsewhere(4);
    a.SetPosition(0.0);
    b.SetPosition(500.0);
    c.SetPosition(1000.0);
    CPbzConnectionSide& side = piece.EnsureConnectionSide(PBZ::eSideBottom);
    // Added as c, a, b, the joints are still followed by position: a at 0, b at 500, c at 1000.
    for (CPbzConnection* p : {&c, &a, &b})
        side.AddConnection(p);
    EXPECT_EQ(side.GetNextConnection(&a), &b);
    EXPECT_EQ(side.GetNextConnection(&b), &c);
    EXPECT_EQ(side.GetNextConnection(&c), nullptr);
    // A joint that is not on this side gets the same null as the last one, so null alone does not
    // prove that the end of the side was reached.
    EXPECT_EQ(side.GetNextConnection(&elsewhere), nullptr);
    EXPECT_EQ(side.GetNextConnection(nullptr), nullptr);
}

TEST(PbzWorkPieceTest, TheSubTypeFinderMatchesTypeAndFittingPartCode)
{
    CPbzWorkPiece piece;
    CPbzFittingPart handle(1);
    handle.SetFittingPartCode(31118);
    // The piece takes ownership of the working and hands back a plain pointer, through which the
    // fitting part is attached afterwards.
    CPbzWorking* pWorking = piece.AddWorking(std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(51), PBZ::eSideLeft));
    piece.AddWorking(std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(22), PBZ::eSideLeft));
    pWorking->SetFittingPart(&handle);
    EXPECT_TRUE(piece.HasWorking(CPbzWorkingAtTypeAndFittingSubTypeFinder(51, 31118), false));
    // Type and code have to match on the same working: here the type fits and the code does not,
    // in the next line it is the other way round.
    EXPECT_FALSE(piece.HasWorking(CPbzWorkingAtTypeAndFittingSubTypeFinder(51, 30761), false));
    EXPECT_FALSE(piece.HasWorking(CPbzWorkingAtTypeAndFittingSubTypeFinder(52, 31118), false));
    // The working without fitting part matches no code, 0 included.
    EXPECT_FALSE(piece.HasWorking(CPbzWorkingAtTypeAndFittingSubTypeFinder(22, 0), true));
}

TEST(PbzToolsTest, SlidingSystemsOpeningsAndDoorVentDistancesComeFromTheMasterData)
{
    CPamSystemVector vctSystems;
    CPamSystem sliding(228, L"Schiebe", 1);
    sliding.SetFamilies({L"SlidingDoor"});
    vctSystems.push_back(sliding);
    vctSystems.push_back(CPamSystem(40, L"Tuer", 1));
    CPamArticleAdmin::GetObjectW()->SetSystemVector(vctSystems);
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    // Only the family makes an opening a sliding one. "Dreh-Kipp" is known too, but has no family,
    // and is answered with false.
    data.AddOpeningType({500, L"2B", {L"SlidingOpening"}});
    data.AddOpeningType({300, L"Dreh-Kipp", {}});
    CPbzSystemData::SArticleValues values;
    values.dDoorVentDistanceOfOuterFrame = 12.5;
    data.SetArticleValues(L"TF-1", values);

    EXPECT_TRUE(CPbzTools::IsSlidingDoor_System(228));
    EXPECT_FALSE(CPbzTools::IsSlidingDoor_System(40));
    EXPECT_TRUE(CPbzTools::IsSlidingOpening(CString(L"2B")));
    EXPECT_FALSE(CPbzTools::IsSlidingOpening(CString(L"Dreh-Kipp")));
    EXPECT_FALSE(CPbzTools::IsSlidingOpening(CString(L"2b"))); // names are exact
    CPbzField field;
    EXPECT_EQ(CPbzTools::GetDoorVentDistanceOfOuterFrame(L"TF-1", &field, true, false), 12.5);
    // An article without recorded values gives 0.0 instead of failing, and a null field is
    // accepted on this path.
    EXPECT_EQ(CPbzTools::GetDoorVentDistanceOfOuterFrame(L"TF-2", nullptr, false, true), 0.0);

    CPamArticleAdmin::GetObjectW()->Reset();
    // Both shared stores are emptied, as the systems, openings and article values would otherwise
    // still answer in later tests.
    data.Reset();
}
