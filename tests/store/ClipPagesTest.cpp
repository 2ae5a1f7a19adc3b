// Reading a listing by the page: every way of reaching a page gives the rows a full listing
// gives there, and the counts agree with it.
#include "StoreFixture.h"

#include "store/ClipPages.h"

namespace {

using Filter = Store::Query::Filter;

class ClipPagesTest : public StoreFixture {
protected:
    // The whole listing in one read, as the Library read it before it read by the page, with
    // clips of the same time put in id order.
    QStringList fullListing(Store::Query query)
    {
        query.limit = 100000;
        Result<QList<Clip>> clips = store().list(query);
        EXPECT_TRUE(clips.ok());
        std::stable_sort(clips.value().begin(), clips.value().end(),
                         [](const Clip &a, const Clip &b) { return ListKey::of(a).precedes(ListKey::of(b)); });
        return ids(clips.value());
    }

    static QStringList idsOf(const Result<QList<Clip>> &clips)
    {
        EXPECT_TRUE(clips.ok()) << qPrintable(clips.ok() ? QString() : clips.error().text);
        return clips.ok() ? ids(clips.value()) : QStringList();
    }
};

} // namespace

// Guards against: pages that skip or repeat rows at their seams (a keyset that is not a
// total order), pages from the end that come out reversed, and counts that disagree with
// the listing the view scrolls through.
TEST_F(ClipPagesTest, pagesReachedAnyWayJoinIntoTheFullListing)
{
    // Clips used in the same millisecond tie on their time: the id must order them.
    const QDateTime sameTime = tick();
    for (int i = 0; i < 40; ++i) {
        Clip clip = i % 4 == 0 ? imageClip(QByteArray::number(i)) : textClip(u"word "_qs + QString::number(i));
        if (i % 3 == 0)
            clip.lastUsedAt = sameTime;
        if (i % 5 == 0)
            clip.sourceBundleID = u"org.example.Browser"_qs;
        const Clip added = add(clip);
        if (i % 7 == 0) {
            ASSERT_TRUE(store().setPinned(added.id, true).ok());
        }
    }
    Store::Query images, browser, words;
    images.filter = Filter::images;
    browser.app = u"org.example.Browser"_qs;
    words.search = u"word 1"_qs;
    for (const Store::Query &query : {Store::Query(), images, browser, words}) {
        const QStringList expected = fullListing(query);
        const ClipPages pages(store(), query);
        const int total = int(expected.size());
        EXPECT_EQ(pages.count(0).value(), total);
        EXPECT_EQ(pages.count(3).value(), std::min(3, total)) << "a count stops at its cap";

        QStringList forward;
        std::optional<ListKey> last;
        while (true) {
            const Result<QList<Clip>> page = pages.after(last, 3);
            ASSERT_TRUE(page.ok());
            if (page.value().isEmpty())
                break;
            forward << ids(page.value());
            last = ListKey::of(page.value().last());
        }
        EXPECT_EQ(forward, expected) << "page after page from the top";

        QStringList backward;
        if (total > 0) {
            backward = idsOf(pages.at(0, 3, true));
            while (backward.size() < total) {
                const Result<QList<Clip>> page = pages.before(ListKey::of(fetch(backward.first())), 3);
                ASSERT_TRUE(page.ok());
                ASSERT_FALSE(page.value().isEmpty());
                backward = ids(page.value()) + backward;
            }
        }
        EXPECT_EQ(backward, expected) << "page before page from the end";

        for (int offset : {0, 1, total / 2, total - 1}) {
            EXPECT_EQ(idsOf(pages.at(offset, 2, false)), expected.mid(offset, 2)) << offset;
            EXPECT_EQ(pages.countBefore(ListKey::of(fetch(expected.at(offset)))).value(), offset);
        }
        EXPECT_EQ(idsOf(pages.at(0, 2, true)), expected.mid(total - 2)) << "the last rows, in list order";
        for (const QString &id : expected)
            EXPECT_EQ(pages.lists(fetch(id)), query.search.isEmpty() ? std::optional(true) : std::nullopt);
    }
}

// Guards against: rows that carry whole texts (a listing of megabytes read for a line each).
TEST_F(ClipPagesTest, rowsArePreviews)
{
    Clip big = textClip(QString(100000, u'x'));
    big.rtf = QByteArray("{\\rtf1 x}");
    add(big);
    const Result<QList<Clip>> rows = ClipPages(store(), {}).after(std::nullopt, 10);
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows.value().size(), 1);
    EXPECT_EQ(rows.value().first().text->size(), ClipPages::previewLength);
    EXPECT_FALSE(rows.value().first().rtf.has_value());
}
