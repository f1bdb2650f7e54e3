// The conversions of work type 26 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType26Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(26)
