#pragma once

// The free workings at a joint, whose rules carry no system of their own: looked up under system -1
// and profile type -1 first, then under the system the base's retry chooses (profile type -1 again).
// The rules see "ConnArtNr", the number in the joined profile's article (see GetConnArtNr), and the
// through working also "Distance".
//   CTarmexFreeWorkingButtFacade       250  "FreeWorkingButtFacade"
//   CTarmexFreeWorkingDurchgendFacade  251  "FreeWorkingDurchgehendFacade", only on the bar
//   CTarmexFreeWorkingMitreFacade      252  "FreeWorkingMitreFacade", mirrored as a unitised working
// Values.

#include "workings/facade/TarmexFacade.h"
#include "workings/facade/TarmexUnitizedFacade.h"

// The number of an article of six characters that begins with "0": its last five digits ("012345"
// gives 12345); any other article gives 0.
double GetConnArtNr(const CString& strArticle);

class CTarmexFreeWorkingButtFacade : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexFreeWorkingButtFacade)
public:
    CTarmexFreeWorkingButtFacade() { Init(); }
    CTarmexFreeWorkingButtFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexFreeWorkingButtFacade(const CTarmexFreeWorkingButtFacade& other) = default;
    CTarmexFreeWorkingButtFacade& operator=(const CTarmexFreeWorkingButtFacade& other) = default;
    ~CTarmexFreeWorkingButtFacade() override = default;

    void Init();
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // Every macro stays as it is when added; on side 2 R/L and A/E (right angle) or only A/E exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    bool m_bRectangular = false;
};

class CTarmexFreeWorkingDurchgendFacade : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexFreeWorkingDurchgendFacade)
public:
    CTarmexFreeWorkingDurchgendFacade() { Init(); }
    CTarmexFreeWorkingDurchgendFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexFreeWorkingDurchgendFacade(const CTarmexFreeWorkingDurchgendFacade& other) = default;
    CTarmexFreeWorkingDurchgendFacade& operator=(const CTarmexFreeWorkingDurchgendFacade& other) = default;
    ~CTarmexFreeWorkingDurchgendFacade() override = default;

    void Init();
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // Every macro stays as it is when added; on side 4 R and L are exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    double m_dDistance = 0.0;
    bool m_bRectangular = false;
};

class CTarmexFreeWorkingMitreFacade : public CTarmexUnitizedFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexFreeWorkingMitreFacade)
public:
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
};
