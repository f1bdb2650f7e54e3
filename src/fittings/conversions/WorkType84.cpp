// The conversions of work type 84 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType84Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(84)
