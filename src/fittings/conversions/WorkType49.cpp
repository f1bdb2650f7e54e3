// The conversions of work type 49 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType49Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(49)
