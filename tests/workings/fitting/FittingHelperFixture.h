#pragma once

// The fixture of the fitting-helper tests: a door bar in memory (CTestBarBuilder) with its leaf and one
// fitting part, a scripted user interface, a job creator of the base library (its cancel flag), and the
// master data the predicates ask: opening codes 41 (outward, DIN right) and 32 (inward, DIN left), the
// opening type 70 of an active and passive leaf door, use case 31 a door vent and 30 a door frame.
// Everything is forgotten afterwards.

#include "pbz/PbzCreator.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzWorkPiece.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestBarBuilder.h"

#include <gtest/gtest.h>

#include <memory>

class CFittingHelperTest : public ::testing::Test
{
protected:
    static constexpr long s_lFrameUseCase = 30;
    static constexpr long s_lVentUseCase = 31;
    static constexpr long s_lOutwardDinRight = 41;
    static constexpr long s_lInwardDinLeft = 32;
    static constexpr long s_lAstDoor = 70;

    CFittingHelperTest();
    ~CFittingHelperTest() override;

    // A door-fitting working of type lType on the bar's side 4 for the fitting part.
    CPbzWorking* AddWorking(long lType, CPbzFittingPart* pPart = nullptr);
    // Another fitting part of the leaf.
    CPbzFittingPart* AddPart(long lFittingType, long lCode = 0, const wchar_t* pszArticle = L"BAND-1");

    CScriptedUserInterfaceScope m_ui;
    CPbzCreator m_creator;
    CTestBarBuilder m_bar{s_lFrameUseCase, 2000.0, L"480010", 44};
    CPbzField* m_pLeaf = nullptr;
    CPbzFittingPart* m_pPart = nullptr;

private:
    long m_lNextPartID = 1;
};
