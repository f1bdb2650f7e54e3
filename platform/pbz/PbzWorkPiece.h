#pragma once

// A bar of the project that the machine is to work on: a profile with the planes it belongs to, its
// optimisation numbers, its workings in host order, its working groups and the host's job and item.
// The project owns work pieces; the creator and the system hold pointers to them.

#include "eav/TVector.h"
#include "pbz/PbzProfile.h"
#include "pbz/PbzWorking.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPbzCreator;
class CPbzPlane;
class IItem;
class IJob;

class CPbzWorkPiece : public CPbzProfile
{
    DECLARE_RUNTIME_CLASS(CPbzWorkPiece)
public:
    CPbzWorkPiece() = default;
    ~CPbzWorkPiece() override;

    // Planes ----------------------------------------------------------------------------------------
    // True when the bar belongs to the plane with this number.
    bool HasPlane(long lPlaneNr) const { return GetPlaneNrs().Contains(lPlaneNr); }
    const CTVector<long>& GetPlaneNrs() const { return m_host.Get().m_vctPlaneNrs; }
    void SetPlaneNrs(const CTVector<long>& vct) { m_host.Set(&SHostValues::m_vctPlaneNrs, vct); }
    // The plane whose parts analysis saw the bar last, or null before any.
    CPbzPlane* GetCurrentPlane() const { return m_pCurrentPlane; }
    void SetCurrentPlane(CPbzPlane* p) { m_pCurrentPlane = p; }

    // Host values -----------------------------------------------------------------------------------
    // The optimisation numbers the bar stands for (empty: the bar is not produced).
    const CTVector<long>& GetOptimNumbers() const { return m_vctOptimNumbers.Get(); }
    void SetOptimNumbers(const CTVector<long>& vct) { m_vctOptimNumbers.Set(vct); }
    // The same with a list that other bars hold too.
    void SetOptimNumbersShared(std::shared_ptr<const CTVector<long>> p) { m_vctOptimNumbers.Set(std::move(p)); }
    // The host's exemption flag: the bar is machined whatever its use case, and its completion ends
    // before the turns into its basic and master positions.
    bool IsExempt() const { return m_bExempt; }
    void SetExempt(bool b) { m_bExempt = b; }
    // The part id of the coupled partner bar, 0 when none.
    long GetPartnerID() const { return m_lPartnerID; }
    void SetPartnerID(long l) { m_lPartnerID = l; }
    // Working groups (user macro groups) of the bar, plain and adjusted.
    const CTVector<long>& GetWorkingGroups() const { return m_seldom.Get().m_vctWorkingGroups; }
    const CTVector<long>& GetWorkingGroupsWithAdjust() const { return m_seldom.Get().m_vctWorkingGroupsWithAdjust; }
    void SetWorkingGroups(const CTVector<long>& vctPlain, const CTVector<long>& vctAdjusted)
    {
        m_seldom.Set(&SSeldom::m_vctWorkingGroups, vctPlain);
        m_seldom.Set(&SSeldom::m_vctWorkingGroupsWithAdjust, vctAdjusted);
    }
    // The host's job and item of the bar; null when the host gave none.
    IJob* GetJob() const { return m_host.Get().m_pJob.get(); }
    IItem* GetItem() const { return m_host.Get().m_pItem.get(); }
    void SetHostObjects(std::shared_ptr<IJob> pJob, std::shared_ptr<IItem> pItem)
    {
        m_host.Edit([&](SHostValues& v) {
            v.m_pJob = std::move(pJob);
            v.m_pItem = std::move(pItem);
        });
    }
    // The plane numbers, job and item, which the bars of a project hold alike in few combinations: a
    // loader hands the bars of one combination one block; a setter above gives the bar a changed block
    // of its own.
    struct SHostValues
    {
        CTVector<long> m_vctPlaneNrs;
        std::shared_ptr<IJob> m_pJob;
        std::shared_ptr<IItem> m_pItem;
    };
    // The block that other bars hold too (null: no planes, job or item).
    void SetHostValuesShared(std::shared_ptr<const SHostValues> p) { m_host.Set(std::move(p)); }
    // The job creator that works on the bar (set when a creator takes the project), or null.
    CPbzCreator* GetCreator() const { return m_pCreator; }
    void SetCreator(CPbzCreator* p) { m_pCreator = p; }
    // A name for diagnostic dump files: "Part<id>_<article>" with every character other than letters,
    // digits, "_" and "-" replaced by "_", so that it is always one plain file name.
    CString GetNameForDump() const;

    // Workings --------------------------------------------------------------------------------------
    // Walks the workings in host order: the first one (or null), then the next one until null.
    CPbzWorking* GetFirstWorking();
    CPbzWorking* GetNextWorking();
    // All workings in host order, executed ones included.
    const CTVector<CPbzWorking*>& GetWorkingCollection() const { return m_vctWorkingPtrs; }
    long GetWorkingCount() const { return m_vctWorkingPtrs.GetSize(); }
    // True when a working of the bar has the template's working type, and its sort and side where the
    // template gives them (not 0).
    bool HasWorking(const CPbzWorking& templ) const;
    // True when a working of the bar satisfies the finder.
    bool HasWorking(const std::function<bool(const CPbzWorking&)>& finder) const;
    // The host's form with a finder object (CPbzWorkingTypeFinder, CPbzWorkingAtSideFinder, ...): every
    // working is searched, executed ones too, whatever the flag (the host's search-mode flag, which
    // changes nothing here).
    bool HasWorking(const std::function<bool(const CPbzWorking&)>& finder, bool /*bSearchMode*/) const { return HasWorking(finder); }
    // Appends a working; the bar owns it and tells it its bar.
    CPbzWorking* AddWorking(std::unique_ptr<CPbzWorking> pWorking);
    // Room for this many workings in all, so that a bar read from a file holds no spare room.
    void ReserveWorkings(size_t nCount) { m_vctWorkingPtrs.reserve(nCount); }

    // Door-fitting data of the bar ------------------------------------------------------------------
    // The PBZ depth of the bar (mm) once a door-fitting working has worked it out; 0 until then.
    double GetPbzDepth() const { return m_seldom.Get().m_dPbzDepth; }
    void SetPbzDepth(double d) { m_seldom.Set(&SSeldom::m_dPbzDepth, d); }
    // Host flags of a door bar: an emergency-exit (panic) profile, a profile of the door's variant
    // design, a bar with the hinge offset, a bar of a high door.
    bool IsEmergencyProfile() const { return m_seldom.Get().m_bEmergencyProfile; }
    void SetEmergencyProfile(bool b) { m_seldom.Set(&SSeldom::m_bEmergencyProfile, b); }
    bool IsDoorVariant() const { return m_seldom.Get().m_bDoorVariant; }
    void SetDoorVariant(bool b) { m_seldom.Set(&SSeldom::m_bDoorVariant, b); }
    bool HasOffset() const { return m_seldom.Get().m_bOffset; }
    void SetOffset(bool b) { m_seldom.Set(&SSeldom::m_bOffset, b); }
    bool IsHighDoor() const { return m_seldom.Get().m_bHighDoor; }
    void SetHighDoor(bool b) { m_seldom.Set(&SSeldom::m_bHighDoor, b); }

    // Window fittings: the first working of the bar (in host order, executed ones too) that satisfies
    // the finder, or null; the flag is the host's search mode and changes nothing here.
    CPbzWorking* GetWorking(const std::function<bool(const CPbzWorking&)>& finder, bool bSearchMode) const;

private:
    CPbzSharedValue<SHostValues> m_host;
    CPbzPlane* m_pCurrentPlane = nullptr;
    CPbzSharedValue<CTVector<long>> m_vctOptimNumbers;
    long m_lPartnerID = 0;
    CPbzCreator* m_pCreator = nullptr;
    CTVector<CPbzWorking*> m_vctWorkingPtrs; // owned (deleted with the bar), host order
    std::uint32_t m_nNextWorking = 0;        // cursor of GetFirstWorking/GetNextWorking (no bar has 2^32 workings)
    bool m_bExempt = false;

    // What only some bars carry: working groups and the door-fitting data.
    struct SSeldom
    {
        CTVector<long> m_vctWorkingGroups;
        CTVector<long> m_vctWorkingGroupsWithAdjust;
        double m_dPbzDepth = 0.0;
        bool m_bEmergencyProfile = false;
        bool m_bDoorVariant = false;
        bool m_bOffset = false;
        bool m_bHighDoor = false;
    };
    CPbzSeldomValues<SSeldom> m_seldom;
};
