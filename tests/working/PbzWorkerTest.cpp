// The dispatcher over fake working classes installed in its tables: what reaches the part record per
// working sort and type, the traces, the type-206 comment, the turn into the bar's plane and the hinge
// data passed to the fixing workings.

#include "WorkingTestSupport.h"
#include "eav/Convert.h"
#include "eav/EavSettings.h"
#include "eav/Texts.h"
#include "job/TarmexJobData.h"
#include "job/TarmexPartData.h"
#include "job/WorkingTypeName.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzFittingPart.h"
#include "working/ConnectionTypeName.h"
#include "working/FittingPartTextId.h"
#include "working/PbzWorker.h"
#include "working/PbzWorkerTables.h"

namespace {

// The macros a fake class makes: as many as the working's info "Count" says (default 1), macro 500
// with reference point "ROA" and measure 1 its position in the list, marked to stay unchanged when the
// info says "Keep"; with "Comment" a comment macro (also at "ROA") heads them.
CTVector<CTarmexMacro> FakeMacros(CPbzWorking* pWorking)
{
    CTVector<CTarmexMacro> vctMacros;
    if (pWorking->GetWorkingInfo().GetBool(L"Comment")) {
        CTarmexMacro comment;
        comment.SetDescription(L"Kommentar");
        comment.SetReferencePoint(L"ROA");
        vctMacros.Add(comment);
    }
    // A working without info makes one macro. "Count" 0 makes an empty list, which is how a class
    // that ran but produced nothing is played.
    const long lCount = pWorking->GetWorkingInfo().GetLong(L"Count", 1);
    for (long l = 1; l <= lCount; ++l) {
        CTarmexMacro macro;
        macro.SetMakroNr(500);
        macro.SetTableNr(2);
        macro.SetReferencePoint(L"ROA");
        macro.SetMass1(l);
        macro.SetDontChangeDuringAdd(pWorking->GetWorkingInfo().GetBool(L"Keep"));
        vctMacros.Add(macro);
    }
    return vctMacros;
}

// Working classes of each construction form.
class CFakeReturning
{
public:
    // This form is built with the bar alone and hands its macros back as the return value of Go.
    explicit CFakeReturning(CPbzWorkPiece* pPiece) : m_pPiece(pPiece) {}
    CTVector<CTarmexMacro> Go(CPbzWorking* pWorking)
    {
        // Of the four fakes only this one marks the working as executed. The test of a second run
        // therefore uses type 101, which is bound to this class.
        pWorking->SetExecuted(true);
        return FakeMacros(pWorking);
    }
    CPbzWorkPiece* m_pPiece;
};
// This form also takes the bar when built, but its result goes through the caller's list. The
// assignment replaces whatever that list held instead of appending to it.
class CFakeFilling
{
public:
    explicit CFakeFilling(CPbzWorkPiece*) {}
    void Go(CTVector<CTarmexMacro>& vctMacros, CPbzWorking* pWorking) { vctMacros = FakeMacros(pWorking); }
};
// This form receives bar and working twice, once when built and once in Go. It keeps the first
// pair only to compare it with the second, so a dispatcher that mixed up two workings would fail
// here.
class CFakeFacade
{
public:
    CFakeFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking) : m_pPiece(pPiece), m_pWorking(pWorking) {}
    void Go(CTVector<CTarmexMacro>& vctMacros, CPbzWorking* pWorking, CPbzWorkPiece* pPiece)
    {
        EXPECT_EQ(pWorking, m_pWorking);
        EXPECT_EQ(pPiece, m_pPiece);
        vctMacros = FakeMacros(pWorking);
    }
    CPbzWorkPiece* m_pPiece;
    CPbzWorking* m_pWorking;
};
// This form has no constructor arguments, so the working can reach it only through Go.
class CFakeFacadeDefault
{
public:
    void Go(CTVector<CTarmexMacro>& vctMacros, CPbzWorking* pWorking, CPbzWorkPiece*)
    {
        vctMacros = FakeMacros(pWorking);
    }
};

using T = CPbzWorkerTables;
// The first list is keyed by the types of sort 1, the second by those of sort 2. Types left out on
// purpose, such as 105, 106, 118 and 208, are the ones the tests use as workings without a class.
// Adding one of them here would change what those tests prove.
const CPbzWorkerTables s_fakeTables(
    {{101, &T::Returned<CFakeReturning>}, {104, &T::Returned<CFakeReturning>}, {111, &T::Filled<CFakeFilling>}},
    {{200, &T::Returned<CFakeReturning>},
     {206, &T::Returned<CFakeReturning>},
     {213, &T::Facade<CFakeFacade>},
     {228, &T::FacadeDefault<CFakeFacadeDefault>},
     {243, &T::Returned<CFakeReturning>}});

// The fixture puts the fake tables in place and ties a part record to the base fixture's bar. A
// test adds workings to that bar, runs the worker and reads the part, the messages or the trace.
class PbzWorkerTest : public CWorkingTest
{
protected:
    PbzWorkerTest() : m_tables(s_fakeTables) { m_part.SetWorkPiece(&m_piece); }

    // Sort and type are plain numbers cast to the enums, so that a test can also pass sorts no
    // branch handles, such as 0 or 5. The bar owns the working; the returned pointer is for
    // setting marks or a connection before the run and is valid as long as the bar keeps the
    // working.
    CPbzWorking* AddWorking(long lSort, long lType, long lCount = 1)
    {
        auto pWorking = std::make_unique<CPbzWorking>(static_cast<PBZ::EWorkingSort>(lSort),
                                                      static_cast<PBZ::EWorkingType>(lType), PBZ::eSideLeft);
        CEavAttrList info;
        info.AddLong(L"Count", lCount);
        pWorking->SetWorkingInfo(info);
        return m_piece.AddWorking(std::move(pWorking));
    }

    // The part's macros as "macro number:reference point" or "*description".
    std::vector<CString> PartMacros() const
    {
        std::vector<CString> vct;
        // The leading asterisk keeps a comment apart from a real macro even though both may carry
        // a reference point: macro 500 at "ROA" reads "500:ROA".
        for (const CTarmexMacro& macro : m_part.GetMacros())
            vct.push_back(macro.IsComment() ? L"*" + macro.GetDescription()
                                            : ToString(macro.GetMakroNr()) + L":" + macro.GetReferencePoint());
        return vct;
    }

    // Held as a member so that the fakes stay installed for the whole test body, not just during
    // the constructor.
    CPbzWorkerTablesScope m_tables;
    CTarmexPartData m_part;
};

} // namespace

TEST_F(PbzWorkerTest, EveryConstructionFormReachesThePart)
{
    // One working for each entry form: returned, filled, facade and facade by default constructor.
    // Their counts add up to 2 + 1 + 1 + 1 = 5, so a form that lost its list would lower the
    // total.
    AddWorking(1, 101, 2);
    AddWorking(1, 111, 1);
    AddWorking(2, 213, 1);
    AddWorking(2, 228, 1);
    CPbzWorker(&m_piece).Go(m_part);
    EXPECT_EQ(m_part.GetMacros().size(), 5u);
}

// Workings without a class, of another sort, or executed already add nothing; an executed one is
// traced as such. The door-fitting working without a fitting part is handed over with no macros.
TEST_F(PbzWorkerTest, WorkingsWithoutClassOrExecutedGiveNothing)
{
    // Type 101 does have a class under sort 1, so in this line and the next it is the sort alone
    // that keeps the working out.
    AddWorking(0, 101);
    AddWorking(5, 101);
    AddWorking(1, 106);
    AddWorking(1, 118);
    AddWorking(2, 208);
    AddWorking(3, 8);
    AddWorking(4, 1);
    // Type 101 has a class and the count is 1, so a macro would turn up in the part if the mark
    // were ignored.
    AddWorking(1, 101)->SetExecuted(true);
    CTraceCapture trace;
    CPbzWorker(&m_piece).Go(m_part);
    EXPECT_TRUE(m_part.GetMacros().empty());
    EXPECT_TRUE(m_ui->GetMessages().empty());
    const std::string strTrace = trace.Text();
    // Three workings here have type 101, but only the one carrying the mark may be traced as
    // executed before.
    EXPECT_EQ(CountOf(strTrace, "WorkingTypeID  = 101, früher schon ausgeführt !!!"), 1u);
    EXPECT_EQ(CountOf(strTrace, "\tWorkingTypeID  = 106, " + GetWorkingTypeName(106).ToUtf8()), 1u);
    // Both fitting branches hand their (here empty) lists over even when nothing was machined.
    EXPECT_EQ(CountOf(strTrace, "Anzahl Makros = 0"), 2u);
    // The shorter text matches a count line with any number. Finding it as often as the line with
    // 0 shows that no other count was traced.
    EXPECT_EQ(CountOf(strTrace, "Anzahl Makros"), 2u);
    EXPECT_EQ(CountOf(strTrace, std::string(65, '-')), 2u);
    // The bar is named once for the run, not once for each of its eight workings.
    EXPECT_EQ(CountOf(strTrace, "\tWorkPieceID = 7, Blendrahmen, 322150"), 1u);
}

// A working a class has machined is never machined twice, also by a second run over the same bar.
TEST_F(PbzWorkerTest, SecondRunSkipsWhatTheFirstExecuted)
{
    AddWorking(1, 101, 2);
    CPbzWorker worker(&m_piece);
    worker.Go(m_part);
    // Same worker, same part: without the executed mark the second run would add two more macros
    // and the part would hold four.
    worker.Go(m_part);
    EXPECT_EQ(m_part.GetMacros().size(), 2u);
}

TEST_F(PbzWorkerTest, UnsupportedGeneralTypeTellsTheUserOncePerWorking)
{
    // Type 105 has no entry in the fake tables, like 106, but it is answered with a message where
    // 106 is only traced. Two equal workings show that the messages are not merged into one.
    AddWorking(1, 105);
    AddWorking(1, 105);
    CTraceCapture trace;
    CPbzWorker(&m_piece).Go(m_part);
    // An assertion rather than an expectation, because the next line reads the first message and
    // must not run on an empty list.
    ASSERT_EQ(m_ui->GetMessages().size(), 2u);
    EXPECT_EQ(m_ui->GetMessages()[0].strText, DbiGetText(30773));
    EXPECT_TRUE(m_part.GetMacros().empty());
    EXPECT_EQ(CountOf(trace.Text(), "\t\tAnzahl Makros = 0"), 2u);
}

TEST_F(PbzWorkerTest, TCleatMarkingIsHeadedByItsCountAndArticle)
{
    CPbzWorkPiece joined;
    joined.SetID(9);
    joined.SetProfileName(L"Pfosten");
    joined.SetArticleNo(L"480020");
    // The article holds "%d" on purpose. A comment built by formatting twice would take it for a
    // placeholder unless the percent sign is escaped. It is also this second article number, not
    // 480020, that the comment and the trace name.
    joined.SetArticleNo2(L"48%d0");
    CPbzConnection connection(1);
    connection.SetConnectionType(CElmJointingType::eTVerbinderProfil);
    connection.SetConnectedProfile(&joined);
    // These four workings cover the rule for the heading: type 206 with a joint and macros gets
    // one, type 243 does not, type 206 with no macros does not, and neither does type 206 without
    // a joint. The part ends up with one comment and 3 + 2 + 0 + 1 = 6 macros.
    AddWorking(2, 206, 3)->SetConnection(&connection);
    AddWorking(2, 243, 2)->SetConnection(&connection);
    AddWorking(2, 206, 0)->SetConnection(&connection);
    AddWorking(2, 206, 1); // no joint: nothing to name
    CTraceCapture trace;
    CPbzWorker(&m_piece).Go(m_part);

    // The inner call fills in count, article and part number; the outer call fills in the number
    // in brackets. The outer pass also turns "%%" into "%", so the article must go in as "48%%d0"
    // to come out as "48%d0".
    const CString strComment =
        CEavException::FormatText(CEavException::FormatText(DbiGetText(30730), 3L, L"48%%d0", 2L), 3L);
    EXPECT_EQ(strComment, CString(L"3 Bearbeitungen an 48%d0, Teil 2 - ( 3 )"));
    EXPECT_EQ(PartMacros(), (std::vector<CString>{L"*" + strComment, L"500:ROA", L"500:ROA", L"500:ROA", L"500:ROA",
                                                  L"500:ROA", L"500:ROA"}));
    // Three of the four workings have the joint, and each is traced with it, including the one
    // that makes no macro.
    EXPECT_EQ(CountOf(trace.Text(), "\t\tTVerbinderProfil, ConnProfileID = 9, Pfosten, 48%d0"), 3u);
}

// Macros are turned into the bar's plane from a second plane, except comments and kept macros.
TEST_F(PbzWorkerTest, SecondPlaneTurnsEveryMacroButCommentsAndKeptOnes)
{
    // Turning needs both a second plane and a real rotation. The first row has a rotation but no
    // second plane, the next two have the plane but a rotation that changes nothing, and the last
    // two turn "ROA" into "LUA" and "LOE".
    struct SCase
    {
        long lPlane2;
        PBZ::EPrRotation eRotation;
        const wchar_t* pszTurned;
    } aCases[] = {{0, PBZ::eRot2, L"ROA"},
                  {1, PBZ::eRotNone, L"ROA"},
                  {1, PBZ::eRot0, L"ROA"},
                  {1, PBZ::eRot2, L"LUA"},
                  {1, PBZ::eRot5, L"LOE"}};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.eRotation);
        // Each case gets its own bar and part, since workings executed in one case would be
        // skipped in the next.
        CPbzWorkPiece piece;
        piece.SetCreator(&m_creator);
        piece.SetPlane2(c.lPlane2);
        piece.SetPlane2ToPlane1Rotation(c.eRotation);
        auto pWorking = std::make_unique<CPbzWorking>(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(101),
                                                      PBZ::eSideLeft);
        // The copy is taken before either info list is set, so the two workings differ only in
        // "Keep" and "Comment". The kept one is added first and so its macro comes first in the
        // part.
        CPbzWorking* pKept = piece.AddWorking(std::make_unique<CPbzWorking>(*pWorking));
        CEavAttrList info;
        info.AddBool(L"Keep", true);
        pKept->SetWorkingInfo(info);
        CEavAttrList commented;
        commented.AddBool(L"Comment", true);
        pWorking->SetWorkingInfo(commented);
        piece.AddWorking(std::move(pWorking));
        CTarmexPartData part;
        part.SetWorkPiece(&piece);
        CPbzWorker(&piece).Go(part);
        // Neither info has a "Count", so each working makes one macro: the kept one, then the
        // comment, then the one that may be turned.
        ASSERT_EQ(part.GetMacros().size(), 3u);
        EXPECT_EQ(part.GetMacros()[0].GetReferencePoint(), CString(L"ROA")); // kept
        EXPECT_TRUE(part.GetMacros()[1].IsComment());
        EXPECT_EQ(part.GetMacros()[1].GetReferencePoint(), CString(L"ROA"));
        EXPECT_EQ(part.GetMacros()[2].GetReferencePoint(), CString(c.pszTurned));
    }
}

// With "PbzBearbeitungInfo" 1 the part heads each working's macros with a comment naming the working.
TEST_F(PbzWorkerTest, WorkingInfoHeadsEachWorkingsMacrosWithItsComment)
{
    // The setting must be loaded before the job is constructed. It is reset right afterwards, so
    // the assertion below also shows that the job holds its own copy of the value.
    EavSettings::LoadFromJson(R"({"Company": {"PbzAddin": {"PbzBearbeitungInfo": 1}}})");
    CTarmexJobData job;
    EavSettings::Reset();
    ASSERT_TRUE(job.WithExWorkInfo());
    CTarmexPartData part(&job);
    part.SetWorkPiece(&m_piece);
    AddWorking(1, 101, 2);
    AddWorking(2, 200, 1);
    CPbzWorker(&m_piece).Go(part);
    // Two comments and 2 + 1 macros. The first comment is at 0 with its macros at 1 and 2, so the
    // second comment is at 3. The number in brackets counts the macros of that working alone.
    ASSERT_EQ(part.GetMacros().size(), 5u);
    EXPECT_EQ(part.GetMacros()[0].GetDescription(), L"101, " + GetWorkingTypeName(101) + L" - ( 2 )");
    EXPECT_EQ(part.GetMacros()[3].GetDescription(), L"200, " + GetWorkingTypeName(200) + L" - ( 1 )");
}

TEST_F(PbzWorkerTest, HingeDistancesReachTheFixingWorkingsOfTheFacadeSystems)
{
    CEavAttrList hingeMeasures;
    hingeMeasures.AddDouble(L"dLength", 120.4);
    hingeMeasures.AddDouble(L"dDistFromInstallPosToLowerEdge", 35.0);
    // The loader is a shared object, so the measures registered here would be visible to later
    // tests without the reset at the end. Only "HB-100" gets measures; "HB-200" has none.
    CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"HB-100", hingeMeasures);

    CPbzFittingPart upper(1);
    upper.SetArticle(L"HB-100");
    upper.SetFittingType(static_cast<PBZ::EPbzFittingType>(19));
    CPbzFittingPart lower(2);
    lower.SetArticle(L"HB-200");
    lower.SetFittingType(static_cast<PBZ::EPbzFittingType>(19));
    CPbzFittingPart other(3);
    other.SetFittingType(static_cast<PBZ::EPbzFittingType>(6));

    struct SHinge
    {
        CPbzFittingPart* pPart;
        double dDistance;
    };
    // Only the first two entries count as hinges. The part of type 6 and the working without a
    // part have larger distances, 2000 and 5000, so either of them would show up as the top
    // distance if it were let through.
    const SHinge aHinges[] = {{&upper, 900.0}, {&lower, 200.0}, {&other, 2000.0}, {nullptr, 5000.0}};
    // The same bar is built once with a system that hands the distances over and once with one
    // that does not.
    for (long lSystem : {41L, 12L}) {
        SCOPED_TRACE(lSystem);
        CPbzWorkPiece piece;
        piece.SetCreator(&m_creator);
        piece.SetSystemIDs(lSystem, 0, 0);
        for (const SHinge& hinge : aHinges) {
            CPbzWorking* pHinge = piece.AddWorking(std::make_unique<CPbzWorking>(
                PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(24), PBZ::eSideLeft));
            pHinge->SetFittingPart(hinge.pPart);
            CEavAttrList info;
            info.AddDouble(L"InstallDistance", hinge.dDistance);
            pHinge->SetWorkingInfo(info);
        }
        CPbzWorking* pFixing = piece.AddWorking(
            std::make_unique<CPbzWorking>(PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(104), PBZ::eSideLeft));
        CEavAttrList fixingInfo;
        fixingInfo.AddLong(L"FixingType", 2);
        pFixing->SetWorkingInfo(fixingInfo);
        // The fixing working is already marked as executed, and the hand-over is still expected to
        // fill its info.
        pFixing->SetExecuted(true);

        CTraceCapture trace;
        EXPECT_TRUE(CPbzWorker(&piece).SetAdditionalInfoForFixingWorking());
        const CEavAttrList& info = pFixing->GetWorkingInfo();
        // The hand-over adds to the info list; what the working already had must survive.
        EXPECT_EQ(info.GetLong(L"FixingType"), 2);
        if (lSystem == 41) {
            EXPECT_EQ(info.GetDouble(L"dInstallDistanceHingeTop"), 900.0);
            EXPECT_EQ(info.GetDouble(L"dInstallDistanceHingeBottom"), 200.0);
            // The article's 120.4 arrives as a whole number.
            EXPECT_EQ(info.GetDouble(L"dHingeLength"), 120.0);
            EXPECT_EQ(info.GetDouble(L"dDistFromInstallPosToLowerEdge"), 35.0);
            EXPECT_EQ(CountOf(trace.Text(), "without fitting part"), 1u);
        } else {
            // Only "FixingType" is left in the list, so nothing was added, not even a zero
            // distance.
            EXPECT_EQ(info.GetCount(), 1);
        }
    }
    CPamComponentLoader::GetObjectW()->Reset();
}

// Each row is one bar with one fixing working and the hinges listed; what the fixing's info list holds
// afterwards, written as "name=value" in list order. Every row's bar has a fixing, so a row that gains
// nothing is decided by the hand-over's own rule (the system, or the "no hinge" start values).
TEST_F(PbzWorkerTest, HingeDistancesReachTheFixingOnlyFromHingesOfTheFacadeSystems)
{
    CEavAttrList firstMeasures;
    firstMeasures.AddLong(L"dLength", 140);
    firstMeasures.AddLong(L"dDistFromInstallPosToLowerEdge", 25);
    CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"HB-FIRST", firstMeasures);
    // The later article has a different length and no distance to the lower edge. If it were used
    // in place of the first one, both hinge measures would differ from the expected text.
    CEavAttrList laterMeasures;
    laterMeasures.AddLong(L"dLength", 99);
    CPamComponentLoader::GetObjectW()->SetArticleMeasures(L"HB-LATER", laterMeasures);

    struct SHinge
    {
        const wchar_t* pszArticle;
        double dDistance;
    };
    struct SCase
    {
        const char* pszName;
        std::vector<long> vctSystems;
        std::vector<SHinge> vctHinges;
        const wchar_t* pszExpected;
    };
    const std::vector<long> vctFacadeSystems = {30, 41, 44, 45, 46};
    // Top is the largest and bottom the smallest distance, whatever the order of the hinges, while
    // the measures follow the first hinge: 200 then 900 gives top 900 and bottom 200 with length
    // 140. A distance of 0 is a real value and must not be taken for "no hinge". The systems of
    // the last row lie mostly right beside the listed ones, to catch a range used in place of the
    // list.
    const std::vector<SCase> aCases = {
        {"no hinge: neither distance, no hinge measures", vctFacadeSystems, {}, L"FixingType=2"},
        {"one hinge at install distance 0 is a hinge", vctFacadeSystems, {{L"HB-FIRST", 0.0}},
         L"FixingType=2 dInstallDistanceHingeTop=0 dInstallDistanceHingeBottom=0 dHingeLength=140 "
         L"dDistFromInstallPosToLowerEdge=25"},
        {"one hinge: it is top and bottom", {41}, {{L"HB-FIRST", 900.0}},
         L"FixingType=2 dInstallDistanceHingeTop=900 dInstallDistanceHingeBottom=900 dHingeLength=140 "
         L"dDistFromInstallPosToLowerEdge=25"},
        {"the lower hinge first: the article stays the first hinge's", {46}, {{L"HB-FIRST", 200.0}, {L"HB-LATER", 900.0}},
         L"FixingType=2 dInstallDistanceHingeTop=900 dInstallDistanceHingeBottom=200 dHingeLength=140 "
         L"dDistFromInstallPosToLowerEdge=25"},
        {"a hinge at 0 below one at 900", {30}, {{L"HB-FIRST", 900.0}, {L"HB-LATER", 0.0}},
         L"FixingType=2 dInstallDistanceHingeTop=900 dInstallDistanceHingeBottom=0 dHingeLength=140 "
         L"dDistFromInstallPosToLowerEdge=25"},
        {"systems beside the list hand over nothing", {12, 29, 31, 40, 42, 43, 47}, {{L"HB-FIRST", 0.0}, {L"HB-LATER", 900.0}},
         L"FixingType=2"},
    };
    for (const SCase& c : aCases) {
        for (long lSystem : c.vctSystems) {
            SCOPED_TRACE(std::string(c.pszName) + ", system " + std::to_string(lSystem));
            // The workings keep plain pointers to these parts. Holding each part by unique_ptr
            // keeps its address fixed while the vector grows, and declaring the vector before the
            // bar lets the parts outlive it.
            std::vector<std::unique_ptr<CPbzFittingPart>> vctParts;
            CPbzWorkPiece piece;
            piece.SetCreator(&m_creator);
            piece.SetSystemIDs(lSystem, 0, 0);
            for (const SHinge& hinge : c.vctHinges) {
                // The size is read before the new part is added, so the parts are numbered from 1.
                vctParts.push_back(std::make_unique<CPbzFittingPart>(static_cast<long>(vctParts.size() + 1)));
                vctParts.back()->SetArticle(hinge.pszArticle);
                vctParts.back()->SetFittingType(static_cast<PBZ::EPbzFittingType>(19));
                CPbzWorking* pHinge = piece.AddWorking(std::make_unique<CPbzWorking>(
                    PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(24), PBZ::eSideLeft));
                pHinge->SetFittingPart(vctParts.back().get());
                CEavAttrList info;
                info.AddDouble(L"InstallDistance", hinge.dDistance);
                pHinge->SetWorkingInfo(info);
            }
            CPbzWorking* pFixing = piece.AddWorking(std::make_unique<CPbzWorking>(
                PBZ::eSortGeneral, static_cast<PBZ::EWorkingType>(104), PBZ::eSideLeft));
            CEavAttrList fixingInfo;
            fixingInfo.AddLong(L"FixingType", 2);
            pFixing->SetWorkingInfo(fixingInfo);

            // The result is true in every row, also where nothing is handed over, so it says
            // nothing about whether measures were added.
            EXPECT_TRUE(CPbzWorker(&piece).SetAdditionalInfoForFixingWorking());
            const CEavAttrList& info = pFixing->GetWorkingInfo();
            CString strInfo;
            for (long l = 0; l < info.GetCount(); ++l) {
                // Walking the list by position makes the order of the attributes part of the
                // check. Each value is read as a double, so one stored as a long compares the same
                // way.
                const CString& strName = info.GetNameAt(l);
                if (!strInfo.IsEmpty())
                    strInfo += L" ";
                strInfo += strName + L"=" + ToString(info.GetDouble(strName));
            }
            EXPECT_EQ(strInfo, CString(c.pszExpected));
        }
    }
    // Removes both registered articles from the shared loader again.
    CPamComponentLoader::GetObjectW()->Reset();
}

TEST_F(PbzWorkerTest, ConnectionAndFittingTypeNames)
{
    EXPECT_EQ(GetConnectionTypeName(2), CString(L"Gehrung"));
    EXPECT_EQ(GetConnectionTypeName(18), CString(L"Profilstoss"));
    EXPECT_EQ(GetConnectionTypeName(101), CString(L"Default"));
    // The numbers sit in the gaps and at the edges of the known ones, such as 100 and 102 around
    // 101, so a lookup by range would be noticed.
    for (long l : {0L, -1L, 12L, 13L, 19L, 100L, 102L})
        EXPECT_EQ(GetConnectionTypeName(l), CString(L"nicht definiert")) << l;
    EXPECT_EQ(GetFittingPartTextId(1), DbiGetText(30632));
    EXPECT_EQ(GetFittingPartTextId(85), DbiGetText(18360));
    // Two types may share one text; 88 is expected to give the same as 37.
    EXPECT_EQ(GetFittingPartTextId(88), GetFittingPartTextId(37));
    EXPECT_EQ(GetFittingPartTextId(100), DbiGetText(31509));
    // Unknown types fall back to one common text. 84, 99 and 101 are direct neighbours of the
    // known types 85 and 100.
    for (long l : {0L, -3L, 84L, 91L, 99L, 101L})
        EXPECT_EQ(GetFittingPartTextId(l), DbiGetText(31111)) << l;
}
