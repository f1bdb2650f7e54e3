/*
 * Hands out the shared services and recordsets of the rule database through one hub and releases
 * them together. A getter asks the target's own GetObjectW, or opens a recordset, and records the
 * result in a static pointer; the settings getter alone records nothing. ClearTarmexDBHandling
 * goes through these pointers in a fixed order and deletes the hub object on the way. The pointers
 * are static and so outlive that object. Callers should ask the getters again after a clean-up
 * instead of keeping what they got before it.
 */
#include "rulesdb/TarmexDBHandling.h"

#include "catalogue/TarmexDoorFittingTypes.h"
#include "catalogue/TarmexInstallTypes.h"
#include "catalogue/TarmexWindowsFittings.h"
#include "eav/CatchChain.h"
#include "fittings/PbzFitting.h"
#include "fittings/PbzModelOfFittingType.h"
#include "fittings/PbzWorkArticleDataCache.h"
#include "job/TarmexFixingPosition/TarmexProfilesFixingPosition.h"
#include "pbz/PbzValidUseCase.h"
#include "rulesdb/PbzMakroNumbersCustomer.h"
#include "rulesdb/PbzMakroNumbersVelmora.h"
#include "rulesdb/PbzWorkgroups.h"
#include "rulesdb/TarmexCleatsData.h"
#include "rulesdb/TarmexRebateProfileData.h"
#include "rulesdb/TarmexSettings.h"
#include "working/TarmexGeneralWorkingSet.h"
#include "working/TarmexJointWorkingSet.h"
#include "working/TarmexTools.h"
#include "workings/facade/PbzFacadeFileCustomer.h"
#include "workings/facade/PbzFacadeFileVelmora.h"
#include "workings/facade/PbzTCleatFacadeFile.h"
#include "workings/facade/TarmexFacadeWorkingData.h"

static const wchar_t* const s_pszSource = L".\\TarmexDBHandling.cpp";

CTarmexDBHandling* CTarmexDBHandling::s_pObject = nullptr;
// These pointers record what the hub has taken, so the clean-up can tell a target in use from one
// nobody asked for. A new target needs its pointer here, a getter and a step in
// ClearTarmexDBHandling.
CPbzMakroNumbersCustomer* CTarmexDBHandling::s_pMakroNumbersCustomer = nullptr;
CPbzMakroNumbersVelmora* CTarmexDBHandling::s_pMakroNumbersVelmora = nullptr;
CTarmexSettings* CTarmexDBHandling::s_pTarmexSettings = nullptr;
CPbzWorkgroups* CTarmexDBHandling::s_pPbzWorkgroups = nullptr;
CPbzFacadeFileCustomer* CTarmexDBHandling::s_pFacadeFileCustomer = nullptr;
CPbzFacadeFileVelmora* CTarmexDBHandling::s_pFacadeFileVelmora = nullptr;
CPbzTCleatFacadeFile* CTarmexDBHandling::s_pTCleatFacadeFile = nullptr;
CTarmexProfilesFixingPosition* CTarmexDBHandling::s_pFixingPositions = nullptr;
CTarmexRebateProfileData* CTarmexDBHandling::s_pRebateProfileData = nullptr;
CTarmexCleatsData* CTarmexDBHandling::s_pCleatsData = nullptr;
// The three working sets are recordsets held by the hub itself, so they go through
// TakeOpenRecordset and DeleteRecordset instead of a GetObjectW and DeleteObject pair.
CTarmexJointWorkingSet* CTarmexDBHandling::s_pTarmexJointWorkingSet = nullptr;
CTarmexGeneralWorkingSet* CTarmexDBHandling::s_pTarmexGeneralWorkingSet = nullptr;
CTarmexFacadeWorkingSet* CTarmexDBHandling::s_pTarmexFacadeWorkingSet = nullptr;
CPbzValidUseCase* CTarmexDBHandling::s_pTarmexValidUseCase = nullptr;
CPbzFitting* CTarmexDBHandling::s_pDoorFittings = nullptr;
CPbzWorkArticleDataCache* CTarmexDBHandling::s_pPbzWorkArticleDataCache = nullptr;
CPbzModelOfFittingType* CTarmexDBHandling::s_pPbzModelOfFittingType = nullptr;
CTarmexInstallTypes* CTarmexDBHandling::s_pTarmexInstallTypes = nullptr;
CTarmexDoorFittingTypes* CTarmexDBHandling::s_pTarmexDoorFittingTypes = nullptr;
CTarmexWindowsFittings* CTarmexDBHandling::s_pWindowsFittings = nullptr;

CTarmexDBHandling::~CTarmexDBHandling()
{
    // Destroying an instance other than the registered one leaves the registered hub in place.
    if (s_pObject == this)
        s_pObject = nullptr;
}

CTarmexDBHandling* CTarmexDBHandling::GetObjectW()
{
    // Once the hub exists, the call returns here without entering the catch chain.
    if (s_pObject)
        return s_pObject;
    // The assignment follows the constructor, so if construction throws, s_pObject stays null and
    // the next call tries again.
    return EavCatchChain(s_pszSource, __LINE__, [] { return s_pObject = new CTarmexDBHandling(); });
}

// Deletes the hub object alone. The targets in the static pointers stay until
// ClearTarmexDBHandling releases them.
void CTarmexDBHandling::DeleteObject()
{
    EavCatchChain(s_pszSource, __LINE__, [] {
        delete s_pObject; // the destructor clears s_pObject
        s_pObject = nullptr;
    });
}

// Steps 3, 12 and 22 look at no hub pointer, so they also reach objects that were created without
// the hub. The other steps depend on what the hub has recorded.
void CTarmexDBHandling::ClearTarmexDBHandling()
{
    // The order is part of the contract: targets that hold others come before what they hold (the
    // door-fitting rules release the models of fitting types they use, so the last step finds nothing).
    // Everything below is static: the hub object itself is gone after step 4.
    EavCatchChain(s_pszSource, __LINE__, [] {
        ReleaseTarget(s_pMakroNumbersCustomer, &CPbzMakroNumbersCustomer::DeleteObject); // 1
        ReleaseTarget(s_pMakroNumbersVelmora, &CPbzMakroNumbersVelmora::DeleteObject);   // 2
        // GetObjectTarmexSettings records no pointer, so there is nothing to test before this
        // call.
        CTarmexSettings::DeleteObject();                                                 // 3, always
        // DeleteObject works on the static pointer and uses no member, so nothing of the hub is
        // read after the delete. The steps that follow must not use the object either.
        if (s_pObject)                                                                   // 4
            s_pObject->DeleteObject();
        // The workgroups are reference-counted, so this gives back the hub's one reference. With a
        // count of 3 it falls to 2 and the service stays, with its rows, for the other holders;
        // with a count of 1 the service is destroyed.
        ReleaseTarget(s_pPbzWorkgroups, &CPbzWorkgroups::DeleteObject);                  // 5
        ReleaseTarget(s_pFacadeFileCustomer, &CPbzFacadeFileCustomer::DeleteObject);     // 6
        ReleaseTarget(s_pFacadeFileVelmora, &CPbzFacadeFileVelmora::DeleteObject);       // 7
        ReleaseTarget(s_pTCleatFacadeFile, &CPbzTCleatFacadeFile::DeleteObject);         // 8
        ReleaseTarget(s_pWindowsFittings, &CTarmexWindowsFittings::DeleteObject);       // 9
        ReleaseTarget(s_pDoorFittings, &CPbzFitting::DeleteObject);                      // 10
        ReleaseTarget(s_pFixingPositions, &CTarmexProfilesFixingPosition::DeleteObject); // 11
        // 12: always, since the door fitting types may also be taken through their own GetObjectW; a
        // clean-up that left them would keep rows read before the last job or backup import.
        CTarmexDoorFittingTypes::DeleteObject();
        // DeleteObject was called directly and does not know the hub's pointer, which would
        // otherwise keep the old address.
        s_pTarmexDoorFittingTypes = nullptr;
        ReleaseTarget(s_pCleatsData, &CTarmexCleatsData::DeleteObject);                  // 13
        DeleteRecordset(s_pTarmexJointWorkingSet);                                       // 14
        DeleteRecordset(s_pTarmexGeneralWorkingSet);                                     // 15
        DeleteRecordset(s_pTarmexFacadeWorkingSet);                                      // 16
        ReleaseTarget(s_pPbzWorkArticleDataCache, &CPbzWorkArticleDataCache::DeleteObject); // 17
        ReleaseTarget(s_pTarmexValidUseCase, &CPbzValidUseCase::Delete);                  // 18
        ReleaseTarget(s_pRebateProfileData, &CTarmexRebateProfileData::DeleteObject);    // 19
        ReleaseTarget(s_pTarmexInstallTypes, &CTarmexInstallTypes::DeleteObject);        // 20
        ReleaseTarget(s_pPbzModelOfFittingType, &CPbzModelOfFittingType::DeleteObject);  // 21
        // The fitting data cache belongs to CTarmexTools and has no pointer in the hub, so the
        // call has no condition.
        CTarmexTools::ReleaseFittingDataCache();                                          // 22, always
    });
}

// The pointer and GetObjectW passed here pair with the same pointer and DeleteObject in step 1.
// Change both places together.
CPbzMakroNumbersCustomer* CTarmexDBHandling::GetObjectMakroNrCustomer()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        return TakeTarget(s_pMakroNumbersCustomer, &CPbzMakroNumbersCustomer::GetObjectW);
    });
}

CPbzMakroNumbersVelmora* CTarmexDBHandling::GetObjectMakroNrVelmora()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        return TakeTarget(s_pMakroNumbersVelmora, &CPbzMakroNumbersVelmora::GetObjectW);
    });
}

CTarmexSettings* CTarmexDBHandling::GetObjectTarmexSettings()
{
    return EavCatchChain(s_pszSource, __LINE__, [] { return CTarmexSettings::GetObjectW(); });
}

// GetObjectW adds a reference on each call, while the clean-up gives back one. Calling it directly
// here, as the facade getters do with theirs, would raise the count with every request and keep
// the service alive after step 5.
CPbzWorkgroups* CTarmexDBHandling::GetObjectPbzWorkgroups()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        return TakeTarget(s_pPbzWorkgroups, &CPbzWorkgroups::GetObjectW);
    });
}

// Asks the target on each call and overwrites the pointer, so the hub follows whatever instance
// GetObjectW currently returns. The two facade getters below work the same way.
CPbzFacadeFileCustomer* CTarmexDBHandling::GetObjectFacadeFileCustomer()
{
    return EavCatchChain(s_pszSource, __LINE__, [] { return s_pFacadeFileCustomer = CPbzFacadeFileCustomer::GetObjectW(); });
}

CPbzFacadeFileVelmora* CTarmexDBHandling::GetObjectFacadeFileVelmora()
{
    return EavCatchChain(s_pszSource, __LINE__, [] { return s_pFacadeFileVelmora = CPbzFacadeFileVelmora::GetObjectW(); });
}

CPbzTCleatFacadeFile* CTarmexDBHandling::GetObjectTCleatFacadeFile()
{
    return EavCatchChain(s_pszSource, __LINE__, [] { return s_pTCleatFacadeFile = CPbzTCleatFacadeFile::GetObjectW(); });
}

CTarmexProfilesFixingPosition* CTarmexDBHandling::GetObjectFixingPositions()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        return TakeTarget(s_pFixingPositions, &CTarmexProfilesFixingPosition::GetObjectW);
    });
}

CTarmexRebateProfileData* CTarmexDBHandling::GetObjectRebateProfileData()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        return TakeTarget(s_pRebateProfileData, &CTarmexRebateProfileData::GetObjectW);
    });
}

// The first call reads the whole cleat table. Later changes to the table are not seen until the
// instance is deleted, as in step 13, and taken again.
CTarmexCleatsData* CTarmexDBHandling::GetObjectCleatsData()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        return TakeTarget(s_pCleatsData, &CTarmexCleatsData::GetObjectW);
    });
}

// Its counterpart in step 18 is CPbzValidUseCase::Delete, not a DeleteObject.
CPbzValidUseCase* CTarmexDBHandling::GetObjectTarmexValidUseCase()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        return TakeTarget(s_pTarmexValidUseCase, &CPbzValidUseCase::GetObjectW);
    });
}

// The door-fitting rules use models of fitting types, so step 10 has to stay ahead of step 21.
CPbzFitting* CTarmexDBHandling::GetObjectDoorFittings()
{
    return EavCatchChain(s_pszSource, __LINE__, [] { return TakeTarget(s_pDoorFittings, &CPbzFitting::GetObjectW); });
}

CPbzWorkArticleDataCache* CTarmexDBHandling::GetPbzWorkArticleDataCache()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        return TakeTarget(s_pPbzWorkArticleDataCache, &CPbzWorkArticleDataCache::GetObjectW);
    });
}

// The door-fitting rules can release these models without the hub, so the pointer is fetched anew
// on each call and not reused.
CPbzModelOfFittingType* CTarmexDBHandling::GetObjectPbzModelOfFittingType()
{
    return EavCatchChain(s_pszSource, __LINE__,
                         [] { return s_pPbzModelOfFittingType = CPbzModelOfFittingType::GetObjectW(); });
}

CTarmexInstallTypes* CTarmexDBHandling::GetObjectTarmexInstallTypes()
{
    return EavCatchChain(s_pszSource, __LINE__,
                         [] { return s_pTarmexInstallTypes = CTarmexInstallTypes::GetObjectW(); });
}

// The pointer just notes the last instance handed out; step 12 deletes the types without
// consulting it.
CTarmexDoorFittingTypes* CTarmexDBHandling::GetObjectTarmexDoorFittingTypes()
{
    return EavCatchChain(s_pszSource, __LINE__,
                         [] { return s_pTarmexDoorFittingTypes = CTarmexDoorFittingTypes::GetObjectW(); });
}

// Callers share one recordset through the static pointer, and with it the current row. A caller
// should position it before reading and not rely on where an earlier use left it.
CTarmexJointWorkingSet* CTarmexDBHandling::GetTarmexJointWorkingSet()
{
    return EavCatchChain(s_pszSource, __LINE__, [] { return TakeOpenRecordset(s_pTarmexJointWorkingSet); });
}

CTarmexGeneralWorkingSet* CTarmexDBHandling::GetTarmexGeneralWorkingSet()
{
    return EavCatchChain(s_pszSource, __LINE__, [] { return TakeOpenRecordset(s_pTarmexGeneralWorkingSet); });
}

// The hub keeps ownership: callers must not delete the recordset, since step 16 does so through
// the same pointer.
CTarmexFacadeWorkingSet* CTarmexDBHandling::GetTarmexFacadeWorkingSet()
{
    return EavCatchChain(s_pszSource, __LINE__, [] { return TakeOpenRecordset(s_pTarmexFacadeWorkingSet); });
}

CTarmexWindowsFittings* CTarmexDBHandling::GetObjectWindowsFittings()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        // Asked of the model on every call: it can be released without the hub, and a kept pointer
        // would dangle. The pointer here marks that the clean-up releases it.
        return s_pWindowsFittings = CTarmexWindowsFittings::GetObjectW();
    });
}
