#pragma once

// What a job could not honour, or would honour other than the user meant, although the project file is
// sound. Found once, by one function, for both commands that tell it: `tarmex check` warns of it (and
// refuses the project with --strict), `tarmex job` tells the same words, grouped, before its summary and
// goes on. Each warning names the bar it is about (its first, where one warning stands for several) and
// the JSON path of the project file beside it.

#include "host/HostProjectFile.h"

#include <string>
#include <vector>

class CPbzProject;

// What a warning is about: the closing line of a refusal counts the warnings by it.
enum EProjectWarningKind
{
    eHostDataReference,  // an opening type or lookup the host master data lacks
    eWorkingType,        // a working sort and type the dispatcher has no class for
    eOptimisationNumber, // unlisted, too large, misspelt article, or standing for different bars
    eClampingRow,        // an article the rules give no clamping row
    eRefusedValue,       // a clamping position or length the job refuses
    eCut,                // a cut angle no saw makes, the job file cannot hold, or no mitre joint takes
    eJoint,              // a joint a working reads but cannot measure from
    eJointWorkingSide,   // a joint working whose side is not its joint's side
    eMissingRebate,      // a rebate the rule formulas read on a face where the bar has none
};

struct SProjectWarning
{
    EProjectWarningKind eKind;
    std::string strBar;   // "piece 7 \"Pfosten\"": the (first) bar it is about; empty where it is about none
    std::string strPath;  // "/workPieces/0/angles/0"
    std::string strWords; // what is wrong, in words that warnings of one fault share whatever bar they name
    // "piece 7 \"Pfosten\" at /workPieces/0/angles/0: a cut angle of ...", or "path: words" without a bar.
    std::string Text() const;
};

// Every warning of the project, in a fixed order. REQUIRES: the host master data is loaded and the rules
// data directory is set. The clamping rows, and whether a drainage or side-ventilation rule row of the
// key the working itself reads (CTarmexWeltReading) has a formula naming Welt, are read from the rules as
// one moment and released again (the access hub's clean-up), so that a job run afterwards reads all its
// rules in a moment of its own. What the rule rows make of the project is the job summary's. The cost grows
// linearly with the bars, workings and joints (maps by key, no scan per bar). Throws CEavException when
// the rules cannot be read.
std::vector<SProjectWarning> FindProjectWarnings(const CPbzProject& project, const CHostProjectFile::SFileOrder& order);

// "2 cut(s), 1 optimisation number(s)": the count of each kind, in the order of the kind's first warning.
std::string CountProjectWarnings(const std::vector<SProjectWarning>& vctWarnings);

// The warnings as a job tells them: warnings of one kind and the same words stand once, in the order of
// their first, as the first's text with the count and the next two bars ("(1,600 alike: also piece 2
// \"Riegel\" at /workPieces/1/angles/0, ... and 1,597 more)"). A large order with one fault on every bar
// thus tells a few lines, not one per bar. `check` lists every warning.
std::vector<std::string> GroupProjectWarnings(const std::vector<SProjectWarning>& vctWarnings);

// "1,599": a count as the user reads it.
std::string CountText(size_t nCount);
