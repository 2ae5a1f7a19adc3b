// The Library's state without a window, over a real store in a temporary folder: the
// sidebar's choice and the query, the terminal check at an opening, the selection, Return.
#include "library/LibraryModel.h"
#include "library/RelativeTime.h"

#include "../store/StoreFixture.h"
#include "TestEnvironment.h"

#include <QSignalSpy>

namespace {

using Filter = Store::Query::Filter;

class LibraryModelTest : public StoreFixture {
protected:
    static QStringList listed(const LibraryModel &model)
    {
        QStringList texts;
        for (int row = 0; row < model.list().rowCount(); ++row)
            texts.append(model.list().clipAt(row).text.value_or(QString()));
        return texts;
    }

    // Actions that record what they were given.
    LibraryActions recording()
    {
        LibraryActions actions;
        actions.paste = [this](const Clip &clip) { pasted.append(clip.id); };
        actions.queue = [this](const QList<Clip> &clips) { queued.append(ids(clips)); };
        return actions;
    }

    QStringList pasted;
    QList<QStringList> queued;
};

} // namespace

// Guards against: a sidebar choice that leaves an earlier app or project in force (the list
// would be empty or wrong), or one that drops the search text.
TEST_F(LibraryModelTest, aSidebarChoiceSetsItsPartOfTheQueryAndKeepsTheSearch)
{
    Store::Query start;
    start.filter = Filter::text;
    start.app = u"org.example.Editor"_qs;
    start.project = u"api"_qs;
    start.search = u"word"_qs;
    const struct {
        const char *name;
        FilterTag tag;
        Filter filter;
        std::optional<QString> app;
        std::optional<QString> project;
    } cases[] = {
        {"a kind clears app and project", FilterTag::ofFilter(Filter::images), Filter::images, std::nullopt, std::nullopt},
        {"an app clears the project and resets the kind", FilterTag::ofApp(u"org.example.Browser"_qs), Filter::all,
         u"org.example.Browser"_qs, std::nullopt},
        {"a project clears the app and resets the kind", FilterTag::ofProject(u"web"_qs), Filter::all, std::nullopt,
         u"web"_qs},
    };
    for (const auto &c : cases) {
        LibraryModel model(store());
    model.setShown(true);
        model.setShown(true);
        model.setQuery(start);
        model.setTag(c.tag);
        EXPECT_EQ(model.query().filter, c.filter) << c.name;
        EXPECT_EQ(model.query().app, c.app) << c.name;
        EXPECT_EQ(model.query().project, c.project) << c.name;
        EXPECT_EQ(model.query().search, u"word") << c.name;
        EXPECT_EQ(model.tag(), c.tag) << c.name << ": the sidebar reads back what was chosen";
    }

    // Reading a query: the project wins over the app, the app over the kind.
    EXPECT_EQ(FilterTag::of(start), FilterTag::ofProject(u"api"_qs));
    start.project.reset();
    EXPECT_EQ(FilterTag::of(start), FilterTag::ofApp(u"org.example.Editor"_qs));
    start.app.reset();
    EXPECT_EQ(FilterTag::of(start), FilterTag::ofFilter(Filter::text));
}

// Guards against: a list filtered by a project of a terminal that is gone, with no sidebar
// row left to undo it.
TEST_F(LibraryModelTest, anOpeningWithoutTheTerminalDropsTheProjectFilter)
{
    Clip inProject = textClip(u"in project"_qs);
    inProject.project = u"api"_qs;
    add(inProject);
    addText(u"index elsewhere"_qs);
    LibraryModel model(store());
    model.setShown(true);
    model.setTerminal(true, {{u"claude"_qs, u"Claude"_qs, QString()}});
    model.setTag(FilterTag::ofProject(u"api"_qs));
    model.setSearch(u"in"_qs);
    EXPECT_EQ(listed(model), QStringList{u"in project"_qs});

    model.setTerminal(true, {});
    EXPECT_EQ(model.query().project, u"api"_qs) << "a running terminal keeps it";

    QSignalSpy terminal(&model, &LibraryModel::terminalChanged);
    model.setTerminal(false, {});
    EXPECT_EQ(model.query().project, std::nullopt);
    EXPECT_EQ(model.query().search, u"in") << "the search stays";
    EXPECT_FALSE(model.velvixOpen());
    EXPECT_TRUE(model.agents().isEmpty());
    EXPECT_EQ(terminal.count(), 1);
    EXPECT_EQ(listed(model), (QStringList{u"index elsewhere"_qs, u"in project"_qs})) << "only the search filters now";
}

// Guards against: a selection that still names clips the list no longer shows (the detail
// would show a removed clip, Return would paste it).
TEST_F(LibraryModelTest, theSelectionShrinksWhenSelectedClipsLeaveTheList)
{
    const Clip a = addText(u"alpha"_qs), b = addText(u"beta"_qs), c = addText(u"gamma"_qs);
    LibraryModel model(store());
    model.setShown(true);
    model.setSelection({a.id, b.id, u"not listed"_qs});
    EXPECT_EQ(model.selection(), (QSet<QString>{a.id, b.id})) << "only listed clips can be selected";

    // Removed elsewhere (the island): the store's commit reaches the model.
    QSignalSpy selection(&model, &LibraryModel::selectionChanged);
    ASSERT_TRUE(store().remove(b.id).ok());
    ASSERT_TRUE(selection.wait(2000));
    EXPECT_EQ(model.selection(), QSet<QString>{a.id});
    EXPECT_EQ(ids(model.selectedClips()), QStringList{a.id});
    EXPECT_EQ(listed(model), (QStringList{u"gamma"_qs, u"alpha"_qs}));

    // Filtered out by a search.
    model.setSearch(u"gam"_qs);
    EXPECT_TRUE(model.selection().isEmpty());
    model.setSelection({c.id});
    EXPECT_EQ(ids(model.selectedClips()), QStringList{c.id});
}

// Guards against: the list or the sidebar counts going stale after a write while the window
// is hidden.
TEST_F(LibraryModelTest, theListAndCountsFollowEveryWrite)
{
    addText(u"one"_qs);
    LibraryModel model(store());
    model.setShown(true);
    ASSERT_EQ(model.apps().size(), 1);
    EXPECT_EQ(model.apps().first().count, 1);

    QSignalSpy counts(&model, &LibraryModel::countsChanged);
    add(textClip(u"two"_qs, u"org.example.Browser"_qs));
    ASSERT_TRUE(counts.wait(2000));
    EXPECT_EQ(listed(model), (QStringList{u"two"_qs, u"one"_qs}));
    EXPECT_EQ(model.apps().size(), 2);

    // Pinned clips come first, the query's limit holds.
    const Clip oldest = model.list().clipAt(model.list().rowCount() - 1);
    QSignalSpy clips(&model, &LibraryModel::clipsChanged);
    ASSERT_TRUE(store().setPinned(oldest.id, true).ok());
    ASSERT_TRUE(clips.wait(2000));
    EXPECT_EQ(listed(model), (QStringList{u"one"_qs, u"two"_qs}));
}

// Guards against: Return pasting the first of several selected clips instead of queuing all.
TEST_F(LibraryModelTest, returnPastesOneSelectedClipAndQueuesSeveral)
{
    const Clip a = addText(u"a"_qs);
    addText(u"b"_qs);
    const Clip c = addText(u"c"_qs);
    LibraryModel model(store());
    model.setShown(true);
    const LibraryActions actions = recording();

    model.confirm(actions);
    EXPECT_TRUE(pasted.isEmpty() && queued.isEmpty()) << "nothing selected: nothing happens";

    model.setSelection({a.id});
    model.confirm(actions);
    EXPECT_EQ(pasted, QStringList{a.id});

    model.setSelection({a.id, c.id});
    model.confirm(actions);
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued.first(), (QStringList{c.id, a.id})) << "in list order";
    EXPECT_EQ(pasted.size(), 1);
}

// Guards against: an empty search result saying the history is empty, or the reverse.
TEST_F(LibraryModelTest, anEmptyListSaysWhy)
{
    LibraryModel model(store());
    model.setShown(true);
    EXPECT_EQ(model.emptyText(), u"Nothing here yet");
    model.setSearch(u"zebra"_qs);
    EXPECT_EQ(model.emptyText(), u"No clips match");

    addText(u"zebra crossing"_qs);
    QCoreApplication::processEvents();
    EXPECT_EQ(listed(model), QStringList{u"zebra crossing"_qs});
    EXPECT_EQ(model.emptyText(), QString());
    model.setSearch(u"lion"_qs);
    EXPECT_EQ(model.emptyText(), u"No clips match");
    model.setSearch(QString());
    model.setTag(FilterTag::ofFilter(Filter::images));
    EXPECT_EQ(model.emptyText(), u"Nothing here yet") << "a kind with no clips, no search";
}

// Guards against: odd wording at the unit boundaries of "how long ago".
TEST(RelativeTimeTest, readsLikeAFileList)
{
    const QDateTime now(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);
    const struct {
        qint64 secondsAgo;
        const char *text;
    } cases[] = {
        {-30, "just now"},        {0, "just now"},          {59, "just now"},        {60, "1 minute ago"},
        {5 * 60, "5 minutes ago"}, {3600, "1 hour ago"},     {23 * 3600, "23 hours ago"}, {86400, "yesterday"},
        {3 * 86400, "3 days ago"}, {7 * 86400, "1 week ago"}, {29 * 86400, "4 weeks ago"}, {30 * 86400, "1 month ago"},
        {400 * 86400, "1 year ago"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RelativeTime::since(now.addSecs(-c.secondsAgo), now), QString::fromLatin1(c.text)) << c.secondsAgo;
}

// Guards against: a capture doing the Library's work while nobody looks at it (reading its
// listing and counts on every commit), and a Library shown again with the list it had when
// it was hidden.
TEST_F(LibraryModelTest, aHiddenLibraryReadsNothingUntilItIsShownAgain)
{
    addText(u"one"_qs);
    LibraryModel model(store());
    EXPECT_EQ(model.list().rowCount(), 0) << "nothing is read before the first showing";
    model.setShown(true);
    ASSERT_EQ(listed(model), QStringList{u"one"_qs});
    model.setShown(false);

    QSignalSpy clips(&model, &LibraryModel::clipsChanged), counts(&model, &LibraryModel::countsChanged);
    QSignalSpy reset(&model.list(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model.list(), &QAbstractItemModel::rowsInserted);
    add(textClip(u"two"_qs, u"org.example.Browser"_qs));
    addText(u"three"_qs);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.isStale());
    EXPECT_EQ(clips.count() + counts.count() + reset.count() + inserted.count(), 0) << "no listing, no count read";
    EXPECT_EQ(model.list().rowCount(), 1);
    EXPECT_EQ(model.apps().size(), 1);

    model.setShown(true);
    EXPECT_FALSE(model.isStale());
    EXPECT_EQ(listed(model), (QStringList{u"three"_qs, u"two"_qs, u"one"_qs}));
    EXPECT_EQ(model.apps().size(), 2);
}

// Guards against: row-by-row updates drifting from what the store holds (a moved clip listed
// twice or at its old place, a trimmed clip left behind, a pin that does not lift the row,
// a clip of another kind or app let into a filtered list, counts that drift), or rows and
// their signals disagreeing so that a view draws the wrong rows.
TEST_F(LibraryModelTest, rowByRowUpdatesGiveTheRowsAFullReadingGives)
{
    reopen(8);
    QList<Clip> clips;
    for (int i = 0; i < 6; ++i)
        clips.append(add(textClip(u"text "_qs + QString::number(i), i % 2 ? u"org.example.Browser"_qs : u"org.example.Editor"_qs)));
    const Clip image = add(imageClip("png bytes"), QByteArray("png bytes"));

    Store::Query texts, browser, pinned;
    texts.filter = Filter::text;
    browser.app = u"org.example.Browser"_qs;
    pinned.filter = Filter::pinned;
    const QList<Store::Query> queries{Store::Query(), texts, browser, pinned};
    std::vector<std::unique_ptr<LibraryModel>> models;
    std::vector<std::unique_ptr<QSignalSpy>> resets;
    for (const Store::Query &query : queries) {
        models.push_back(std::make_unique<LibraryModel>(store()));
        models.back()->setQuery(query);
        models.back()->setShown(true);
        resets.push_back(std::make_unique<QSignalSpy>(&models.back()->list(), &QAbstractItemModel::modelReset));
    }
    const struct {
        const char *name;
        std::function<void()> operation;
    } steps[] = {
        {"a new clip at the top", [&] { addText(u"new"_qs); }},
        {"a removed clip", [&] { ASSERT_TRUE(store().remove(clips.at(2).id).ok()); }},
        {"a pinned clip lifted", [&] { ASSERT_TRUE(store().setPinned(clips.at(0).id, true).ok()); }},
        {"a clip moved to the top by use", [&] { ASSERT_TRUE(store().touch(clips.at(1).id, tick()).ok()); }},
        {"a copy of a kept text moved up", [&] { add(textClip(u"text 3"_qs, u"org.example.Browser"_qs)); }},
        {"a copy from another app moves it across", [&] { add(textClip(u"text 5"_qs, u"org.example.Editor"_qs)); }},
        {"text read in an image", [&] { ASSERT_TRUE(store().setOCRText(image.id, u"words"_qs).ok()); }},
        {"the oldest trimmed by an add", [&] { addText(u"one more"_qs); addText(u"and another"_qs); }},
        {"retention lowered", [&] { ASSERT_TRUE(store().setMaxClips(3).ok()); }},
        {"an unpinned clip falls back", [&] { ASSERT_TRUE(store().setPinned(clips.at(0).id, false).ok()); }},
    };
    for (const auto &step : steps) {
        QSignalSpy delivered(models.back().get(), &LibraryModel::clipsChanged);
        step.operation();
        ASSERT_TRUE(delivered.wait(2000)) << step.name;
        QCoreApplication::processEvents();
        for (std::size_t i = 0; i < models.size(); ++i) {
            LibraryModel fresh(store());
            fresh.setQuery(queries.at(int(i)));
            fresh.setShown(true);
            EXPECT_EQ(listed(*models.at(i)), listed(fresh)) << step.name << ", query " << i;
            EXPECT_EQ(models.at(i)->apps(), fresh.apps()) << step.name << ", query " << i;
            EXPECT_EQ(resets.at(i)->count(), 0) << step.name << ", query " << i << ": rows moved, not a reset";
        }
    }
}
