// The door leaves of the door-fitting benchmarks: each a house-door field of its own (system 30, lock
// ED-2000 at 1,050 mm) with one leaf bar, and fittings added with their door-fitting working on the
// bar. A header, not a source: every *_bench.cpp is an executable of its own.

#pragma once

#include "eav/AttrList.h"
#include "pbz/PbzCreator.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzProject.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"

#include <memory>

struct SBenchDoorLeaf
{
    CPbzField* pField = nullptr;
    CPbzWorkPiece* pBar = nullptr;
};

// Field lID with the leaf's lock data, and its leaf bar lID (2,140 mm, use case 31, system 30).
inline SBenchDoorLeaf AddBenchDoorLeaf(CPbzProject& project, long lID, const CEavAttrList& lock, CPbzCreator& creator)
{
    CPbzField* pField = project.AddField(std::make_unique<CPbzField>(lID));
    pField->SetOpeningType(L"Haustuer", 40);
    pField->SetDoorSystem(30, 30);
    pField->SetLock(L"ED-2000", 30404);
    pField->AddLock(1050.0, 1, lock);

    auto pBar = std::make_unique<CPbzWorkPiece>();
    pBar->SetID(lID);
    pBar->SetArticleNo(L"480020");
    pBar->SetProfileName(L"Tuerfluegel");
    pBar->SetUseCase(static_cast<PamUseCase::EUseCase>(31));
    pBar->SetSystemIDs(30, 0, 0);
    pBar->SetLength(2140.0);
    pBar->SetChamber(24.0);
    pBar->SetPositionCode(1);
    pBar->SetField(pField);
    pBar->SetCreator(&creator);
    return {pField, project.AddWorkPiece(std::move(pBar))};
}

// Fitting part lPartID of the leaf's field, with its door-fitting working of lWorkingType on the bar's
// right side at the install distance dInstall.
inline CPbzFittingPart* AddBenchDoorFitting(CPbzProject& project, const SBenchDoorLeaf& leaf, long lPartID,
                                            long lFittingType, const wchar_t* pszArticle, long lWorkingType,
                                            double dInstall)
{
    CPbzFittingPart* pPart = project.AddFittingPart(std::make_unique<CPbzFittingPart>(lPartID));
    pPart->SetArticle(pszArticle);
    pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(lFittingType));
    pPart->SetField(leaf.pField);
    leaf.pField->AddFitting(pPart);
    auto pWorking = std::make_unique<CPbzWorking>(PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(lWorkingType),
                                                  PBZ::eSideRight);
    pWorking->SetFittingPart(pPart);
    CEavAttrList info;
    info.AddDouble(L"InstallDistance", dInstall);
    pWorking->SetWorkingInfo(info);
    pPart->AddWorking(leaf.pBar->AddWorking(std::move(pWorking)));
    return pPart;
}
