#pragma once

// CTarmexJointWorking: the base of the joint workings (notches, cut-backs, T-cleat holes and markings,
// screw, nail and adhesive holes, glass supports). It adds to CTarmexWorking the key of the rule table
// "JointWorking": the connection (jointing) type as JointID and four condition pairs (Name1/Wert1 to
// Name4/Wert4, in the base's condition maps), with the working type as WorkID. It also keeps a system id
// for its subclasses, which the filter does not use (the table has no System column; a working that keys
// on the system puts it into a condition pair). ReadData takes the matching rows from the rule rows that
// the access hub's shared recordset holds for the job (CTarmexWorkingRuleSet).
//
// A value, like its base. Host thread only.

#include "pbz/ElmJointingType.h"
#include "working/TarmexJointWorkingData.h"
#include "working/TarmexJointBack.h"
#include "working/TarmexWorking.h"

class CTarmexJointWorking : public CTarmexWorking
{
    DECLARE_RUNTIME_CLASS(CTarmexJointWorking)
public:
    // The initial key (see Clear); no bar.
    CTarmexJointWorking();
    // The initial key on the bar pPiece (not owned).
    explicit CTarmexJointWorking(CPbzWorkPiece* pPiece);
    CTarmexJointWorking(const CTarmexJointWorking& other) = default;
    CTarmexJointWorking& operator=(const CTarmexJointWorking& other) = default;
    ~CTarmexJointWorking() override = default;

    // What the working reads of the joint back; a class that reads it declares its own.
    static constexpr ETarmexJointBack s_eJointBack = ETarmexJointBack::eNone;

    // The rule column JointID.
    const CElmJointingType::EJointingType& GetJointingType() const { return m_eJointingType; }

protected:
    void SetJointingType(const CElmJointingType::EJointingType& eType) { m_eJointingType = eType; }
    // Stores the system id, or with bPseudoOpenOut the pseudo open-out system the host gives for it.
    void SetSystem(long& lSystem, bool bPseudoOpenOut) { m_lSystem = RuleSystem(lSystem, bPseudoOpenOut); }
    // The stored system; without bRaw a pseudo system (above 20000) less 20000.
    long GetSystem(bool bRaw) const { return PlainSystem(m_lSystem, bRaw); }
    // Back to the initial key: Name1 to Name4 "Dummy", Wert1 to Wert4 "-1", jointing type and system 0,
    // no filter.
    void Clear();

    // The filter over the key (m_strFilter, the values in m_filterKey).
    void SetDataBankFilter() override;
    // The rows the filter selects, in "CurrentNr" order, as the rule rows; none: the filter is traced.
    void ReadData() override;

    CString m_strFilter; // "WorkID=? AND JointID=? AND ..." once SetDataBankFilter ran; empty before
    CElmJointingType::EJointingType m_eJointingType = CElmJointingType::eNone; // rule column JointID
    long m_lSystem = 0;  // for the subclasses; not part of the filter
    CTarmexJointWorkingData m_filterKey; // the filter's values, as a row of the table would hold them
};
