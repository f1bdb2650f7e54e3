/*
 * Turns the machine type of the settings into a configured machine model. The type number picks a
 * row of a static table, the row names the class to construct and its capabilities, and
 * CreateTarmexMachine copies these onto the new object through the base class's setters. The
 * settings are read before the object is allocated, so their errors pass on before there is a
 * machine to own.
 */
#include "job/TarmexMachine/TarmexMachineFactory.h"

#include "eav/EavTracer.h"
#include "job/TarmexMachine/TarmexForeignPBZMachine.h"
#include "job/TarmexMachine/TarmexVelmoraPBCMachine.h"
#include "job/TarmexMachine/TarmexVelmoraPBSMachine.h"
#include "job/TarmexMachine/TarmexVelmoraPBZMachine.h"
#include "rulesdb/TarmexDBHandling.h"
#include "rulesdb/TarmexSettings.h"

#include <new>
#include <vector>

static const wchar_t* const s_pszSource = L".\\TarmexMachine\\TarmexMachineFactory.cpp";

namespace {

enum class EMachineClass
{
    ePlain,
    eVelmoraPBZ,
    eVelmoraPBS,
    eVelmoraPBC,
    eForeignPBZ,
};

// What a machine type makes. The invalid macros are added in the order given.
struct SMachineKind
{
    std::vector<long> vctTypes;
    // These initial values are also the plain machine, because s_plain is default-constructed:
    // changing one changes what a type outside the table gets.
    EMachineClass eClass = EMachineClass::ePlain;
    long lAxisCount = 5;
    bool bWithRepetition = true;
    bool bWorkFromProfile = false;
    bool bCanBottom = false;
    std::vector<long> vctInvalidMacros;
};

// The machine kind of the type; the plain machine (5 axes, repetition, nothing else) for a type that
// the table does not name.
const SMachineKind& FindMachineKind(long lType)
{
    // What no PBZ-type centre executes.
    static const std::vector<long> s_vctPBZInvalid = {259, 266, 404, 600, 760, 770};
    // The rows are filled by position, in the order of the fields of SMachineKind, so a field
    // inserted in the middle shifts the values after it. Each type number stands in one row; a
    // second entry would never be reached, since the search returns the first hit. Type 31515, for
    // example, makes a foreign PBZ with 5 axes, repetition and work from below, without work from
    // profile, refusing seven macros, 51 among them.
    static const SMachineKind s_aKinds[] = {
        {{30342}, EMachineClass::eVelmoraPBZ, 5, true, false, false, s_vctPBZInvalid},
        {{30343}, EMachineClass::eVelmoraPBS, 5, true, false, false, {}},
        {{30344, 31518, 31519, 31522, 31523, 32078}, EMachineClass::eForeignPBZ, 5, false, true, true, s_vctPBZInvalid},
        {{30766, 31270, 32077}, EMachineClass::eVelmoraPBC, 4, true, false, false, {}},
        {{31514}, EMachineClass::eForeignPBZ, 5, true, false, true, s_vctPBZInvalid},
        {{31515}, EMachineClass::eForeignPBZ, 5, true, false, true, {51, 259, 266, 404, 600, 760, 770}},
        {{31516, 31520, 31521}, EMachineClass::eVelmoraPBC, 4, true, false, false, {266, 404}},
        {{31517}, EMachineClass::eVelmoraPBS, 5, true, false, false, {259, 266, 404, 770}},
        {{31524, 31918, 32096}, EMachineClass::eForeignPBZ, 5, true, true, true, {}},
    };
    // Static like the table, so the reference handed back stays valid after the call.
    static const SMachineKind s_plain;
    for (const SMachineKind& kind : s_aKinds) {
        for (long l : kind.vctTypes) {
            if (l == lType)
                return kind;
        }
    }
    return s_plain;
}

CTarmexMachine* NewMachine(EMachineClass eClass)
{
    switch (eClass) {
    case EMachineClass::eVelmoraPBZ:
        return new CTarmexVelmoraPBZMachine();
    case EMachineClass::eVelmoraPBS:
        return new CTarmexVelmoraPBSMachine();
    case EMachineClass::eVelmoraPBC:
        return new CTarmexVelmoraPBCMachine();
    case EMachineClass::eForeignPBZ:
        return new CTarmexForeignPBZMachine();
    // Leaves the switch for the return at the end, so a class without a case of its own still
    // yields a machine and not null.
    case EMachineClass::ePlain:
        break;
    }
    return new CTarmexMachine();
}

} // namespace

CTarmexMachineFactory& CTarmexMachineFactory::GetObjectW()
{
    static CTarmexMachineFactory s_factory;
    return s_factory;
}

CTarmexMachine* CTarmexMachineFactory::CreateTarmexMachine()
{
    CTarmexSettings* pSettings = CTarmexDBHandling::GetObjectTarmexSettings();
    const long lType = pSettings->GetTarmexTextNr();
    const CTarmexSettingsData row = pSettings->GetData(lType);
    const SMachineKind& kind = FindMachineKind(lType);

    CTarmexMachine* pMachine = nullptr;
    try {
        pMachine = NewMachine(kind.eClass);
    } catch (const std::bad_alloc& e) {
        CString strText;
        strText.Format(L"CMemoryException::%s", CString(e.what()).Left(255));
        CEavTracer::GetObjectW().Trace(strText, s_pszSource, __LINE__);
        // Rethrows the exception that was caught, so the caller sees the original bad_alloc after
        // the trace entry.
        throw;
    }
    pMachine->SetAxisCount(kind.lAxisCount);
    pMachine->SetWithRepetition(kind.bWithRepetition);
    pMachine->SetWorkFromProfile(kind.bWorkFromProfile);
    pMachine->SetCanBottom(kind.bCanBottom);
    for (long lMacro : kind.vctInvalidMacros)
        pMachine->AddInValidMacro(lMacro);
    pMachine->SetType(lType);
    pMachine->SetMaxDepthStanding(row.GetMaxDepthStanding());
    return pMachine;
}
