#include "StoreFixture.h"

#include "store/Schema.h"

namespace {

class StoreSelectionsTest : public StoreFixture {
protected:
    Clip selection(const QString &text)
    {
        Clip clip = textClip(text);
        clip.isSelection = true;
        return clip;
    }
};

} // namespace

// Guards against: selections mixed into other lists without a way to tell them apart, a
// copy of selected text left marked as a mere selection, and the mark lost in a listing.
TEST_F(StoreSelectionsTest, selectionsAreMarkedListedAndBecomeCopiesWhenCopied)
{
    const Clip selected = add(selection(u"selected words"_qs));
    const Clip copied = addText(u"copied words"_qs);
    add(selection(u"selected then copied"_qs));

    Store::Query query;
    query.filter = Store::Query::Filter::selections;
    EXPECT_EQ(texts(store().list(query)), (QStringList{u"selected then copied"_qs, u"selected words"_qs}));
    query.preview = 40;
    const Result<QList<Clip>> previews = store().list(query);
    ASSERT_TRUE(previews.ok());
    EXPECT_TRUE(previews.value().first().isSelection) << "the listing's short rows carry the mark";

    // Copying the text later makes it a copy; selecting copied text again leaves it one.
    add(textClip(u"selected then copied"_qs));
    add(selection(u"copied words"_qs));
    EXPECT_EQ(texts(store().list(query)), QStringList{u"selected words"_qs});
    EXPECT_TRUE(fetch(selected.id).isSelection);
    EXPECT_FALSE(fetch(copied.id).isSelection);
}

// Guards against: a history from before selections were kept failing to open, or its clips
// taken for selections.
TEST(StoreSelectionsSchema, olderHistoriesOpenWithTheirClipsAsCopies)
{
    QTemporaryDir folder;
    {
        Result<std::unique_ptr<Database>> old = Database::open(folder.path() + u"/snipwell.sqlite", 5000);
        ASSERT_TRUE(old.ok());
        const QList<Migration> steps = Schema::migrations();
        const auto v8 = std::find_if(steps.cbegin(), steps.cend(), [](const Migration &step) { return step.name == u"v8"; });
        ASSERT_NE(v8, steps.cend());
        ASSERT_TRUE(old.value()->migrate(steps.mid(0, v8 - steps.cbegin())).ok());
        ASSERT_TRUE(old.value()->write<void>([](Connection &connection) {
            return connection.execute(QStringLiteral("INSERT INTO clip (id, kind, text, createdAt, lastUsedAt, hash)"
                                                     " VALUES ('T', 'text', 'older', '2025-01-02 03:04:05.678',"
                                                     " '2025-01-02 03:04:05.678', 'ht');"));
        }).ok());
    }
    Result<std::unique_ptr<Store>> opened = Store::open(folder.path(), 5000);
    ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().text);
    EXPECT_FALSE(opened.value()->clip(u"T"_qs).value()->isSelection);
    Store::Query query;
    query.filter = Store::Query::Filter::selections;
    EXPECT_TRUE(opened.value()->list(query).value().isEmpty());
}
