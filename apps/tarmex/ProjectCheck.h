#pragma once

// What a job could not honour, or would honour other than the user meant, although the project file is
// sound. Found once, by one function, for both commands that tell it: `tarmex check` warns of it (and
// refuses the project with --strict), `tarmex job` tells the same lines before its summary and goes on.
//
// A warning is a fault (its kind and the words that name what is wrong) at a place (the bar, the JSON
// path and the values of that place: a joint, a number, an angle). Warnings are counted as they are found:
// a fault keeps its count and its first few places, so a fault repeated on every bar of a large order is
// one line, and nothing is held per bar or per list entry.

#include "host/HostProjectFile.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CPbzProject;
class CPbzWorkPiece;

// What a warning is about: the closing line of a refusal counts the warnings by it.
enum EProjectWarningKind
{
    eHostDataReference,  // an opening type or lookup the host master data lacks
    eWorkingType,        // a working sort and type the dispatcher has no class for
    eOptimisationNumber, // unlisted, too large, misspelt article, or standing for different bars
    eClampingRow,        // an article the rules give no clamping row
    eRefusedValue,       // a clamping position or length the job refuses
    eCut,                // a cut angle no saw makes, the job file cannot hold, or no mitre joint takes
    eJoint,              // a joint a working reads but cannot measure from, or that lies off its bar's end
    eJointWorkingSide,   // a joint working whose side is not its joint's side
    eMissingRebate,      // a rebate the rule formulas read on a face where the bar has none
    eLength,             // a bar shorter than its cuts take: they meet inside it
    eRuleRow,            // a rule row the workings read gives what the job cannot follow (a measure beyond its macro's)
    eHeadLineField,      // an article, job or item id longer than its field of the job file's head line, which cuts it
};

// Where one warning of a fault stands.
struct SWarningPlace
{
    std::string strBar;    // "piece 7 \"Pfosten\""; empty where the warning is about no bar
    std::string strPath;   // "/workPieces/0/angles/0"
    std::string strValues; // the place's own values ("0.785", "joint 1 on side 2 at /connections/0/side"); may be empty
    // "piece 7 \"Pfosten\" at /workPieces/0/angles/0 (0.785)", its control characters and bidirectional
    // marks escaped for the terminal (EscapeControlText).
    std::string Text() const;
};

// The warnings of a project, counted by fault as they are found. A value: copy it freely.
class CProjectWarnings
{
public:
    // One more warning of the fault (eKind, strWords). fnPlace() makes its SWarningPlace; it is called only
    // while the fault names fewer than s_nNamedPlaces places, so a warning found a million times costs a
    // count, not a place.
    template <class FnPlace>
    void Add(EProjectWarningKind eKind, std::string_view strWords, const FnPlace& fnPlace)
    {
        SFault& fault = FaultOf(eKind, strWords);
        ++fault.nCount;
        if (m_fnEveryPlace) {
            SWarningPlace place = fnPlace();
            m_fnEveryPlace(place, fault.strWords);
            if (fault.vctPlaces.size() < s_nNamedPlaces)
                fault.vctPlaces.push_back(std::move(place));
        } else if (fault.vctPlaces.size() < s_nNamedPlaces) {
            fault.vctPlaces.push_back(fnPlace());
        }
    }

    // Every warning's place as it is found, with its fault's words, for a user who must see each of them
    // (`check --every-place`); the places are handed on, never kept.
    using FnEveryPlace = std::function<void(const SWarningPlace& place, const std::string& strWords)>;
    void ListEveryPlace(FnEveryPlace fnEveryPlace) { m_fnEveryPlace = std::move(fnEveryPlace); }

    bool IsEmpty() const { return m_vctFaults.empty(); }
    // The faults found: a warning is a fault, told at one place or many.
    size_t GetFaultCount() const { return m_vctFaults.size(); }
    // Every place of every warning found, the places that were not kept included.
    size_t GetCount() const;
    // "3 warning(s) at 2,001 place(s)": what the closing lines count.
    std::string ClosingCount() const;
    // "2 cut(s), 1 optimisation number(s)": the count of each kind, in the order of the kind's first warning.
    std::string CountByKind() const;
    // One line per fault, in the order of their first warnings: its first places, the count of the others,
    // and its words ("piece 1 \"Blendrahmen unten\" at /workPieces/0/rebates, piece 5 ... and 199 more
    // alike: the drainage's rule formulas read ..."); of each kind the first s_nFaultsPerKind faults, then
    // one line per kind that counts the faults and places not told, so that two thousand bars of as many
    // articles the host data lacks are a few lines, not two thousand.
    std::vector<std::string> Lines() const;

    static constexpr size_t s_nNamedPlaces = 3;   // enough to find the fault in the project file
    static constexpr size_t s_nFaultsPerKind = 5; // as the job summary tells its notes

private:
    struct SFault
    {
        EProjectWarningKind eKind;
        std::string strWords;                 // as shown: escaped for the terminal
        std::vector<SWarningPlace> vctPlaces; // the first s_nNamedPlaces
        size_t nCount = 0;
    };
    // Found by kind and words without making a text of them.
    struct SFaultKeyLess
    {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return a.first != b.first ? a.first < b.first : std::string_view(a.second) < std::string_view(b.second);
        }
    };

    SFault& FaultOf(EProjectWarningKind eKind, std::string_view strWords);

    std::vector<SFault> m_vctFaults;
    FnEveryPlace m_fnEveryPlace; // empty: the places beyond the first few are counted only
    std::map<std::pair<EProjectWarningKind, std::string>, size_t, SFaultKeyLess> m_mapFaultIndex;
};

// Every warning of the project. REQUIRES: the host master data is loaded and the rules data directory is
// set. The clamping rows, and whether a drainage or side-ventilation rule row of the key the working itself
// reads (CTarmexWeltReading) has a formula naming Welt, are read from the rules as one moment and released
// again (the access hub's clean-up), so that a job run afterwards reads all its rules in a moment of its
// own. What the rule rows make of the project is the job summary's. The cost grows linearly with the bars,
// workings, joints and list entries (maps by key, no scan per bar); the memory with the faults, not with
// the warnings. Throws CEavException when the rules cannot be read.
// fnEveryPlace, when given, gets every warning's place as it is found (see ListEveryPlace).
// pRuleNotes, when given, gets the notes on the rule rows that the project's drainages and side
// ventilations may read, which --strict never refuses: a measure beyond its macro's count, a macro no
// macro-number table holds (whether a bar reads such a row is its working's to decide; the job's summary
// names the rows it met).
CProjectWarnings FindProjectWarnings(const CPbzProject& project, const CHostProjectFile::SFileOrder& order,
                                     CProjectWarnings::FnEveryPlace fnEveryPlace = {},
                                     CProjectWarnings* pRuleNotes = nullptr);

// What the project file left to the host data and the job does as the user meant, told by `check` as
// notes that --strict never refuses: the fields named by their opening type's words alone, each with the
// number it was given, and those given by number alone, each with the name it was given. Grouped as the
// warnings are: one line per name.
CProjectWarnings FindProjectNotes(const CPbzProject& project, const CHostProjectFile::SFileOrder& order);

// "piece 7 \"Pfosten\"": a bar as the job summary names it.
std::string BarName(const CPbzWorkPiece& piece);

// "1,599": a count as the user reads it.
std::string CountText(size_t nCount);
