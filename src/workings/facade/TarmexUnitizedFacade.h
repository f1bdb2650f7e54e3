#pragma once

// The workings of unitised facades and the sealing-compound entry hole. All built with the default
// constructor; values.
//   CTarmexUnitizedFacade    base: mirrors the reference points by the working's "ProfileSide" and
//                            the joint's side
//   CTarmexUFFNailHole       235  generic names, or "UFFNailHole" by nailed connector on system 232
//   CTarmexUFFAdhesiveHole   236  transom names on system 42, "UFFAdhesiveHole" elsewhere
//   CTarmexUFFDrillSide      239  "UFFDrillSide"
//   CTarmexUFFCutBack        248  transom names on system 42, "UFFCutBack" on 233 between unequal types
//   CTarmexUFFNotchForScrew  258  "UFFNotchForScrew" on system 42 off UF/SG members
//   CTarmexSealingMassEntry  237  "SealingMassEntry" on systems 42 and 232

#include "workings/facade/TarmexFacade.h"

class CTarmexUnitizedFacade : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexUnitizedFacade)
public:
    // "ProfileSide" 2 of the working exchanges A and E; a joint on side 4 (or 3 and 5 under a field)
    // exchanges R and L.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

protected:
    // The working information's "ProfileSide" (0 when not given).
    long GetInfoProfileSide() const;
    // The bar's depth plus its bar height as "Depth" (and the bar's width as "Width" when asked).
    void AddDepth(CEavAttrList& list, bool bWidth) const;
    // Name for a number in tenths of a millimetre, truncated: "ProfDe523" for 52.37.
    static CString Tenths(const wchar_t* pszWord, double dValue);
    // "V8" when the bar's article begins with the digit zero.
    void SetV8Name5();
    // System 42's transom names: Name1, Name2 "ProfDe…", Name4 "BarHeight…", Name5.
    void SetTransomNames();
};

class CTarmexUFFNailHole : public CTarmexUnitizedFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexUFFNailHole)
public:
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
};

class CTarmexUFFAdhesiveHole : public CTarmexUnitizedFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexUFFAdhesiveHole)
public:
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
};

class CTarmexUFFDrillSide : public CTarmexUnitizedFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexUFFDrillSide)
public:
    void SetNamesAndDatas() override;
};

class CTarmexUFFCutBack : public CTarmexUnitizedFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexUFFCutBack)
public:
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
};

class CTarmexUFFNotchForScrew : public CTarmexUnitizedFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexUFFNotchForScrew)
public:
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
};

class CTarmexSealingMassEntry : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexSealingMassEntry)
public:
    // It takes the joint's T-cleat type ("tCleatType") from the joint back where the joint names none.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eTCleatType;
    static constexpr const wchar_t* s_strSealingMassEntry = L"SealingMassEntry";

    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // Glass-to-glass profiles of type 763 keep their macros as they are; on side 2 R/L and A/E are
    // exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    long m_lTCleatType = -1;
    bool m_bRectangular = false;
};
