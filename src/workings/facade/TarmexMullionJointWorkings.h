#pragma once

// The facade workings at the joint of a bar with a mullion or transom, keyed by depth comparisons,
// profile kinds and the T-cleat type:
//   CTarmexChangeNotchFacade          219  "MullionChangeNotch"
//   CTarmexMuChangeDrillFacade        227  "MullionChangeDrill", every row twice (once R/L mirrored)
//   CTarmexKorsa50SNotchScrewChannel  231  "NotchScrewChannel" of a Korsa50 transom at a mullion
//   CTarmexKorsa50PlusSplitMullion    225  "SplitMullionKorsaPlus", by T-cleat type
// All built on bar and working. Values.

#include "workings/facade/TarmexFacade.h"

class CTarmexChangeNotchFacade : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexChangeNotchFacade)
public:
    CTarmexChangeNotchFacade() { Init(); }
    CTarmexChangeNotchFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexChangeNotchFacade(const CTarmexChangeNotchFacade& other) = default;
    CTarmexChangeNotchFacade& operator=(const CTarmexChangeNotchFacade& other) = default;
    ~CTarmexChangeNotchFacade() override = default;

    void Init();
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // On side 2: R/L and A/E exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    double m_dDepth = 0.0;
    double m_dConnDepth = 0.0;
    double m_dConnWidth = 0.0;
};

// The joined profile's width that the mullion change drilling keeps.
class CTarmexMuChangeDrillFacadeBase
{
public:
    CTarmexMuChangeDrillFacadeBase() { Init(); }
    CTarmexMuChangeDrillFacadeBase(const CTarmexMuChangeDrillFacadeBase& other) { Copy(other); }
    CTarmexMuChangeDrillFacadeBase& operator=(const CTarmexMuChangeDrillFacadeBase& other)
    {
        Copy(other);
        return *this;
    }
    virtual ~CTarmexMuChangeDrillFacadeBase() = default;

    const double& GetWidthConnProfile() const { return m_dWidthConnProfile; }

protected:
    void Init() { m_dWidthConnProfile = 0.0; }
    void Copy(const CTarmexMuChangeDrillFacadeBase& other) { m_dWidthConnProfile = other.m_dWidthConnProfile; }

    double m_dWidthConnProfile = 0.0;
};

class CTarmexMuChangeDrillFacade : public CTarmexFacade, public CTarmexMuChangeDrillFacadeBase
{
    DECLARE_RUNTIME_CLASS(CTarmexMuChangeDrillFacade)
public:
    CTarmexMuChangeDrillFacade() { Init(); }
    CTarmexMuChangeDrillFacade(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexMuChangeDrillFacade(const CTarmexMuChangeDrillFacade& other) = default;
    CTarmexMuChangeDrillFacade& operator=(const CTarmexMuChangeDrillFacade& other) = default;
    ~CTarmexMuChangeDrillFacade() override = default;

    void Init();
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // On side 2: R/L and A/E exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;
    // The drilling goes through both walls: every row also yields its R/L mirror.
    bool IsSecondEntry(CTarmexMacro& macro) override;
};

class CTarmexKorsa50SNotchScrewChannel : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexKorsa50SNotchScrewChannel)
public:
    CTarmexKorsa50SNotchScrewChannel(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexKorsa50SNotchScrewChannel(const CTarmexKorsa50SNotchScrewChannel& other) = default;
    CTarmexKorsa50SNotchScrewChannel& operator=(const CTarmexKorsa50SNotchScrewChannel& other) = default;
    ~CTarmexKorsa50SNotchScrewChannel() override = default;

    void Init();
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // On side 2: R/L and A/E exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    bool m_bTransom = false;
    bool m_bEndTransom = false;
    bool m_bConnMullion = false;
    double m_dConnIMeasure = 0.0;
    bool m_bSealingRebate = false;
};

class CTarmexKorsa50PlusSplitMullion : public CTarmexFacade
{
    DECLARE_RUNTIME_CLASS(CTarmexKorsa50PlusSplitMullion)
public:
    // It takes the joint's T-cleat type ("tCleatType") from the joint back where the joint names none.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eTCleatType;
    CTarmexKorsa50PlusSplitMullion() { Init(); }
    CTarmexKorsa50PlusSplitMullion(CPbzWorkPiece* pPiece, CPbzWorking* pWorking);
    CTarmexKorsa50PlusSplitMullion(const CTarmexKorsa50PlusSplitMullion& other) = default;
    CTarmexKorsa50PlusSplitMullion& operator=(const CTarmexKorsa50PlusSplitMullion& other) = default;
    ~CTarmexKorsa50PlusSplitMullion() override = default;

    void Init();
    void SetFormulaMeasure(CEavCalcFormula& formula) override;
    void SetNamesAndDatas() override;
    // A row naming "TCleatType" is taken only when its data lists the joint's T-cleat type.
    bool FilterEntries() override;
    // On side 4: R and L exchanged.
    void ChangeReferencePoint(CTVector<CTarmexMacro>& vctMacros) override;

private:
    double m_dDepth = 0.0;
    double m_dTCleatMass1 = 0.0;
    double m_dDistance = 0.0;
    bool m_bSplitMullion = false;
    bool m_bMullionOption = false;
    long m_lTCleatType = -1;
};
