// The search key of a fitting working: what SetSearchData takes from the bar, the working, its fitting
// part and the leaf, over a bar held in memory and the master data the predicates ask.

#include "eav/EavException.h"
#include "fittings/PbzWorkArticleData.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "workings/fitting/TarmexWorkingHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using Record = CPbzWorkArticleData;

constexpr long s_lFrameUseCase = 1;
constexpr long s_lVentUseCase = 27;
constexpr long s_lOneVentOpening = 300;
constexpr long s_lTwoVentOpening = 310;

// A hinge working on the left face of a frame bar (article 470010, systems 1200/0/0), its fitting part
// "BAND-1" in a leaf of opening type 300 (one vent). Master data: 470020 an inward door profile and a
// vent, 300 an opening type with one vent, use case 27 a vent.
class PbzWorkArticleSearchKeyTest : public ::testing::Test
{
protected:
    // The master data sit in objects reached through GetObjectW, outside the fixture, so they
    // outlive a single test. The constructor resets the system data before filling them, and the
    // destructor empties both stores again.
    PbzWorkArticleSearchKeyTest()
    {
        CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
        data.Reset();
        data.GetArticleFamilies().Add(L"DoorInward", L"470020");
        data.GetArticleFamilies().Add(L"DoorOutward", L"470030");
        data.AddOpeningType({s_lOneVentOpening, L"Dreh", {L"OneVent"}});
        // The two-vent type is registered without a family. The double-vent selector thus answers
        // 30406 for an opening type that lacks "OneVent", not for one that carries a mark of its
        // own.
        data.AddOpeningType({s_lTwoVentOpening, L"Stulp", {}});
        CPamUseCaseData vent(s_lVentUseCase, L"Fluegel", true);
        vent.SetFamilies({L"Vent"});
        // The list takes a copy of vent, so its families have to be set before this call.
        CPamArticleAdmin::GetObjectW()->SetUseCases({CPamUseCaseData(s_lFrameUseCase, L"Blendrahmen", true), vent});

        m_piece.SetID(17);
        m_piece.SetArticleNo(L"470010");
        m_piece.SetUseCase(static_cast<PamUseCase::EUseCase>(s_lFrameUseCase));
        m_piece.SetSystemIDs(1200, 0, 0);
        m_field.SetOpeningType(L"Dreh", s_lOneVentOpening);
        m_part.SetArticle(L"BAND-1");
        // SetSearchData is handed the bar, the working and a helper, never the part or the leaf.
        // It gets to them along this chain: the working points to the part, and the part to the
        // leaf.
        m_part.SetField(&m_field);
        // The bar takes ownership of the working through the unique_ptr; m_pWorking is a plain
        // pointer for the tests to change it by and must not be deleted.
        m_pWorking = m_piece.AddWorking(std::make_unique<CPbzWorking>(
            PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(4), PBZ::eSideLeft));
        m_pWorking->SetFittingPart(&m_part);
        m_pWorking->SetPbzUseCase(100);
    }
    ~PbzWorkArticleSearchKeyTest() override
    {
        CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
        CPamArticleAdmin::GetObjectW()->SetUseCases({});
    }

    // Each call starts from a new record, so a key shows the present state of the fixture and
    // keeps nothing of an earlier call. Without an argument no helper takes part.
    Record Key(CTarmexWorkingHelper* pHelper = nullptr)
    {
        Record key;
        key.SetSearchData(&m_piece, m_pWorking, pHelper);
        return key;
    }

public: // the table of cases changes the fixture
    CPbzWorkPiece m_piece;
    CPbzField m_field{1};
    CPbzFittingPart m_part{1};
    CPbzWorking* m_pWorking = nullptr;
};

} // namespace

// This is the baseline for the selector cases further down, which alter one input each and read
// one field.
TEST_F(PbzWorkArticleSearchKeyTest, TheKeyOfAPlainWorking)
{
    const Record key = Key();
    EXPECT_EQ(4, key.GetWorkTypeID());
    EXPECT_EQ(CString(L"BAND-1"), key.GetArticle());
    EXPECT_EQ(1200, key.GetSystem());
    EXPECT_EQ(100, key.GetPBZUseCaseID());
    EXPECT_EQ(CString(L"470010"), key.GetProfile());
    // For the door profile, the door rail, the double-vent door, the bottom rail and the HD
    // profile, 30407 is the answer when the condition does not hold and 30406 when it does. I_Side
    // runs the other way: 30406 without a rebate, 30407 with one.
    EXPECT_EQ(30407, key.GetProfil_PBZ());
    EXPECT_EQ(0, key.GetInstallationType());
    EXPECT_EQ(CString(L"30404"), key.GetLock());
    // The key holds 30404 here although a cleared record holds 0, so SetSearchData writes the lock
    // type even when the leaf has no lock.
    EXPECT_EQ(30404, key.GetLockType());
    EXPECT_EQ(30300, key.GetDoorMiddleCut());
    EXPECT_EQ(0, key.GetOpeningDirection());
    EXPECT_EQ(30351, key.GetPosition());
    EXPECT_EQ(30406, key.GetI_Side());
    EXPECT_EQ(30407, key.GetDoorRail());
    EXPECT_EQ(30407, key.GetDoubleVentDoor());
    EXPECT_EQ(30406, key.GetProfileFaceFitted());
    // A bar that is no vent gets 30404, a third value beside the 30406 and 30407 that a vent can
    // get.
    EXPECT_EQ(30404, key.GetPanelVent());
    EXPECT_EQ(30407, key.GetBottomRailDoor());
    EXPECT_EQ(30407, key.GetHDProfile());
    // Untouched: the rule's side of the record.
    EXPECT_EQ(0, key.GetFittingTypeTextNo());
    EXPECT_EQ(0, key.GetFittingSubTypeTextNo());
    EXPECT_EQ(CString(L"30404"), key.GetRebateProfile());
    EXPECT_EQ(CString(L"0"), key.GetMass1());
    EXPECT_EQ(0, key.GetMacro());
    EXPECT_EQ(0.0, key.GetBoltOffset());
}

TEST_F(PbzWorkArticleSearchKeyTest, TheSystemIsTheFirstAlternativeAboveZeroOrTheBaseOnTheRetry)
{
    struct SCase
    {
        long lBase, lFirst, lSecond;
        bool bRetry;
        long lSystem;
    };
    // The first alternative wins if it is above zero, then the second, then the base: 1200/0/1400
    // gives 1400, and 1200/-1/-1 gives 1200 because a negative number counts as none. With the
    // retry flag the base is taken whatever the alternatives are, so 1200/1300/1400 gives 1200.
    const SCase aCases[] = {
        {1200, 0, 0, false, 1200},    {1200, 1300, 1400, false, 1300}, {1200, 0, 1400, false, 1400},
        {1200, -1, -1, false, 1200},  {1200, 0, 0, true, 1200},        {1200, 1300, 1400, true, 1200},
        {1200, 0, 1400, true, 1200},
    };
    for (const SCase& c : aCases) {
        m_piece.SetSystemIDs(c.lBase, c.lFirst, c.lSecond);
        // The cases share one working, so the flag is written in both states; a retry left over
        // from one row would change the next.
        m_pWorking->SetSecondSystem(c.bRetry);
        EXPECT_EQ(c.lSystem, Key().GetSystem()) << c.lBase << "/" << c.lFirst << "/" << c.lSecond << " retry " << c.bRetry;
    }
}

TEST_F(PbzWorkArticleSearchKeyTest, SelectorsOfTheFittingPartAndTheLeaf)
{
    struct SCase
    {
        const char* pszName;
        std::function<void(PbzWorkArticleSearchKeyTest&)> fnChange;
        // std::function also accepts a pointer to a const member function and calls it on the
        // record, which is why the table can name the getters directly.
        std::function<long(const Record&)> fnRead;
        long lExpected;
    };
    using T = PbzWorkArticleSearchKeyTest;
    // Some rows mark a boundary. A rebate of 0.05 still counts as none and 0.1 counts as one, so
    // the limit lies between them. The bottom-rail mark matters only together with a bottom rail:
    // rail and mark give 31823, the rail alone 30406, the mark alone 30407. A lock type of 7
    // without a lock text is dropped for 30404.
    const SCase aCases[] = {
        {"installation type 5", [](T& t) { t.m_part.SetInstallType(5); }, &Record::GetInstallationType, 5},
        {"installation type -3 is none", [](T& t) { t.m_part.SetInstallType(-3); }, &Record::GetInstallationType, 0},
        // A lock type without a lock text is never asked.
        {"no lock text", [](T& t) { t.m_field.SetLock(L"", 7); }, &Record::GetLockType, 30404},
        {"lock", [](T& t) { t.m_field.SetLock(L"SCHL-9", 31500); }, &Record::GetLockType, 31500},
        {"double-vent profile", [](T& t) { t.m_field.SetDoubleVentProfile(true); }, &Record::GetDoorMiddleCut, 30402},
        {"two vents", [](T& t) { t.m_field.SetOpeningType(L"Stulp", s_lTwoVentOpening); }, &Record::GetDoubleVentDoor,
         30406},
        {"bottom rail with the mark", [](T& t) { t.m_field.SetBottomRailProfile(true, true); }, &Record::GetBottomRailDoor,
         31823},
        {"bottom rail", [](T& t) { t.m_field.SetBottomRailProfile(true, false); }, &Record::GetBottomRailDoor, 30406},
        {"mark without a bottom rail", [](T& t) { t.m_field.SetBottomRailProfile(false, true); },
         &Record::GetBottomRailDoor, 30407},
        {"active leaf", [](T& t) { t.m_field.SetOpeningDirection(30400, 30398); }, &Record::GetOpeningDirection, 30400},
        {"passive leaf",
         [](T& t) {
             // The leaf carries two directions, and the working's leaf flag picks one: the first,
             // 30400, while the flag stands as the fixture left it, the second, 30398, once it is
             // false.
             t.m_field.SetOpeningDirection(30400, 30398);
             t.m_pWorking->SetLeafFlag(false);
         },
         &Record::GetOpeningDirection, 30398},
        {"inward door profile", [](T& t) { t.m_piece.SetArticleNo(L"470020"); }, &Record::GetProfil_PBZ, 30406},
        {"outward door profile, second article",
         [](T& t) { t.m_piece.SetArticleNo2(L"470030"); }, &Record::GetProfil_PBZ, 30406},
        {"HD profile", [](T& t) { t.m_piece.SetDorvikHD(true); }, &Record::GetHDProfile, 30406},
        {"rebate 0.05", [](T& t) { t.m_piece.SetFalz(PBZ::eSideLeft, CPbzFalz(3, 0.05, 0.0, 0)); }, &Record::GetI_Side,
         30406},
        {"rebate 0.1", [](T& t) { t.m_piece.SetFalz(PBZ::eSideLeft, CPbzFalz(3, 0.1, 0.0, 0)); }, &Record::GetI_Side,
         30407},
        {"rebate 4", [](T& t) { t.m_piece.SetFalz(PBZ::eSideLeft, CPbzFalz(3, 4.0, 0.0, 0)); }, &Record::GetI_Side, 30407},
        {"rebate on the other face", [](T& t) { t.m_piece.SetFalz(PBZ::eSideRight, CPbzFalz(3, 4.0, 0.0, 0)); },
         &Record::GetI_Side, 30406},
        // The bar keeps its workings from here on: the other face first.
        {"door rail on the other face",
         [](T& t) {
             // A type 16 working on the right face must not count for the working on the left, so
             // the answer stays 30407. In the reverse order the left-face one would already be on
             // the bar and hide a mistake here.
             t.m_piece.AddWorking(std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(16),
                                                                PBZ::eSideRight));
         },
         &Record::GetDoorRail, 30407},
        {"door rail on the same face",
         [](T& t) {
             t.m_piece.AddWorking(std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(16),
                                                                PBZ::eSideLeft));
         },
         &Record::GetDoorRail, 30406},
    };
    for (const SCase& c : aCases) {
        PbzWorkArticleSearchKeyTest& self = *this;
        // A fresh bar, leaf and part per case.
        self.m_part = CPbzFittingPart(1);
        // The part and the leaf are assigned in place, so their addresses stay the same and the
        // pointers from the working to the part and from the part to the leaf remain good. The new
        // part has neither article nor leaf, hence both are set again.
        self.m_part.SetArticle(L"BAND-1");
        self.m_part.SetField(&m_field);
        self.m_field = CPbzField(1);
        self.m_field.SetOpeningType(L"Dreh", s_lOneVentOpening);
        c.fnChange(self);
        EXPECT_EQ(c.lExpected, c.fnRead(Key())) << c.pszName;
        // The bar cannot simply be replaced by a new one, because it owns the working that
        // m_pWorking points to. What the cases change on it is put back piece by piece; a new case
        // that touches another property of the bar has to be undone here too.
        self.m_piece.SetArticleNo(L"470010");
        self.m_piece.SetArticleNo2(L"");
        self.m_piece.SetDorvikHD(false);
        self.m_piece.SetFalz(PBZ::eSideLeft, CPbzFalz());
        self.m_piece.SetFalz(PBZ::eSideRight, CPbzFalz());
        self.m_pWorking->SetLeafFlag(true);
    }
    // The lock text is checked outside the table, whose readers return numbers.
    m_field.SetLock(L"SCHL-9", 31500);
    EXPECT_EQ(CString(L"SCHL-9"), Key().GetLock());
}

TEST_F(PbzWorkArticleSearchKeyTest, AVentTakesFaceFittingAndPanelFromItsDoorVentType)
{
    struct SCase
    {
        long lUseCase;
        const wchar_t* pszDoorVentType;
        long lFaceFitted;
        long lPanel;
    };
    // The first two rows share the panel text and differ in use case: the frame bar ignores it
    // (30406, 30404), the vent follows it (30407, 30406). Another text, an empty one or one with
    // different capitals gives a vent 30406 and 30407.
    const SCase aCases[] = {
        {s_lFrameUseCase, L"Paneeltuerfluegel, nach innen aufschlagend", 30406, 30404},
        {s_lVentUseCase, L"Paneeltuerfluegel, nach innen aufschlagend", 30407, 30406},
        {s_lVentUseCase, L"Tuerfluegel, nach aussen aufschlagend", 30406, 30407},
        {s_lVentUseCase, L"", 30406, 30407},
        {s_lVentUseCase, L"paneeltuerfluegel, Nach innen aufschlagend", 30406, 30407}, // case counts
    };
    for (const SCase& c : aCases) {
        CPbzSystemData::SArticleValues values;
        values.strDoorVentType = c.pszDoorVentType;
        // The values are stored under the article number that the fixture gave the bar, which is
        // how the key finds them. Each round replaces those of the round before.
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"470010", values);
        m_piece.SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        const Record key = Key();
        EXPECT_EQ(c.lFaceFitted, key.GetProfileFaceFitted()) << CString(c.pszDoorVentType).ToUtf8();
        EXPECT_EQ(c.lPanel, key.GetPanelVent()) << CString(c.pszDoorVentType).ToUtf8();
    }
}

namespace {

// Overrides nothing, so it shows that the base class leaves the key as it was filled.
class CDoNothingHelper : public CTarmexWorkingHelper
{
};

// Notes the system it finds in the key and then overwrites the position. The first proves that the
// key was filled before the call, the second that nothing is written over the helper's change
// afterwards.
class CPositionHelper : public CTarmexWorkingHelper
{
public:
    void SetWorkArticleSearchInfo(CPbzWorkArticleData& key) override
    {
        m_lSeenSystem = key.GetSystem();
        key.SetPosition(30352);
    }
    long m_lSeenSystem = 0;
};

} // namespace

TEST_F(PbzWorkArticleSearchKeyTest, TheHelperAdjustsTheFilledKeyLast)
{
    // With these numbers the filled key holds 1300, which differs both from the base 1200 and from
    // the helper's initial 0, so the value it notes can only come from a finished key.
    m_piece.SetSystemIDs(1200, 1300, 0);
    CDoNothingHelper doNothing;
    const Record plain = Key();
    const Record withHelper = Key(&doNothing);
    EXPECT_TRUE(plain == withHelper);

    CPositionHelper position;
    // Without the helper the position would be 30351, as in the key of the plain working.
    const Record adjusted = Key(&position);
    EXPECT_EQ(1300, position.m_lSeenSystem);
    EXPECT_EQ(30352, adjusted.GetPosition());
}

TEST_F(PbzWorkArticleSearchKeyTest, AMissingBarWorkingPartOrLeafIsReportedNotFollowed)
{
    CPbzFittingPart partWithoutLeaf(2);
    // The types 5 and 6 differ from the fixture's 4, so the message also proves which working it
    // speaks of.
    CPbzWorking workingWithoutPart(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(5), PBZ::eSideLeft);
    CPbzWorking workingWithoutLeaf(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(6), PBZ::eSideLeft);
    workingWithoutLeaf.SetFittingPart(&partWithoutLeaf);
    struct SCase
    {
        CPbzWorkPiece* pPiece;
        CPbzWorking* pWorking;
        const char* pszNeedle;
    };
    // The rows follow the chain from the bar to the leaf and leave out one link each. The message
    // still names what is known: a missing bar is reported as bar 0 and a missing working as type
    // 0, while the other number stays real.
    const SCase aCases[] = {
        {nullptr, m_pWorking, "no bar (bar 0, working type 4)"},
        {&m_piece, nullptr, "no working (bar 17, working type 0)"},
        {&m_piece, &workingWithoutPart, "no fitting part (bar 17, working type 5)"},
        {&m_piece, &workingWithoutLeaf, "no leaf (bar 17, working type 6)"},
    };
    for (const SCase& c : aCases) {
        Record key;
        try {
            key.SetSearchData(c.pPiece, c.pWorking, nullptr);
            ADD_FAILURE() << c.pszNeedle << ": no exception";
        } catch (const CEavException& e) {
            EXPECT_NE(std::string::npos, e.GetText().ToUtf8().find(c.pszNeedle)) << e.GetText().ToUtf8();
        }
        // The links are checked before the first field is written, so a caller that catches the
        // exception still holds a cleared record and not a half-filled key.
        EXPECT_TRUE(key == Record()) << c.pszNeedle << ": nothing is filled";
    }
}
