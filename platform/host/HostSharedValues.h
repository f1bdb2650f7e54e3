#pragma once

// CHostSharedValues: the values that the bars, joints and workings of a project hold alike, each made
// once while a project file is read. A project of many copies of the same windows holds the same few
// lists, angles and surfaces tens of thousands of times; the reader hands each value it read to the
// matching call here and keeps what comes back, which is the block an equal value made earlier, or
// this one. None of them changes once read (a list that a working changes is copied then).
//
// Equal means equal in every value the host gave: angles by their bits (so that -0.0 stays apart from
// 0.0), connectors with their type code. Each call costs one look-up by a key or digest, whatever the
// project's size. One object per project read; not copyable.

#include "eav/AttrList.h"
#include "eav/TVector.h"
#include "pbz/PbzProfile.h"
#include "pbz/PbzWorkPiece.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

class CPamProfile;
class CPbzConnector;
class CPbzProject;
class IMatpotLengthData;
class IMatpotSurfaceData;

class CHostSharedValues
{
public:
    CHostSharedValues() = default;
    CHostSharedValues(const CHostSharedValues&) = delete;
    CHostSharedValues& operator=(const CHostSharedValues&) = delete;

    // An attribute list (a working's info, a fitting part's, a lock's attributes). An empty list is
    // answered as it is.
    CEavAttrList List(CEavAttrList list);

    // A bar's texts, systems, cut angles, length and surface data, with the master values of its
    // article's profile master filled in. REQUIRES: the length and surface data of values come from
    // LengthData and SurfaceData, whose addresses stand for their values.
    std::shared_ptr<const CPbzProfile::SSharedValues> ProfileValues(CPbzProfile::SSharedValues values, const CPamProfile& master);

    // A list of numbers (optimisation numbers); the empty one is no block at all (null).
    std::shared_ptr<const CTVector<long>> Numbers(CTVector<long> vct);

    // A bar's plane numbers with the job and item of project.
    std::shared_ptr<const CPbzWorkPiece::SHostValues> HostValues(CTVector<long> vctPlanes, const CPbzProject& project);

    // A joint's connectors; none is no block at all (null).
    std::shared_ptr<const CTVector<CPbzConnector>> Connectors(CTVector<CPbzConnector> vctConnectors);

    // A bar's rounding flag with its cut angles, and its surfaces inside and outside.
    std::shared_ptr<IMatpotLengthData> LengthData(bool bRoundingFlag, const std::array<double, 4>& adAngles);
    std::shared_ptr<IMatpotSurfaceData> SurfaceData(long lInside, long lOutside);

private:
    std::unordered_map<size_t, std::vector<CEavAttrList>> m_mapLists; // by digest
    std::map<std::array<std::uint64_t, 5>, std::shared_ptr<IMatpotLengthData>> m_mapLengthData;
    std::map<std::pair<long, long>, std::shared_ptr<IMatpotSurfaceData>> m_mapSurfaceData;
    std::map<std::tuple<CString, CString, CString, const CPamProfile*, long, long, long, std::array<std::uint64_t, 4>,
                        const IMatpotLengthData*, const IMatpotSurfaceData*>,
             std::shared_ptr<const CPbzProfile::SSharedValues>>
        m_mapProfileValues;
    // By their digest: a list of thousands of optimisation numbers is held once, in its block, not a
    // second time as the key that finds it.
    std::unordered_multimap<std::uint64_t, std::shared_ptr<const CPbzWorkPiece::SHostValues>> m_mapHostValues;
    std::unordered_multimap<std::uint64_t, std::shared_ptr<const CTVector<long>>> m_mapNumberLists;
    std::map<std::vector<std::tuple<std::wstring, long, long, long>>, std::shared_ptr<const CTVector<CPbzConnector>>> m_mapConnectors;
};
