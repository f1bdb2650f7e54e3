#pragma once

// The fabrication data of one fabrication-data number (the host's machining master data of a profile
// series): drainage and fixing parameters, and the flags and values that fitting and facade workings
// ask for, and the project type the record belongs to. A value; CPbzDBHandling::GetObjectMDFAluFacade
// hands out the record of a number, an empty record (every value 0 or false) for a number the master
// data does not have. GetObjectW answers the facade data of the machining base library, on which
// InitFabricationData reads every record again.

#include "pam/PamUseCase.h"
#include "pbz/PbzMDFFabricationData.h"

#include <map>

class CPbzMDFAluFacade : public CPbzMDFFabricationData
{
public:
    // The facade data of the machining base library (an empty record whose InitFabricationData
    // reloads the fabrication data of the host).
    static CPbzMDFAluFacade* GetObjectW();

    // The project type of the record (0 windows and doors, 2 facades; 0 when the host gives none).
    long GetProjectType() const { return m_lProjectType; }
    void SetProjectType(long lProjectType) { m_lProjectType = lProjectType; }

    // The drainage parameters in millimetres of a use case: the minimum field length for end slots,
    // the middle-slot length and the maximum spacing of slots. A use case without values of its own
    // takes the record's general values.
    struct SDrainage
    {
        long lMinLength = 0;
        long lMiddleSlotLength = 0;
        long lMaxSpacing = 0;
    };
    void GetDrainageParameter(long& lMinLength, long& lMiddleSlotLength, long& lMaxSpacing, PamUseCase::EUseCase eUseCase) const;
    // The general drainage values, or those of one use case.
    void SetDrainage(const SDrainage& drainage) { m_Drainage = drainage; }
    void SetDrainage(long lUseCase, const SDrainage& drainage) { m_mapDrainageByUseCase.insert_or_assign(lUseCase, drainage); }

    // The fixing parameters in millimetres: shortest stretch for two fixings, longest stretch with two
    // fixings, largest distance between neighbouring fixings (0 or less: no limit).
    void GetFixingParameter(long& lMinLengthTwoFixings, long& lMaxLengthTwoFixings, long& lMaxFixingDistance) const
    {
        lMinLengthTwoFixings = m_lMinLengthTwoFixings;
        lMaxLengthTwoFixings = m_lMaxLengthTwoFixings;
        lMaxFixingDistance = m_lMaxFixingDistance;
    }
    void SetFixingParameter(long lMinLengthTwoFixings, long lMaxLengthTwoFixings, long lMaxFixingDistance)
    {
        m_lMinLengthTwoFixings = lMinLengthTwoFixings;
        m_lMaxLengthTwoFixings = lMaxLengthTwoFixings;
        m_lMaxFixingDistance = lMaxFixingDistance;
    }

    // True when fixing holes on the hinge side are moved clear of the hinges.
    bool IsFixingHoleHingeSideAdapt() const { return m_bFixingHoleHingeSideAdapt; }
    void SetFixingHoleHingeSideAdapt(bool b) { m_bFixingHoleHingeSideAdapt = b; }
    // The offset of a profile cylinder in millimetres.
    double GetProfileCylinderOffset() const { return m_dProfileCylinderOffset; }
    void SetProfileCylinderOffset(double d) { m_dProfileCylinderOffset = d; }
    // True when the install distance of bolts is asked for.
    bool IsBoltInstallDistanceQuery() const { return m_bBoltInstallDistanceQuery; }
    void SetBoltInstallDistanceQuery(bool b) { m_bBoltInstallDistanceQuery = b; }
    // True when T-cleats get a securing device.
    bool GetSecuringDevice() const { return m_bSecuringDevice; }
    void SetSecuringDevice(bool b) { m_bSecuringDevice = b; }

private:
    long m_lProjectType = 0;
    SDrainage m_Drainage;
    std::map<long, SDrainage> m_mapDrainageByUseCase;
    long m_lMinLengthTwoFixings = 0;
    long m_lMaxLengthTwoFixings = 0;
    long m_lMaxFixingDistance = 0;
    bool m_bFixingHoleHingeSideAdapt = false;
    double m_dProfileCylinderOffset = 0.0;
    bool m_bBoltInstallDistanceQuery = false;
    bool m_bSecuringDevice = false;

    // Window fittings: the Vantrix line of the profile series (0 none, 1 the mechatronic line).
public:
    long GetVantrixLine() const { return m_lVantrixLine; }
    void SetVantrixLine(long l) { m_lVantrixLine = l; }

private:
    long m_lVantrixLine = 0;
};
