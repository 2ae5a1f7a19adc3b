// Searches list the rows a plain query over the full-text index lists, in the same order,
// whichever way they take through the index: the few matches put in order, a walk of the
// listing asking about stretches of rows, or the listing walked against every match.
#include "StoreFixture.h"

#include "store/ClipPages.h"
#include "store/ClipRow.h"
#include "store/WordSearch.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using Filter = Store::Query::Filter;
using Way = WordSearch::Way;

constexpr int unbounded = std::numeric_limits<int>::max();

// Limits that send every search one way (for word starts the prefix indexes hold; others
// always take the set).
const struct Plan {
    const char *name;
    WordSearch::Limits limits;
    std::optional<Way> way;
} plans[] = {
    {"defaults", {}, std::nullopt},
    {"few", {unbounded, unbounded, unbounded, unbounded}, Way::few},
    {"walk", {0, unbounded, unbounded, unbounded}, Way::walk},
    {"walk_giving_up_after_its_first_chunk", {0, 100, unbounded, unbounded}, std::nullopt},
    {"walk_giving_up_after_reading_a_few_matches", {0, unbounded, unbounded, 50}, std::nullopt},
    {"set", {0, 0, 0, 0}, Way::set},
};

const struct Search {
    const char *name;
    const char *text;
} searches[] = {
    {"one_letter_in_most_clips", "t"},
    {"one_letter_in_few_clips", "z"},
    {"two_letters", "re"},
    {"three_letters", "the"},
    {"start_longer_than_the_prefix_indexes", "tabl"},
    {"two_word_starts", "th re"},
    {"capitals", "TH"},
    {"cyrillic", "пр"},
    {"greek", "κα"},
    {"cjk", "東京"},
    {"diacritics_folded", "zur"},
    {"sharp_s", "straß"},
    {"dash_inside_a_word_makes_a_phrase", "foo—ba"},
    {"curly_apostrophe", "l’h"},
    {"ascii_punctuation_splits_words", "don't"},
    {"symbols_ignored", "c++"},
    {"digits", "20"},
    {"no_match", "qqq"},
};

const struct Listing {
    const char *name;
    Filter filter;
    std::optional<QString> app;
    std::optional<QString> project;
} listings[] = {
    {"all", Filter::all, {}, {}},
    {"pinned", Filter::pinned, {}, {}},
    {"images", Filter::images, {}, {}},
    {"screenshots", Filter::screenshots, {}, {}},
    {"links", Filter::links, {}, {}},
    {"selections", Filter::selections, {}, {}},
    {"one_app", Filter::all, u"org.example.App1"_qs, {}},
    {"text_of_one_project", Filter::text, {}, u"alpha"_qs},
};

// Common words first, then rarer ones: other scripts, accents, and words with punctuation
// inside, each of which the index splits or folds its own way.
const char *const vocabulary[] = {
    "the", "to", "this", "that", "time", "report", "request", "result", "review", "table", "tea", "error", "budget",
    "meeting", "server", "café", "naïve", "Zürich", "Straße", "привет", "пример", "работа", "καλημέρα", "東京",
    "東京タワー", "e-mail", "l’homme", "don't", "C++", "foo—bar", "a.b.c", "x_y", "2024", "42", "zebra",
};

class WordSearchTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        fill();
    }

    // About 900 clips: texts of words drawn with the common ones more likely; images with read
    // text, some screenshots; links, files, mouse selections; four apps, two projects; pins;
    // clips used at the same time; then, through the store, old clips used again (rows whose
    // rowids lie far from their neighbours in the list), clips removed and more pins.
    void fill()
    {
        std::mt19937 random(7);
        const auto draw = [&](int below) { return int(random() % unsigned(below)); };
        const auto words = [&] {
            QStringList text;
            for (int n = 2 + draw(10); n > 0; --n) {
                const double skewed = std::pow(double(random()) / double(std::mt19937::max()), 2.0);
                text << QString::fromUtf8(vocabulary[int(skewed * double(std::size(vocabulary) - 1))]);
            }
            return text.join(u' ');
        };
        Result<std::unique_ptr<Database>> database = Database::open(folder() + u"/snipwell.sqlite", 5000);
        ASSERT_TRUE(database.ok());
        QDateTime time = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);
        const Result<void> filled = database.value()->write<void>([&](Connection &connection) -> Result<void> {
            for (int i = 0; i < 900; ++i) {
                if (i % 9 != 0)
                    time = time.addSecs(1);
                const QString app = u"org.example.App" + QString::number(draw(4));
                Clip clip;
                if (i % 15 == 0) {
                    clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, QByteArray::number(i), QSize(4, 3),
                                      app, app, i % 30 == 0, time);
                    clip.ocrText = words();
                } else if (i % 20 == 1) {
                    clip = Clip::make(Clip::Kind::text, u"https://example.com/" + words().replace(u' ', u'/'),
                                      std::nullopt, std::nullopt, std::nullopt, app, app, false, time);
                } else if (i % 25 == 2) {
                    clip = Clip::make(Clip::Kind::files, u"/home/user/" + words() + u".txt", std::nullopt,
                                      std::nullopt, std::nullopt, app, app, false, time);
                } else {
                    clip = Clip::make(Clip::Kind::text, words() + u' ' + QString::number(i), std::nullopt,
                                      std::nullopt, std::nullopt, app, app, false, time);
                    clip.isSelection = i % 30 == 4;
                    if (i % 11 == 0)
                        clip.title = words();
                }
                clip.pinned = i % 40 == 3;
                if (i % 5 == 0)
                    clip.project = i % 10 == 0 ? u"alpha"_qs : u"beta"_qs;
                m_ids.append(clip.id);
                if (Result<void> inserted = ClipRow::insert(connection, clip); !inserted)
                    return inserted;
            }
            return {};
        });
        ASSERT_TRUE(filled.ok()) << qPrintable(filled.error().text);

        for (int i = 0; i < 40; ++i) {
            time = time.addSecs(1);
            ASSERT_TRUE(store().touch(m_ids.at(draw(800)), time).ok());
        }
        for (int i = 0; i < 30; ++i)
            (void)store().remove(m_ids.at(draw(900)));
        for (int i = 0; i < 6; ++i)
            (void)store().setPinned(m_ids.at(draw(900)), true);
    }

    // The ids a plain query lists: the conditions, every match of the words, the order.
    QStringList reference(const Search &search, const Listing &listing, const QString &order)
    {
        QStringList conditions{u"clip.rowid IN (SELECT rowid FROM clip_fts WHERE clip_fts MATCH ?)"_qs};
        QStringList values{*Store::wordPattern(QString::fromUtf8(search.text))};
        if (const QString filter = Store::Query::condition(listing.filter); !filter.isEmpty())
            conditions << filter;
        if (listing.app) {
            conditions << u"clip.sourceBundleID = ?"_qs;
            values << *listing.app;
        }
        if (listing.project) {
            conditions << u"clip.project = ?"_qs;
            values << *listing.project;
        }
        const QByteArray sql =
            (u"SELECT clip.id FROM clip WHERE " + conditions.join(u" AND ") + u" ORDER BY " + order).toUtf8();
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open_v2((folder() + u"/snipwell.sqlite").toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                                  nullptr),
                  SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        QList<QByteArray> bound;
        for (const QString &value : values)
            bound << value.toUtf8();
        for (int i = 0; i < bound.size(); ++i)
            sqlite3_bind_text(statement, i + 1, bound.at(i).constData(), int(bound.at(i).size()), SQLITE_STATIC);
        QStringList ids;
        while (sqlite3_step(statement) == SQLITE_ROW)
            ids << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return ids;
    }

    static Store::Query query(const Search &search, const Listing &listing)
    {
        Store::Query query;
        query.search = QString::fromUtf8(search.text);
        query.filter = listing.filter;
        query.app = listing.app;
        query.project = listing.project;
        return query;
    }

    static QStringList idsOf(const Result<QList<Clip>> &clips)
    {
        EXPECT_TRUE(clips.ok()) << qPrintable(clips.ok() ? QString() : clips.error().text);
        return clips.ok() ? ids(clips.value()) : QStringList();
    }

    QStringList m_ids;
};

} // namespace

// Guards against: a search that lists other rows than its words match, or in another order,
// when it stops early (rows used again far from their neighbours, pins, ties on the time),
// when the listing is narrowed, or in one way through the index but not in another.
TEST_F(WordSearchTest, everyWayListsWhatAPlainQueryLists)
{
    for (const Listing &listing : listings) {
        for (const Search &search : searches) {
            // The island's order: ties by rowid, as the order's index lists them.
            const QStringList byUse = reference(search, listing, u"pinned DESC, lastUsedAt DESC, rowid DESC"_qs);
            const QStringList byUseOnly = reference(search, listing, u"lastUsedAt DESC, rowid DESC"_qs);
            // The Library's pages: ties by id.
            const QStringList paged = reference(search, listing, u"pinned DESC, lastUsedAt DESC, id DESC"_qs);
            const int total = int(paged.size());
            for (const Plan &plan : plans) {
                SCOPED_TRACE(std::string(listing.name) + " / " + search.name + " / " + plan.name);
                store().setSearchLimits(plan.limits);

                Store::Query island = query(search, listing);
                island.limit = 50;
                EXPECT_EQ(idsOf(store().list(island)), byUse.mid(0, 50));
                island.limit = 7;
                island.offset = 5;
                EXPECT_EQ(idsOf(store().list(island)), byUse.mid(5, 7));
                island.limit = -1;
                island.offset = 0;
                EXPECT_EQ(idsOf(store().list(island)), byUse) << "no limit";
                island.limit = 20;
                island.pinnedFirst = false;
                EXPECT_EQ(idsOf(store().list(island)), byUseOnly.mid(0, 20));

                const ClipPages pages(store(), query(search, listing));
                EXPECT_EQ(pages.count(0).value(), total);
                EXPECT_EQ(pages.count(5).value(), std::min(5, total)) << "a count stops at its cap";
                EXPECT_EQ(idsOf(pages.at(0, 64, false)), paged.mid(0, 64));
                EXPECT_EQ(idsOf(pages.at(total / 2, 10, false)), paged.mid(total / 2, 10));
                EXPECT_EQ(idsOf(pages.at(0, 10, true)), paged.mid(std::max(0, total - 10)));
                EXPECT_EQ(idsOf(pages.at(3, 10, true)), paged.mid(std::max(0, total - 13), std::min(10, std::max(0, total - 3))));
                if (total == 0)
                    continue;
                for (const int place : {0, total / 2, total - 1}) {
                    const ListKey key = ListKey::of(fetch(paged.at(place)));
                    EXPECT_EQ(idsOf(pages.after(key, 20)), paged.mid(place + 1, 20)) << place;
                    EXPECT_EQ(idsOf(pages.before(key, 20)), paged.mid(std::max(0, place - 20), std::min(20, place)))
                        << place;
                    EXPECT_EQ(pages.countBefore(key).value(), place) << place;
                }
                const auto outside =
                    std::find_if(m_ids.cbegin(), m_ids.cend(), [&](const QString &id) { return !paged.contains(id); });
                const QString unlisted = outside == m_ids.cend() ? u"no such clip"_qs : *outside;
                EXPECT_EQ(pages.listed({paged.first(), paged.last(), unlisted}).value(),
                          (QSet<QString>{paged.first(), paged.last()}));
            }
        }
    }
}

// Guards against: limits that do not send a search the way the test above means them to,
// leaving one way untried there.
TEST_F(WordSearchTest, eachPlanTakesTheWayItNames)
{
    Result<std::unique_ptr<Database>> database = Database::open(folder() + u"/snipwell.sqlite", 5000);
    ASSERT_TRUE(database.ok());
    for (const Plan &plan : plans) {
        if (!plan.way)
            continue;
        for (const char *text : {"t", "tabl"}) {
            const QString pattern = *Store::wordPattern(QString::fromUtf8(text));
            const Result<void> read = database.value()->read<void>([&](Connection &connection) -> Result<void> {
                WordSearch search(connection, {}, pattern, plan.limits);
                const Result<QList<qint64>> rows = search.rows({}, false, 50);
                if (!rows)
                    return rows.error();
                const Way expected = WordSearch::startsAreIndexed(pattern) ? *plan.way : Way::set;
                EXPECT_EQ(search.taken(), expected) << plan.name << " " << text;
                return {};
            });
            ASSERT_TRUE(read.ok()) << qPrintable(read.error().text);
        }
    }
}

// Guards against: word starts judged short enough for the prefix indexes when the index
// would gather the entries of many words for them (a walk would then ask it again and again).
TEST(WordSearchStarts, onlyStartsOfUpToThreeCharactersCountAsIndexed)
{
    const struct {
        const char *name;
        const char *text;
        bool indexed;
    } cases[] = {
        {"one_letter", "t", true},
        {"three_letters", "the", true},
        {"four_letters", "thes", false},
        {"every_word_counts", "t report", false},
        {"three_characters_outside_latin", "при", true},
        {"four_characters_outside_latin", "прив", false},
        {"last_piece_after_a_dash", "foobar—ba", true},
        {"long_piece_after_a_dash", "foo—barb", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(WordSearch::startsAreIndexed(*Store::wordPattern(QString::fromUtf8(c.text))), c.indexed) << c.name;
    }
}
