#pragma once

// CProjectReader: reads one project file's document into a project (see CHostProjectFile): every item of
// every list, each fault told and its item left out, so that one run names every fault. The items and their
// values are read in ProjectReader.cpp, the joints between the bars and the workings that name them in
// ProjectReaderJoints.cpp. One reader reads one document once; not copyable.

#include "host/HostJsonReader.h"
#include "host/HostProjectFile.h"
#include "host/HostSharedValues.h"
#include "host/ProjectFaults.h"
#include "pbz/PbzProject.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CProjectReader
{
public:
    CProjectReader(const CHostJsonNode& root, CHostProjectFile::SFileOrder* pOrder)
        : m_Root(root), m_pProject(std::make_unique<CPbzProject>()), m_pOrder(pOrder), m_faults(root.GetFile())
    {
    }

    // The project, or the faults of the file thrown: every item is read, and an item with a fault is told
    // and left out, so that one run names every fault. A fault outside the items (the top object, a list
    // that is no list) ends the reading at once: what follows would only repeat it.
    std::unique_ptr<CPbzProject> Read();

private:
    // A step of the reading outside the items: its fault ends the reading with every fault found so far.
    template <class Fn>
    void Step(const Fn& fn)
    {
        try {
            fn();
        } catch (const CEavUserAbortException&) {
            throw;
        } catch (const CEavException& e) {
            m_faults.Add(CString(), e);
            m_faults.Throw();
        }
    }

    // Reads one item of a list with fn: a fault in it is told with the bar fnBar() names and the item is
    // left out (an id it has is kept among the refused, so that what names it is not told again).
    template <class FnBar, class Fn>
    void ReadItem(const CHostJsonNode& node, std::set<long>* pRefusedIDs, const FnBar& fnBar, const Fn& fn)
    {
        try {
            fn();
            return;
        } catch (const SNamesRefusedItem&) {
        } catch (const CEavUserAbortException&) {
            throw;
        } catch (const CEavException& e) {
            m_faults.Add(fnBar(), e);
        }
        std::int64_t lID = 0;
        if (pRefusedIDs && node.Value().is_object() && node.Value()["id"].get_int64().get(lID) == simdjson::SUCCESS)
            pRefusedIDs->insert(static_cast<long>(lID));
    }

    // Reads every item of the list pszKey with fnRead, keeping what each became by its place in the file.
    template <class T, class FnBar, class FnRead>
    void ReadItems(const char* pszKey, bool bRequired, std::set<long>& setRefusedIDs, std::vector<T*>& vctOfItem,
                   const FnBar& fnBar, const FnRead& fnRead)
    {
        m_Root.ForEachItem(pszKey, bRequired, [&](const CHostJsonNode& node) {
            T* pRead = nullptr;
            ReadItem(node, &setRefusedIDs, [&] { return fnBar(node); }, [&] { pRead = fnRead(node); });
            vctOfItem.push_back(pRead);
        });
    }
    static CString NoBar(const CHostJsonNode&) { return CString(); }

    // A fault of a value that the reading can go on past (a value in another unit, a joint beyond its bar):
    // told, and the item read on, so that its other faults are told too.
    void Refuse(const CHostJsonNode& node, const CBarName& bar, const CString& strWhat);

    // An id given twice refuses the item that gives it again. Which of the two items a reference to that
    // id means cannot be told, nor which id the refused item was meant to have.
    [[noreturn]] static void FailTwice(const CHostJsonNode& node, bool& bIDTwice, const wchar_t* pszWhat);
    // Whether what names lID of a list is not told again: the item of that id was refused (an id given
    // twice included), or an id of the list was given twice and lID names no item, as it may name the
    // refused item by the id it was meant to have. The refusal of that item stands for both.
    static bool IsUntold(const std::set<long>& setRefused, bool bIDTwice, long lID, const void* pFound);

    // "piece 7 \"Pfosten\"": the bar of a work piece item, as far as its id and name can be read.
    static CString BarOfItem(const CHostJsonNode& node);
    static CString BarOf(const CPbzWorkPiece* pPiece);

    void ReadHostObjects();

    void ReadPlanes();

    void ReadFittingParts();

    // One fitting part; its connected parts are resolved once every part is known.
    CPbzFittingPart* ReadFittingPart(const CHostJsonNode& node);

    // The number the host data gives the opening type named strName; a name it lacks fails at the field's
    // "openingType", naming the opening types it knows.
    static long OpeningTypeNumberOf(const CHostJsonNode& node, const CString& strName);

    // One field; the bars it names are resolved once every bar is known.
    CPbzField* ReadField(const CHostJsonNode& node);

    // One bar without its workings, which name joints.
    CPbzWorkPiece* ReadWorkPiece(const CHostJsonNode& node);

    // Placement of the door fitting helpers: place code, distance (its presence sets the flag), main part.
    static void ReadFittingPartPlacement(const CHostJsonNode& node, CPbzFittingPart& part);

    void ReadFields();

    void ReadWorkPieces();

    // Tells a fault of a value of an item of a list of the top object, once the item itself is no longer at
    // hand.
    void RefuseInItem(const CString& strBar, const char* pszList, size_t nIndex, const char* pszKey, const CString& strWhat);

    // The profiles of a field beyond its frames: rebate profiles and vent profiles.
    void ReadFieldProfiles(const CHostJsonNode& node, CPbzField& field) const;

    // The window-fitting values of a field (its profiles are read with the bars).
    static void ReadWindowFittingValues(const CHostJsonNode& node, CPbzField& field);

    // The profile master of the bar's article (looking through a split article to its profile).
    static const CPamProfile& MasterProfile(const CHostJsonNode& node, const CPbzProfile::SSharedValues& values);

    void ReadConnections();

    // One joint on its bar; optPartner receives the partner it names, resolved once every joint is known.
    CPbzConnection* ReadConnection(const CHostJsonNode& node, const std::unordered_map<const CPbzWorkPiece*, size_t>& mapPieceItem,
                                   std::optional<long>& optPartner);

    // "piece 7 \"Pfosten\"": the bar a connection item lies on, as far as it can be read.
    CString BarOfConnectionItem(const CHostJsonNode& node) const;

    void ReadWorkings();

    void ReadWorking(const CHostJsonNode& node, CPbzWorkPiece& piece);

    // A working's first or second connection: the id of a joint on the working's bar, or an object
    // {"type", "position"} for a connection that the working owns and that lies on no side.
    void ReadWorkingConnection(const CHostJsonNode& node, const char* pszKey, bool bSecond, CPbzWorkPiece& piece,
                               CPbzWorking& working) const;

    // Checked references and values -----------------------------------------------------------------
    CPbzWorkPiece* OptionalPiece(const CHostJsonNode& node, const char* pszKey) const;

    CPbzWorkPiece* Piece(const CHostJsonNode& node, const char* pszKey) const;

    CPbzField* Field(const CHostJsonNode& node, const char* pszKey) const;

    CPbzFittingPart* FittingPart(const CHostJsonNode& node, long lID) const;

    static long UseCase(const CHostJsonNode& node);

    static long System(const CHostJsonNode& node, const char* pszKey, bool bRequired);

    static PBZ::EProfileSide Side(const CHostJsonNode& node, const char* pszKey, bool bRequired);

    // A cut angle in degrees, 0 for an uncut end. An angle typed in tenths or hundredths of a degree
    // (450, 4500) would come out of the job's adaptation as a negative angle, and the bar would be
    // written with square cuts without a word.
    // Refused values are told and read on as 0, so that the item's other faults are told too.
    double CutAngle(const CHostJsonNode& node, const CBarName& bar);

    // A joint's angle in radians: a value beyond a full turn is an angle in degrees.
    double JointAngle(const CHostJsonNode& node, const char* pszKey, const CBarName& bar);

    // A joint lies on its bar, from its start (0) to its length, within 0.1 mm. A joint beyond its bar
    // is a position or a length typed in another unit (a length of 300 for 3000 mm): the workings would
    // place their holes and clips by the joints that do lie on the bar and make a plausible, wrong bar.
    // A bar without a length (0) is left out by the job, which check tells; its joints are not weighed.
    // Which value was typed wrong shows only once every joint of the bar is known: kept until then.
    void CheckJointPosition(const CHostJsonNode& node, const CPbzWorkPiece& piece, size_t iPiece, long lID);

    // One slip, one fault: a length typed in another unit is told once, at the length, naming the joints
    // it leaves beyond the bar; a joint typed wrong is told at its position. The length is taken as the
    // slip where two or more joints lie beyond the bar's end, or where its end face's joint lies at ten or
    // a thousand times the length (typed in cm or m).
    void TellJointsBeyond();

    static PBZ::EPrRotation Rotation(const CHostJsonNode& node, const char* pszKey, PBZ::EPrRotation eDefault);

    CHostJsonNode m_Root;
    std::unique_ptr<CPbzProject> m_pProject;
    CHostProjectFile::SFileOrder* m_pOrder = nullptr; // may be null
    CProjectFaults m_faults;
    // The ids of items left out for a fault (an id given twice included), so that what names them is not
    // told again.
    std::set<long> m_setRefusedPieces, m_setRefusedConnections, m_setRefusedFields, m_setRefusedFittingParts;
    // Whether an id of each list was given twice (see IsUntold).
    bool m_bPieceIDTwice = false, m_bConnectionIDTwice = false, m_bFieldIDTwice = false, m_bFittingPartIDTwice = false;
    // A joint beyond its bar, by the bar's place in /workPieces: empty for a sound project.
    struct SJointBeyond
    {
        long lID;
        double dPosition;     // mm
        bool bEndFace;        // on the bar's end face (side 2)
        std::string strPath;  // "/connections/2/position"
    };
    std::map<size_t, std::vector<SJointBeyond>> m_mapJointsBeyond;
    // What each item of a list became, by its place in the file; null for an item left out.
    std::vector<CPbzWorkPiece*> m_vctPieceOfItem;
    std::vector<CPbzField*> m_vctFieldOfItem;
    std::vector<CPbzFittingPart*> m_vctFittingPartOfItem;
    CHostSharedValues m_shared; // the values that items hold alike, each made once
};
