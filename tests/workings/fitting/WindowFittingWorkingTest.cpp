// The window fitting working over the demo project and the demo catalogue: the dispatcher's window
// branch, the catalogue lookup with its keys, the evaluated formulas, the comment, and the check of two
// type-37 workings that lie too close to each other.

#include "dbi/DbiConnection.h"
#include "dbi/DirectSQL.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/DemoProjectFixture.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestMacro.h"
#include "working/PbzWorkerTables.h"
#include "workings/fitting/TarmexWindowsFittingWorking.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The demo project on the demo rules (with the rows a test adds before the first lookup).
class WindowFittingWorkingTest : public CDemoProjectFixture
{
protected:
    WindowFittingWorkingTest() { m_pVent = m_pProject->FindWorkPiece(6); }

    // The bar's window-fitting working of lType on side eSide (the first one), or null.
    CPbzWorking* FindWorking(long lType, PBZ::EProfileSide eSide = PBZ::eSideLeft) const
    {
        for (CPbzWorking* p : m_pVent->GetWorkingCollection()) {
            if (p->GetWorkingSort() == PBZ::eSortWindowFitting && p->GetWorkingType() == lType && p->GetProfileSide() == eSide)
                return p;
        }
        return nullptr;
    }
    // A window-fitting working of lType on side eSide with the gear part of the demo.
    CPbzWorking* AddWorking(long lType, PBZ::EProfileSide eSide)
    {
        auto pWorking = std::make_unique<CPbzWorking>(PBZ::eSortWindowFitting, static_cast<PBZ::EWorkingType>(lType), eSide);
        pWorking->SetFittingPart(m_pProject->FindFittingPart(1));
        return m_pVent->AddWorking(std::move(pWorking));
    }
    std::vector<STestMacro> Run(CPbzWorking* pWorking)
    {
        CTVector<CTarmexMacro> vctMacros;
        CPbzWorkerTables::RunWindowsFittingWorking(m_pVent, pWorking, vctMacros);
        return ToTestMacros(vctMacros);
    }

    CPbzWorkPiece* m_pVent = nullptr;
};

// The window fitting working with its comment in view.
class CCommentWorking : public CTarmexWindowsFittingWorking
{
public:
    using CTarmexWindowsFittingWorking::CTarmexWindowsFittingWorking;
    CString CommentOf(CPbzWorking* pWorking, long lMacroNr)
    {
        SetWorking(pWorking);
        CTarmexMacro macro;
        macro.SetMakroNr(lMacroNr);
        return GetComment(macro).GetDescription();
    }
};

} // namespace

TEST_F(WindowFittingWorkingTest, TheDemoVentsGearGetsTheCatalogueMacrosWithTheirFormulasEvaluated)
{
    CPbzWorking* pWorking = FindWorking(85);
    ASSERT_NE(pWorking, nullptr);
    // X 34 mm, the vent's length 560 mm, its bottom bar of an inward tilt window: left and right swap
    // (the lock milling 516 keeps its side, as every macro of restricted working direction does).
    const std::vector<STestMacro> vctExpected = {{500, {340, 2800, 80}, L"AUR"}, {516, {5260, 2800, 120, 400}, L"AOL"}};
    EXPECT_EQ(Run(pWorking), vctExpected);
    EXPECT_TRUE(pWorking->IsExecuted());
    EXPECT_TRUE(pWorking->IsFound());
    EXPECT_TRUE(m_pProject->FindFittingPart(1)->IsWorked());
}

TEST_F(WindowFittingWorkingTest, AHelpersRefusalAddsNothing)
{
    // Corner drive 95 is no drive of the turn-tilt opening 300.
    CPbzWorking* pWorking = AddWorking(95, PBZ::eSideLeft);
    EXPECT_TRUE(Run(pWorking).empty());
    EXPECT_FALSE(pWorking->IsExecuted()); // the working never ran
}

TEST_F(WindowFittingWorkingTest, TheCommentNamesTheWorkingTypeForMacros500To699)
{
    CCommentWorking working(m_pVent);
    CPbzWorking* pWorking = FindWorking(85);
    for (long lMacroNr : {499L, 500L, 699L, 700L}) {
        const CString strComment = working.CommentOf(pWorking, lMacroNr);
        EXPECT_EQ(strComment.IsEmpty(), lMacroNr == 499 || lMacroNr == 700) << lMacroNr;
        if (!strComment.IsEmpty()) {
            EXPECT_EQ(strComment, CString(L"Getriebefr\u00e4sung"));
        }
    }
}

TEST_F(WindowFittingWorkingTest, TheCommentNeedsAWorkingsTypeRowWithIdAndTextNumber)
{
    CDirectSQL sql;
    sql.Connect(L"WindowsFittings");
    sql.Execute(L"INSERT INTO WorkingsTypes (Description, ID, TextNumber, WorkingType) VALUES ('ohne Text', 86, 0, '86'), "
                L"('ohne ID', 0, 31111, '0')");
    CCommentWorking working(m_pVent);
    CPbzWorking* pWorking = FindWorking(85);
    struct SCase
    {
        const char* pszName;
        long lWorkingType;
        bool bComment;
    };
    const SCase aCases[] = {{"a row with a text number", 85, true},
                            {"a row with text number 0", 86, false},
                            {"a row with ID 0", 0, false},
                            {"no row", 9999, false}};
    for (const SCase& c : aCases) {
        pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(c.lWorkingType));
        EXPECT_EQ(working.CommentOf(pWorking, 600).IsEmpty(), !c.bComment) << c.pszName;
    }
    pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(85));
}

TEST_F(WindowFittingWorkingTest, TwoHandleWorkingsOfANarrowProfileCloserThan40MillimetresAreReported)
{
    // The catalogue machines the gear's model with one macro for working type 37 at 100.
    CDirectSQL sql;
    sql.Connect(L"WindowsFittings");
    sql.Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID) "
                L"VALUES (10, 0, -1, 37, 37, 0)");
    sql.Execute(L"INSERT INTO Workings (ID, Macro, Mass1, Mass2, Mass3, Mass4, Mass5, Mass6, ReferencPoint, TableNumber) "
                L"VALUES (37, 500, '100', '10', '10', '', '', '', 'AUL', 1)");
    struct SCase
    {
        const char* pszName;
        double dChamber;
        PBZ::EProfileSide eSide;
        double dPartner; // the partner's position on the opposite side
        size_t nMessages;
        double dOwn = 0.0; // the working's position as the host gave it; a narrow profile's evaluation replaces it
    };
    const SCase aCases[] = {
        {"39.9 apart", 24.0, PBZ::eSideLeft, 139.9, 1},
        {"40 apart", 24.0, PBZ::eSideLeft, 140.0, 0},
        {"a wide profile", 44.1, PBZ::eSideLeft, 139.9, 0},
        {"a wide profile, the partner 20 mm from the working's own position", 44.1, PBZ::eSideLeft, 120.0, 0, 100.0},
        {"a narrow profile, 20 mm apart", 24.0, PBZ::eSideLeft, 120.0, 1, 500.0},
        {"on side 5 no partner is looked for", 24.0, PBZ::eSideBottom, 139.9, 0},
        {"on side 6 the partner on side 4", 24.0, PBZ::eSideRight, 60.1, 1},
        {"on side 6, 40 apart", 24.0, PBZ::eSideRight, 60.0, 0},
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_pVent->SetChamber(c.dChamber);
        CPbzWorking* pWorking = AddWorking(37, c.eSide);
        pWorking->SetFirstMeasure(c.dOwn);
        const PBZ::EProfileSide eOpposite = c.eSide == PBZ::eSideLeft    ? PBZ::eSideRight
                                            : c.eSide == PBZ::eSideRight ? PBZ::eSideLeft
                                                                         : PBZ::eSideTop;
        CPbzWorking* pPartner = AddWorking(37, eOpposite);
        pPartner->SetFirstMeasure(c.dPartner);
        pPartner->SetExecuted(true);
        const size_t nBefore = m_ui->GetMessages().size();
        EXPECT_EQ(Run(pWorking).size(), 1u);
        EXPECT_EQ(m_ui->GetMessages().size() - nBefore, c.nMessages);
        if (c.nMessages == 1) {
            EXPECT_EQ(m_ui->GetMessages().back().strText,
                      CString(L"Beschlag EG-85: zwei Bearbeitungen am Profil Fl\u00fcgel unten liegen weniger als 40 mm "
                              L"auseinander."));
        }
        // Only a narrow profile asks for the first measure.
        EXPECT_EQ(pWorking->HasFirstMeasureRequest(), c.dChamber < 44.1);
        // Both leave the bar before the next case.
        pWorking->SetWorkingType(static_cast<PBZ::EWorkingType>(9037));
        pPartner->SetWorkingType(static_cast<PBZ::EWorkingType>(9037));
    }
}

TEST_F(WindowFittingWorkingTest, AType31TurnedInto322IsLookedUpAs322AndStaysSo)
{
    CDirectSQL sql;
    sql.Connect(L"WindowsFittings");
    sql.Execute(L"INSERT INTO ModelWorkings (ModelID, SystemID, ProfileType, WorkingID, WorkingTypeID, PbzUseCaseID) "
                L"VALUES (10, 0, -1, 322, 322, 0)");
    sql.Execute(L"INSERT INTO Workings (ID, Macro, Mass1, Mass2, Mass3, Mass4, Mass5, Mass6, ReferencPoint, TableNumber) "
                L"VALUES (322, 500, '322', '10', '10', '', '', '', 'AUL', 1)");
    CPbzField* pField = m_pProject->FindField(1);
    pField->SetOpeningCode(41); // outward
    CPbzFittingPart* pPart = m_pProject->FindFittingPart(1);
    pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(89));
    auto pExtension = std::make_unique<CPbzFittingPart>(99);
    pExtension->SetFittingType(static_cast<PBZ::EPbzFittingType>(91));
    pExtension->SetFittingPartCode(32163);
    pField->AddFitting(m_pProject->AddFittingPart(std::move(pExtension)));
    CPbzWorking* pWorking = AddWorking(31, PBZ::eSideLeft);
    pWorking->SetPbzUseCase(9);
    const std::vector<STestMacro> vctMacros = Run(pWorking);
    ASSERT_EQ(vctMacros.size(), 1u);
    EXPECT_EQ(vctMacros[0].vctMasses.front(), 322);
    EXPECT_EQ(pWorking->GetWorkingType(), 322);
}

TEST_F(WindowFittingWorkingTest, TheDispatcherWritesTheGearMacrosIntoTheVentsPart)
{
    std::vector<long> vctWindowMacros;
    for (const CTarmexMacro& macro : DispatchBar(6)) {
        if (macro.GetMakroNr() == 500 || macro.GetMakroNr() == 516)
            vctWindowMacros.push_back(macro.GetMakroNr());
    }
    EXPECT_EQ(vctWindowMacros, (std::vector<long>{500, 516}));
}

TEST_F(WindowFittingWorkingTest, AThousandVentsRunAsManyStatementsAsTen)
{
    // Copies of the demo's gear working on the vent: the catalogue is read once a job.
    auto RunMany = [&](long lCount) {
        CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
        std::vector<CPbzWorking*> vctWorkings;
        for (long l = 0; l < lCount; ++l)
            vctWorkings.push_back(AddWorking(85, PBZ::eSideLeft));
        const long long llBefore = CDbiConnection::GetStatementCount();
        size_t nMacros = 0;
        for (CPbzWorking* pWorking : vctWorkings)
            nMacros += Run(pWorking).size();
        EXPECT_EQ(nMacros, static_cast<size_t>(2 * lCount));
        return CDbiConnection::GetStatementCount() - llBefore;
    };
    const long long llTen = RunMany(10);
    EXPECT_GT(llTen, 0);
    EXPECT_EQ(RunMany(1000), llTen);
}
