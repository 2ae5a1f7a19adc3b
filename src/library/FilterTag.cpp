/*
 * Translates between the sidebar's single choice and a store query's filter, app and project
 * fields.
 */
#include "FilterTag.h"

FilterTag FilterTag::of(const Store::Query &query)
{
    if (query.project)
        return ofProject(*query.project);
    if (query.app)
        return ofApp(*query.app);
    return ofFilter(query.filter);
}

Store::Query FilterTag::appliedTo(Store::Query query) const
{
    // All three fields are written whatever the kind, so no earlier choice lingers.
    query.filter = kind == Case::filter ? filter : Store::Query::Filter::all;
    query.app = kind == Case::app ? std::optional(value) : std::nullopt;
    query.project = kind == Case::project ? std::optional(value) : std::nullopt;
    return query;
}
