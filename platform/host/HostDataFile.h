#pragma once

// The host master data file (JSON): what the host's profile master, user administration and application
// know before any project is opened. Its format is documented in the README ("Host master data"):
//   systems     id, name, kind, families (the CPbzTools predicates ask for them), pseudoOpenOutSystem, welt,
//               weltOpenOut, qvSystem
//   useCases    id, name, addIn (handled by the machining add-in), families
//   profiles    article, profileType, width, depth, height, chamber, outerReinforcement, symmetric,
//               wvArticle, splitArticles, sides, measures, components, families, values
//   articles    article, measures, families, values (fitting articles and other non-profiles)
//   openingTypes  id, vents, name, families
//   surfaces    id, coating
//   kindFamilies  family name -> kind numbers (CPbzTools::IsWindow asks for "Window")
//   profileTypeFamilies, openingCodes, textFamilies  family name -> profile types, codes, texts
//   lookups     classifier name -> rows of arguments ("*": any) and a result (first match answers)
//   techMasterValues  techId, kind, value
//   users, currentUser
//   projectTypes  id, text (the article administration's project types)
//   fabricationData  number, projectType (0 when not given), drainage, fixing and the other values
//   tCleatTypeNumbers  useCase, typeNr (the T-cleat type number of a T-cleat use case)
//   workFromFitting  fittingType, secondKey, workType (the door-fitting work types of each fitting)
// Loading checks the whole file first and installs it only when it is sound: a fault leaves the master
// data as it was and throws CEavException naming the file, the JSON path and what was expected.

#include "afx/String.h"
#include "host/ParsedText.h"

#include <filesystem>

class CHostDataFile
{
public:
    // Reads, checks and installs the file (replacing all earlier master data). Answers what the file held as it
    // was parsed, so that a caller finds the very bytes it loaded again (or not) without reading it anew.
    static SParsedText Load(const std::filesystem::path& path);
    // Forgets all master data (tests start from nothing).
    static void Clear();
};
