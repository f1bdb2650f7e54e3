#pragma once

// CTarmexDBHandling: the access hub. The one place through which the library and the host reach the
// cached rule-table services and the shared working-table recordsets. Each getter creates its target on
// the first request and keeps the pointer; after that it only tests and returns it (no lookup, no
// allocation, no database). ClearTarmexDBHandling releases everything in a fixed order, so that the next
// request loads the tables afresh.
//
// Rules for callers:
// - A pointer handed out stays valid until the next clean-up. Ask the hub again afterwards, starting
//   from CTarmexDBHandling::GetObjectW(): the clean-up deletes the hub object too, so a hub pointer kept
//   across a clean-up dangles.
// - The hub owns what it holds; only its clean-up releases a target while the hub keeps a pointer to it.
//   The reference-counted targets (macro-number catalogues, workgroups) keep one hub reference; a caller
//   who took its own reference through the target's GetObjectW gives that back itself, and the target
//   survives the clean-up until it does.
//
// Every later subsystem adds its target here: a static pointer, a getter through TakeTarget (or
// TakeOpenRecordset) and one line in the clean-up list at its place. Host thread only; nothing is locked.

#include "eav/EavObject.h"

#include <memory>

class CPbzFacadeFileCustomer;
class CPbzFacadeFileVelmora;
class CPbzFitting;
class CPbzMakroNumbersCustomer;
class CPbzValidUseCase;
class CPbzMakroNumbersVelmora;
class CPbzModelOfFittingType;
class CPbzTCleatFacadeFile;
class CPbzWorkArticleDataCache;
class CPbzWorkgroups;
class CTarmexCleatsData;
class CTarmexDoorFittingTypes;
class CTarmexFacadeWorkingSet;
class CTarmexGeneralWorkingSet;
class CTarmexInstallTypes;
class CTarmexJointWorkingSet;
class CTarmexProfilesFixingPosition;
class CTarmexRebateProfileData;
class CTarmexSettings;
class CTarmexWindowsFittings;

class CTarmexDBHandling : public CEavObject
{
    DECLARE_RUNTIME_CLASS(CTarmexDBHandling)
public:
    // The hub object, created on the first call.
    static CTarmexDBHandling* GetObjectW();
    // Deletes the hub object if it exists (the targets stay; see ClearTarmexDBHandling).
    void DeleteObject();
    // Releases every target in the fixed order below, each only when the hub holds it, and forgets it;
    // the settings are always released, and the hub object itself is deleted on the way. A second call
    // right after does nothing. When a release fails the exception passes on: the steps before it are
    // done, its own pointer and those of the later steps keep their values.
    void ClearTarmexDBHandling();

    // A copy copies nothing but the base; it is not the hub object.
    CTarmexDBHandling(const CTarmexDBHandling& other) = default;
    CTarmexDBHandling& operator=(const CTarmexDBHandling& other) = default;
    ~CTarmexDBHandling() override;

    // Getters. A failing creation passes its exception on and leaves the pointer null, so the next
    // request tries again.
    CPbzMakroNumbersCustomer* GetObjectMakroNrCustomer();
    CPbzMakroNumbersVelmora* GetObjectMakroNrVelmora();
    // The settings service: asked on every call (its own singleton; nothing is kept here).
    static CTarmexSettings* GetObjectTarmexSettings();
    CPbzWorkgroups* GetObjectPbzWorkgroups();
    // The facade-file caches and the T-cleat types. Each is asked through its own GetObjectW on every
    // call, since the caches are also reached and deleted without the hub (the facade-file editor, the
    // backup); the hub keeps the pointer only as the mark that its clean-up deletes the cache.
    static CPbzFacadeFileCustomer* GetObjectFacadeFileCustomer();
    static CPbzFacadeFileVelmora* GetObjectFacadeFileVelmora();
    static CPbzTCleatFacadeFile* GetObjectTCleatFacadeFile();
    static CTarmexProfilesFixingPosition* GetObjectFixingPositions();
    static CTarmexRebateProfileData* GetObjectRebateProfileData();
    static CTarmexCleatsData* GetObjectCleatsData();
    // The use cases the add-in handles (the machining base library's list).
    static CPbzValidUseCase* GetObjectTarmexValidUseCase();
    // The fitting-rules service of the door fittings.
    static CPbzFitting* GetObjectDoorFittings();
    // The cache of the door-fitting rule rows read during a job; a new, empty one after the clean-up.
    static CPbzWorkArticleDataCache* GetPbzWorkArticleDataCache();
    // The models of the door-fitting types. Asked of the model's own singleton on every call: the
    // fitting-rules service releases it too, and a pointer kept from before could dangle.
    CPbzModelOfFittingType* GetObjectPbzModelOfFittingType();
    // The installation types of the door fitting types, and the door fitting types. Each is asked of its
    // own singleton on every call: either may be taken through its own GetObjectW and released by a
    // test or the host, so a pointer kept from before could dangle. The hub keeps the pointer
    // as the mark that its clean-up releases the service.
    CTarmexInstallTypes* GetObjectTarmexInstallTypes();
    CTarmexDoorFittingTypes* GetObjectTarmexDoorFittingTypes();
    // The shared recordsets of the working rule tables, opened on the whole table and sorted by
    // "CurrentNr". They hold the rule rows the workings read during a job (CTarmexWorkingRuleSet).
    static CTarmexJointWorkingSet* GetTarmexJointWorkingSet();
    static CTarmexGeneralWorkingSet* GetTarmexGeneralWorkingSet();
    // The recordset of the facade rules, opened on the whole table; it reads a working type's rows on
    // their first lookup and holds them (CTarmexFacadeWorkingSet).
    static CTarmexFacadeWorkingSet* GetTarmexFacadeWorkingSet();
    // The window-fittings model (the catalogue of the window fittings), asked of the model's own
    // singleton on every call.
    static CTarmexWindowsFittings* GetObjectWindowsFittings();

    // The targets the hub holds; null until the first request and after the clean-up.
    static CTarmexDBHandling* s_pObject;
    static CPbzMakroNumbersCustomer* s_pMakroNumbersCustomer;
    static CPbzMakroNumbersVelmora* s_pMakroNumbersVelmora;
    // Always null: the settings getter asks the service every time instead, because the service is also
    // reached and deleted without the hub, and a pointer kept here could dangle.
    static CTarmexSettings* s_pTarmexSettings;
    static CPbzWorkgroups* s_pPbzWorkgroups;
    static CPbzFacadeFileCustomer* s_pFacadeFileCustomer;
    static CPbzFacadeFileVelmora* s_pFacadeFileVelmora;
    static CPbzTCleatFacadeFile* s_pTCleatFacadeFile;
    static CTarmexProfilesFixingPosition* s_pFixingPositions;
    static CTarmexRebateProfileData* s_pRebateProfileData;
    static CTarmexCleatsData* s_pCleatsData;
    static CTarmexJointWorkingSet* s_pTarmexJointWorkingSet;
    static CTarmexGeneralWorkingSet* s_pTarmexGeneralWorkingSet;
    static CTarmexFacadeWorkingSet* s_pTarmexFacadeWorkingSet;
    static CPbzValidUseCase* s_pTarmexValidUseCase;
    static CPbzFitting* s_pDoorFittings;
    static CPbzWorkArticleDataCache* s_pPbzWorkArticleDataCache;
    static CPbzModelOfFittingType* s_pPbzModelOfFittingType;
    static CTarmexInstallTypes* s_pTarmexInstallTypes;
    static CTarmexDoorFittingTypes* s_pTarmexDoorFittingTypes;
    static CTarmexWindowsFittings* s_pWindowsFittings;

protected:
    // Only GetObjectW creates the hub object.
    CTarmexDBHandling() = default;

    // The getter of a table service: the held target, else pfnGetObject()'s answer, kept.
    template <class T>
    static T* TakeTarget(T*& rpTarget, T* (*pfnGetObject)())
    {
        if (!rpTarget)
            rpTarget = pfnGetObject();
        return rpTarget;
    }

    // The getter of a shared working-table recordset: the held recordset, else a new one opened on its
    // whole table. The recordset is kept only once it opened: a failed open passes its exception on and
    // keeps nothing, so the next request opens a new one instead of handing out a closed recordset.
    template <class TSet>
    static TSet* TakeOpenRecordset(TSet*& rpSet)
    {
        if (!rpSet) {
            auto pSet = std::make_unique<TSet>();
            pSet->Open(CString(), false);
            rpSet = pSet.release();
        }
        return rpSet;
    }

    // One step of the clean-up: when the hub holds the target, release it through its class's own
    // release (one reference given back for a counted target) and forget it.
    template <class T>
    static void ReleaseTarget(T*& rpTarget, void (*pfnRelease)())
    {
        if (!rpTarget)
            return;
        pfnRelease();
        rpTarget = nullptr;
    }

    // The clean-up step of a working-table recordset: delete it and forget it.
    template <class TSet>
    static void DeleteRecordset(TSet*& rpSet)
    {
        TSet* pSet = rpSet;
        rpSet = nullptr;
        delete pSet;
    }
};
