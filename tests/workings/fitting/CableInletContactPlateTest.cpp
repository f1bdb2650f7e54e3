// The cable inlet and contact plate helpers row by row: which bars ask the rebate-profile table and with
// which use case, the push distance, the use-case, profile-face and system keys, and the side changes.

#include "DoorHelperFixture.h"

#include "fittings/PbzWorkArticleData.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "workings/fitting/TarmexCableInletHelper.h"
#include "workings/fitting/TarmexContactPlateHelper.h"

namespace {

// Drives the two Tarmex helpers through tables of cases, each row changing the shared bar or leaf,
// building fresh workings and comparing what the helpers report. The constructor puts the rebate
// rows and the use-case families in place before a test body runs, since the helpers' answers
// depend on both. Results come back by different routes: as return values, in the search key
// handed in, or as flags on the door peer. The bar and leaf carry over from row to row, so a row
// must set whatever its result depends on.
class CableInletContactPlateTest : public CDoorHelperTest
{
protected:
    CableInletContactPlateTest()
    {
        // FALZ-1 takes a working for the double vents only (Working 1), FALZ-2 for the frames too.
        AddRebateRow(L"FALZ-1", 30400, 1);
        AddRebateRow(L"FALZ-2", 30400, 2);
        m_pLeaf->SetOpeningDirection(30400, 30400);
        // Use case 59 is a double vent as well: it shows which use case the table is asked with.
        std::vector<CPamUseCaseData> vctUseCases;
        // Only the first entry spells out std::pair; the element type, a long with a const
        // wchar_t*, is deduced from it and the other braces convert to it. Without it the loop
        // would not compile.
        for (const auto& [lID, pszFamily] : {std::pair{8L, L"OuterFrame"}, {30L, L"OuterFrame"}, {31L, L"Vent"}, {204L, L"Vent"},
                                             {58L, L"DoubleVent"}, {59L, L"DoubleVent"}, {166L, L"Other"}}) {
            CPamUseCaseData useCase(lID, L"Profil", true);
            useCase.SetFamilies({pszFamily});
            vctUseCases.push_back(useCase);
        }
        CPamArticleAdmin::GetObjectW()->SetUseCases(vctUseCases);
    }

    // The leaf's rebate profile of this article; null: none.
    void SetRebate(const wchar_t* pszArticle)
    {
        // The assignment destroys the previous builder, so the leaf must get the new piece, or
        // null, straight afterwards on the next line. The same piece is passed for both arguments.
        m_rebate = pszArticle ? std::make_unique<CTestBarBuilder>(8, 500.0, pszArticle, 40) : nullptr;
        m_pLeaf->SetRebateProfiles(m_rebate ? m_rebate->Piece() : nullptr, m_rebate ? m_rebate->Piece() : nullptr);
    }

    // Held as a member so that the piece given to the leaf outlives the SetRebate call.
    std::unique_ptr<CTestBarBuilder> m_rebate;
};

} // namespace

TEST_F(CableInletContactPlateTest, WhichBarsTheRebateProfileTableDecides)
{
    struct SCase
    {
        long lUseCase;
        const wchar_t* pszRebate; // null: none
        bool bCableInlet;
        bool bContactPlate;
    };
    // Rows work in pairs. FALZ-0 has no table row: with use case 58 it stops the contact plate but
    // not the cable inlet, so only the plate depends on the table there. Use case 59 fails with
    // FALZ-1 although its family is DoubleVent like that of 58, so it does not count as a double
    // vent in the lookup. Frames 8 and 30 fail with FALZ-1 and pass with FALZ-2, and without a
    // rebate profile use case 8 passes.
    const SCase aCases[] = {{31, L"FALZ-1", true, true},   {166, L"FALZ-1", true, true},  {58, L"FALZ-1", true, true},
                            {58, L"FALZ-0", true, false},  {59, L"FALZ-1", false, false}, {8, L"FALZ-1", false, false},
                            {8, L"FALZ-2", true, true},    {30, L"FALZ-1", false, false}, {30, L"FALZ-2", true, true},
                            {204, L"FALZ-1", false, false}, {8, nullptr, true, true}};
    for (const SCase& c : aCases) {
        SetRebate(c.pszRebate);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        CTarmexCableInletHelper inlet(AddWorking(53, AddPart(53)), m_bar.Piece(), nullptr);
        EXPECT_EQ(inlet.Init(), c.bCableInlet) << c.lUseCase << "/" << (c.pszRebate ? CString(c.pszRebate).ToUtf8() : "none");
        CPbzWorking* pPlate = AddWorking(19, AddPart(19));
        EXPECT_EQ(CTarmexContactPlateHelper(pPlate, m_bar.Piece(), nullptr).Init(), c.bContactPlate)
            << c.lUseCase << "/" << (c.pszRebate ? CString(c.pszRebate).ToUtf8() : "none");
        // Expected in the refused rows too, so the direction does not depend on the result of
        // Init.
        EXPECT_EQ(pPlate->GetOpeningDirection(), 30400) << c.lUseCase;
    }
}

TEST_F(CableInletContactPlateTest, TheCableInletsPushDistanceIsTheRebateAcrossItsSide)
{
    // Two different depths show which one is read: a working on the left gets the 22.0 entered
    // under 6, one on the right the 11.0 entered under 4.
    m_bar.Rebate(4, 3, 11.0).Rebate(6, 3, 22.0);
    struct SCase
    {
        long lUseCase;
        long lProfileType;
        PBZ::EProfileSide eSide;
        double dPush; // < 0: no measure
    };
    // Profile types 47, 69 and 72 force the distance to 0.0 whatever the rebate, while 70 keeps
    // 22.0, so the types are single values and not a range from 69 to 72. Use cases 31 and 166
    // yield no measure at all.
    const SCase aCases[] = {{8, 0, PBZ::eSideLeft, 22.0},  {8, 0, PBZ::eSideRight, 11.0}, {8, 47, PBZ::eSideLeft, 0.0},
                            {8, 72, PBZ::eSideLeft, 0.0},  {8, 69, PBZ::eSideRight, 0.0}, {8, 70, PBZ::eSideLeft, 22.0},
                            {31, 0, PBZ::eSideLeft, -1.0}, {166, 0, PBZ::eSideLeft, -1.0}};
    for (const SCase& c : aCases) {
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_bar.Piece()->SetProfileType(c.lProfileType);
        CPbzWorking* pWorking = AddWorking(53, AddPart(53));
        pWorking->SetProfileSide(c.eSide);
        CTarmexCableInletHelper helper(pWorking, m_bar.Piece(), nullptr);
        // SetRebate is not called in this test, so no rebate profile from it can make Init refuse
        // the frame rows.
        ASSERT_TRUE(helper.Init());
        const CEavAttrList measures = helper.GetFormulaMeasure();
        // The count tells a distance of 0.0, which is still one measure, from a missing one. For a
        // missing one the -1.0 default comes back below and equals the row's dPush.
        EXPECT_EQ(measures.GetCount(), c.dPush < 0.0 ? 0 : 1) << c.lUseCase << "/" << c.lProfileType;
        EXPECT_EQ(measures.GetDouble(L"PushDist", -1.0), c.dPush) << c.lUseCase << "/" << c.lProfileType << "/" << c.eSide;
    }
}

TEST_F(CableInletContactPlateTest, TheKeysUseCaseProfileFaceAndSystem)
{
    // The article name must match the one given to SetArticleValues in the loop, as the door vent
    // type is stored under it.
    CTestBarBuilder ventFrame(31, 2000.0, L"FLUEGEL-1", 40);
    m_pLeaf->SetVentFrame(ventFrame.Piece());
    m_pLeaf->SetDoorSystem(40, 41);
    struct SCase
    {
        long lUseCase;
        long lSystem;
        const wchar_t* pszVentType;
        long lKeyUseCase; // from 77
        long lFace;       // of the contact plate, from 30404
    };
    // The face moves away from 30404 only with bar system 85: to 30407 for the two texts ending in
    // "aufschlagend", to 30406 otherwise. The capital A in "nach innen Aufschlagend" is enough to
    // give 30406, so the comparison is case-sensitive. System 86 with a text that gives 30407
    // under 85 stays at 30404.
    const SCase aCases[] = {{8, 40, L"Tuerfluegel, nach aussen aufschlagend", 2, 30404},
                            {30, 40, L"", 2, 30404},
                            {31, 40, L"", 77, 30404},
                            {204, 40, L"", 77, 30404},
                            {58, 40, L"", 77, 30404},
                            {59, 40, L"", 2, 30404}, // only use case 58 keeps its use case
                            {8, 85, L"Tuerfluegel, nach aussen aufschlagend", 2, 30407},
                            {31, 85, L"Tuerfluegel, nach innen aufschlagend", 77, 30407},
                            {8, 85, L"Tuerfluegel, nach innen Aufschlagend", 2, 30406},
                            {8, 85, L"Paneel", 2, 30406},
                            {8, 86, L"Tuerfluegel, nach aussen aufschlagend", 2, 30404}};
    for (const SCase& c : aCases) {
        CPbzSystemData::SArticleValues values;
        values.strDoorVentType = c.pszVentType;
        CPbzDBHandling::GetObjectW()->GetSystemData()->SetArticleValues(L"FLUEGEL-1", values);
        m_bar.Piece()->SetUseCase(static_cast<PamUseCase::EUseCase>(c.lUseCase));
        m_bar.Piece()->SetSystemIDs(c.lSystem, 0, 0);
        CPbzWorkArticleData inletKey, plateKey;
        // 77 and 99 are marker values: a key that still holds one afterwards was left alone by the
        // helper, while a 2 or a 40 was written by it.
        inletKey.SetPBZUseCaseID(77);
        plateKey.SetPBZUseCaseID(77);
        inletKey.SetSystem(99);
        plateKey.SetSystem(99);
        // The helpers are temporaries and Init is not called; the result stays in the key, which
        // is filled by reference.
        CTarmexCableInletHelper(AddWorking(53, AddPart(53)), m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(inletKey);
        CTarmexContactPlateHelper(AddWorking(19, AddPart(19)), m_bar.Piece(), nullptr).SetWorkArticleSearchInfo(plateKey);
        EXPECT_EQ(inletKey.GetPBZUseCaseID(), c.lKeyUseCase) << c.lUseCase;
        EXPECT_EQ(plateKey.GetPBZUseCaseID(), c.lKeyUseCase) << c.lUseCase;
        EXPECT_EQ(inletKey.GetProfileFaceFitted(), 30404) << c.lUseCase;
        EXPECT_EQ(plateKey.GetProfileFaceFitted(), c.lFace) << c.lUseCase << "/" << c.lSystem << "/" << CString(c.pszVentType).ToUtf8();
        EXPECT_EQ(inletKey.GetSystem(), 99);
        // Stays 40 even in the rows where the bar's own system is 85 or 86, so the plate's key
        // takes the system from the leaf's SetDoorSystem(40, 41) and not from the bar.
        EXPECT_EQ(plateKey.GetSystem(), 40); // the field's first door system
    }
}

TEST_F(CableInletContactPlateTest, TheCableInletOfCode30770TurnsOnAnInwardLeafAndTheContactPlateIsAPassiveLeafFitting)
{
    // Makes opening code 32 an inward one; 41 is not added here and serves as the counterexample.
    CPbzDBHandling::GetObjectW()->GetSystemData()->GetOpeningCodeFamilies().Add(L"Inward", 32);
    struct SCase
    {
        long lCode;
        long lOpeningCode;
        bool bFrontBack;
    };
    // Each of the last two rows changes one condition of the first: code 30770 with opening code
    // 41, then code 30771 with 32. Neither turns the inlet, so both conditions are needed
    // together.
    const SCase aCases[] = {{30770, 32, true}, {30770, 41, false}, {30771, 32, false}};
    for (const SCase& c : aCases) {
        m_pLeaf->SetOpeningCode(c.lOpeningCode);
        // A new peer for each row, so that a front-back flag set by the first row cannot show up
        // in the next.
        CDoorWorkingPeer door(m_bar.Piece());
        CTarmexCableInletHelper helper(AddWorking(53, AddPart(53, c.lCode)), m_bar.Piece(), &door);
        // True is expected even where nothing is turned, so the return value does not tell whether
        // a side changed; only the peer's flags do.
        EXPECT_TRUE(helper.SetRefPointChangeParameter());
        EXPECT_EQ(door.FrontBack(), c.bFrontBack) << c.lCode << "/" << c.lOpeningCode;
        EXPECT_FALSE(door.LeftRight());
        EXPECT_FALSE(door.StartEnd());
        // A cable inlet is a passive-leaf fitting only as the base says; a contact plate always.
        EXPECT_FALSE(helper.IsFittingWorkingForPassiveLeaf());
        EXPECT_TRUE(CTarmexContactPlateHelper(AddWorking(19, AddPart(19, c.lCode)), m_bar.Piece(), nullptr).IsFittingWorkingForPassiveLeaf());
    }
}
