/*
 * Checks how typed words become a full-text pattern, and which clips the store lists for searches,
 * filters, app and project limits, and previews. The tests add clips through the fixture, whose
 * clock gives them rising times, then compare listings in exact order. Unless a query turns
 * pinnedFirst off, pinned clips lead and the rest follow from the latest use to the earliest.
 */
#include "StoreFixture.h"

using StoreQueries = StoreFixture;
using Filter = Store::Query::Filter;

// Runs without a store, since wordPattern works on the string alone. Text is split at punctuation
// and blanks, folded to lower case, and a star is put after each word, so "foo-bar.baz" becomes
// "foo* bar* baz*". Lower case also turns NOT and OR into ordinary words, because FTS5 knows its
// operators only in capitals. Text without a word gives no pattern rather than an empty one.
TEST(WordPattern, tokensBecomePrefixTerms)
{
    const struct {
        const char *name;
        const char *text;
        std::optional<QString> pattern;
    } cases[] = {
        {"two_words", "rep err", u"rep* err*"_qs},
        {"capitals_fold", "Report ERR", u"report* err*"_qs},
        {"punctuation_separates", "foo-bar.baz", u"foo* bar* baz*"_qs},
        {"non_ascii_kept_whole", "Café déjà", u"café* déjà*"_qs},
        {"only_punctuation", "-- !! ..", std::nullopt},
        {"empty", "", std::nullopt},
        {"operators_are_words", "NOT and OR", u"not* and* or*"_qs},
        {"quotes_and_stars", "\"x\" y*", u"x* y*"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Store::wordPattern(QString::fromUtf8(c.text)), c.pattern) << c.name;
}

TEST_F(StoreQueries, everyWordMustMatchAsAWordStart)
{
    addText(QStringLiteral("the report has errors"));
    addText(QStringLiteral("a report without problems"));
    addText(QStringLiteral("Café au lait"));

    // "rep" starts "report" and "err" starts "errors", both in the first clip. The second clip has
    // "report" but no word starting with "err", so it is left out.
    EXPECT_EQ(texts(store().search(QStringLiteral("rep err"), 9)), QStringList{u"the report has errors"_qs});
    // "port" occurs inside "report" but starts no word, so nothing is found.
    EXPECT_TRUE(texts(store().search(QStringLiteral("port"), 9)).isEmpty());
    EXPECT_EQ(texts(store().search(QStringLiteral("REPORT"), 9)).size(), 2);
    // The index ignores accents, so the plain and the accented spelling both find the clip.
    EXPECT_EQ(texts(store().search(QStringLiteral("cafe"), 9)), QStringList{u"Café au lait"_qs});
    EXPECT_EQ(texts(store().search(QString::fromUtf8("caf\u00e9"), 9)), QStringList{u"Café au lait"_qs});
    EXPECT_EQ(texts(store().search(QStringLiteral("?!"), 2)), texts(store().recent(2)))
        << "no word: the latest clips";
}

TEST_F(StoreQueries, searchCoversReadTextTitlesAndKeywordsButNotDeletedClips)
{
    const Clip image = add(imageClip("img"), QByteArray("img"));
    ASSERT_TRUE(store().setOCRText(image.id, QStringLiteral("invoice 42")).ok());
    const Clip titled = addText(QStringLiteral("long body"));
    ASSERT_TRUE(store().setAI(titled.id, QStringLiteral("Quarterly numbers"), QStringLiteral("finance budget")).ok());
    const Clip gone = addText(QStringLiteral("invoice draft"));
    ASSERT_TRUE(store().remove(gone.id).ok());

    // Both the image's read text and the removed clip held "invoice", so a leftover index entry
    // for the removed one would show up here.
    EXPECT_EQ(ids(store().search(QStringLiteral("invoice"), 9).value()), QStringList{image.id});
    EXPECT_EQ(ids(store().search(QStringLiteral("quarter"), 9).value()), QStringList{titled.id});
    // "budget" is only in the keywords and "body" only in the text, yet the clip matches.
    EXPECT_EQ(ids(store().search(QStringLiteral("budget body"), 9).value()), QStringList{titled.id})
        << "terms may match in different columns";
}

TEST_F(StoreQueries, pinnedFirstThenMostRecentlyUsed)
{
    const Clip old = addText(QStringLiteral("word old"));
    addText(QStringLiteral("word middle"));
    addText(QStringLiteral("word new"));
    ASSERT_TRUE(store().setPinned(old.id, true).ok());

    // "word old" was used first of the three, so only its pin can bring it to the top.
    const QStringList pinnedFirst{u"word old"_qs, u"word new"_qs, u"word middle"_qs};
    EXPECT_EQ(texts(store().recent(9)), pinnedFirst);
    EXPECT_EQ(texts(store().search(QStringLiteral("word"), 9)), pinnedFirst);
    // The limit cuts the ordered list: 2 keeps the pinned clip and the newest, and drops "word
    // middle".
    EXPECT_EQ(texts(store().search(QStringLiteral("word"), 2)), pinnedFirst.mid(0, 2));

    Store::Query query;
    query.pinnedFirst = false;
    EXPECT_EQ(texts(store().list(query)), (QStringList{u"word new"_qs, u"word middle"_qs, u"word old"_qs}));
    query.search = QStringLiteral("word");
    query.limit = 1;
    EXPECT_EQ(texts(store().list(query)), QStringList{u"word new"_qs});
}

TEST_F(StoreQueries, filtersSelectTheirKinds)
{
    // Of these first five texts only two count as links: the whole text must be one address, with
    // the scheme in either case. A line break, an inner blank or a leading blank rules a text out.
    addText(QStringLiteral("https://example.com/page"));
    addText(QStringLiteral("HTTPS://EXAMPLE.COM"));
    addText(QStringLiteral("https://example.com\nhttps://example.org"));
    addText(QStringLiteral("https://example.com/a b"));
    addText(QStringLiteral(" https://example.com"));
    addText(QStringLiteral("plain words"));
    add(imageClip("copied"), QByteArray("copied"));
    add(imageClip("shot", true), QByteArray("shot"));
    Clip files = Clip::make(Clip::Kind::files, QStringLiteral("/tmp/a\n/tmp/b"), std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, std::nullopt, false, tick());
    add(files);
    const Clip pinned = addText(QStringLiteral("pinned words"));
    ASSERT_TRUE(store().setPinned(pinned.id, true).ok());

    const auto listed = [&](Filter filter) {
        Store::Query query;
        query.filter = filter;
        query.pinnedFirst = false;
        return texts(store().list(query));
    };
    // Ten clips: seven texts, two images and one files clip.
    EXPECT_EQ(listed(Filter::all).size(), 10);
    EXPECT_EQ(listed(Filter::pinned), QStringList{u"pinned words"_qs});
    // Links and pinned clips are still text clips, so the six texts added first and the pinned one
    // make seven.
    EXPECT_EQ(listed(Filter::text).size(), 7);
    EXPECT_EQ(listed(Filter::links), (QStringList{u"HTTPS://EXAMPLE.COM"_qs, u"https://example.com/page"_qs}));
    // The screenshot is an image too, so it appears under both filters.
    EXPECT_EQ(listed(Filter::images), (QStringList{u"<image>"_qs, u"<image>"_qs}));
    EXPECT_EQ(listed(Filter::screenshots), QStringList{u"<image>"_qs});
    EXPECT_EQ(listed(Filter::files), QStringList{u"/tmp/a\n/tmp/b"_qs});

    EXPECT_EQ(Store::Query::filters().size(), 8);
    EXPECT_EQ(Store::Query::label(Filter::screenshots), u"Screenshots");
}

TEST_F(StoreQueries, appAndProjectNarrowTheList)
{
    Clip velvix = textClip(QStringLiteral("ls -la"), QStringLiteral("net.brindlecove.velvix"));
    velvix.project = QStringLiteral("snipwell");
    add(velvix);
    Clip other = textClip(QStringLiteral("git log"), QStringLiteral("net.brindlecove.velvix"));
    other.project = QStringLiteral("website");
    add(other);
    addText(QStringLiteral("notes"));

    // The conditions narrow each other: the app alone leaves two clips, adding the project leaves
    // one, and a search for "git" then leaves none, because the clip with that word belongs to the
    // other project.
    Store::Query query;
    query.app = QStringLiteral("net.brindlecove.velvix");
    EXPECT_EQ(texts(store().list(query)).size(), 2);
    query.project = QStringLiteral("snipwell");
    EXPECT_EQ(texts(store().list(query)), QStringList{u"ls -la"_qs});
    query.search = QStringLiteral("git");
    EXPECT_TRUE(texts(store().list(query)).isEmpty());
    query.app = QStringLiteral("x' OR 1=1 --");
    query.project.reset();
    query.search.clear();
    EXPECT_TRUE(texts(store().list(query)).isEmpty()) << "values are bound, never spliced into the SQL";
}

TEST_F(StoreQueries, sourceAppsAndProjectsCountTheirClips)
{
    // Two clips share an app id under different names and must be counted as one app with 2 clips.
    // The empty project of the second must not show up as a project.
    Clip renamed = textClip(QStringLiteral("1"), QStringLiteral("org.example.Editor"));
    renamed.sourceName = QStringLiteral("Editor Classic");
    add(renamed);
    Clip renamedAgain = textClip(QStringLiteral("2"), QStringLiteral("org.example.Editor"));
    renamedAgain.sourceName = QStringLiteral("Editor");
    renamedAgain.project = QString();
    add(renamedAgain);
    Clip nameless = textClip(QStringLiteral("3"), QStringLiteral("org.example.Tool"));
    // An app without a name is still listed, with an empty name, while the image without an app id
    // adds no entry.
    nameless.sourceName.reset();
    nameless.project = QStringLiteral("snipwell");
    add(nameless);
    add(imageClip("no app"), QByteArray("no app"));

    const QList<Store::SourceApp> apps = store().sourceApps().value();
    EXPECT_EQ(apps, (QList<Store::SourceApp>{{u"org.example.Editor"_qs, u"Editor Classic"_qs, 2},
                                              {u"org.example.Tool"_qs, QString(), 1}}));
    EXPECT_EQ(store().projects().value(), (QList<Store::ProjectCount>{{u"snipwell"_qs, 1}}));
}

// Guards against: a listing that reads every clip whole, so one huge copy makes every
// listing slow and large.
TEST_F(StoreQueries, aPreviewListingReadsOnlyTheStartOfTexts)
{
    // The text, the read text and the rich text are each far longer than the preview of 100, so a
    // field read whole would show.
    Clip huge = textClip(QString(200000, u'h'));
    huge.rtf = QByteArray(100000, 'r');
    huge.ocrText = QString(5000, u'o');
    add(huge);
    const Clip small = addText(u"small"_qs);

    Store::Query query;
    query.preview = 100;
    const Result<QList<Clip>> listed = store().list(query);
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed.value().size(), 2);
    // The small clip was added last and so comes first, which puts the huge one at index 1.
    EXPECT_EQ(listed.value()[0].text, u"small"_qs);
    EXPECT_EQ(listed.value()[1].text, QString(100, u'h'));
    EXPECT_EQ(listed.value()[1].ocrText, QString(100, u'o'));
    // Rich text is left out of a preview altogether, not shortened.
    EXPECT_EQ(listed.value()[1].rtf, std::nullopt);
    EXPECT_EQ(listed.value()[1].id, huge.id) << "every other field is read as it is";
    EXPECT_EQ(listed.value()[1].hash, huge.hash);

    query.preview = 0;
    EXPECT_EQ(store().list(query).value()[1].text->size(), 200000) << "without a preview, texts are whole";
}
