#pragma once

// The host application as its automation interface shows it (IBrantor2000App): its class factory, its
// technical-master cache and the master data behind them (coating names of surfaces, technical master
// values). One application object per process, reached through EavGetComApp(); the loader of the host
// master data fills it.

#include "afx/String.h"
#include "host/ComObject.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>

class IElmOpeningTypeManager;
class ITopCachingFW;

// The application's class factory: makes automation objects by class name.
class IComFactory
{
public:
    // A new object of the named class ("OptPbzBarCodeNr", "PelkProfileSurface", "TopCachingFW",
    // "ElmOpeningTypeManager").
    // Throws CEavException naming the class for a name the factory does not know.
    std::shared_ptr<IComObject> CreateObject(const CString& strClassName) const;

    // The same, held as the interface T. Throws CEavException when the object is no T.
    template <class T>
    std::shared_ptr<T> CreateObjectAs(const CString& strClassName) const
    {
        std::shared_ptr<T> p = std::dynamic_pointer_cast<T>(CreateObject(strClassName));
        if (!p)
            ThrowWrongInterface(strClassName);
        return p;
    }

private:
    [[noreturn]] static void ThrowWrongInterface(const CString& strClassName);
};

class IBrantor2000App
{
public:
    IComFactory* GetFactory() { return &m_Factory; }
    // A new handle on the technical-master cache; the caller lets it go when done.
    std::shared_ptr<ITopCachingFW> GetTopCachingFW() const;
    // A new handle on the opening-type manager; the caller lets it go when done.
    std::shared_ptr<IElmOpeningTypeManager> GetOpeningTypeManager() const;

    // Master data ------------------------------------------------------------------------------------
    // The coating name of a surface number; empty when unknown.
    CString GetCoatingName(long lSurface) const;
    void SetCoatingNames(const std::map<long, CString>& map) { m_mapCoatings = map; }
    // The technical master value of a technical id and value kind; 0 when unknown.
    long GetTechStammValue(long lTechID, long lKind) const;
    // Whether the master data hold a value of the kind for the technical id.
    bool HasTechStammValue(long lTechID, long lKind) const { return m_mapTechValues.contains({lTechID, lKind}); }
    void SetTechStammValues(const std::map<std::pair<long, long>, long>& map) { m_mapTechValues = map; }
    // The number of vents of an opening type; none when the master data does not know the type.
    std::optional<long> GetNumberOfVents(long lOpeningType) const;
    void SetNumberOfVents(const std::map<long, long>& map) { m_mapVents = map; }
    // Forgets the master data.
    void Reset();

private:
    IComFactory m_Factory;
    std::map<long, CString> m_mapCoatings;
    std::map<std::pair<long, long>, long> m_mapTechValues; // (technical id, kind) -> value
    std::map<long, long> m_mapVents;                       // opening type -> number of vents
};

// The host application object of the process.
IBrantor2000App* EavGetComApp();

// The host's type-library names, for code that spells them out.
class IItem;
class IJob;
class IMatpotLengthData;
class IMatpotSurfaceData;
class IOptFacade;
class IOptPbzBarCodeNr;
class IPelkProfileSurface;
namespace Brantor2000TLB {
using ::IBrantor2000App;
using ::IElmOpeningTypeManager;
using ::IItem;
using ::IJob;
using ::IMatpotLengthData;
using ::IMatpotSurfaceData;
using ::IOptFacade;
using ::IOptPbzBarCodeNr;
using ::IPelkProfileSurface;
using ::ITopCachingFW;
} // namespace Brantor2000TLB
