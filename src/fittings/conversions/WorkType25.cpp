// The conversions of work type 25 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType25Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(25)
