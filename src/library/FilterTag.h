#pragma once

#include "store/Store.h"

// What the Library's sidebar has chosen: a kind of clip, a source app or a terminal project.
struct FilterTag {
    enum class Case { filter, app, project };

    Case kind = Case::filter;
    Store::Query::Filter filter = Store::Query::Filter::all; // the filter case only
    QString value;                                           // the app id or the project name

    bool operator==(const FilterTag &) const = default;

    static FilterTag ofFilter(Store::Query::Filter filter) { return {Case::filter, filter, {}}; }
    static FilterTag ofApp(const QString &appId) { return {Case::app, Store::Query::Filter::all, appId}; }
    static FilterTag ofProject(const QString &name) { return {Case::project, Store::Query::Filter::all, name}; }

    // The tag a query shows: its project, else its app, else its filter.
    static FilterTag of(const Store::Query &query);

    // The query with this tag chosen: a filter clears app and project, an app or a project
    // resets the filter to all and clears the other. The search text stays.
    Store::Query appliedTo(Store::Query query) const;
};
